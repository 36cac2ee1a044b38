// Effect sprites: particles (white, to be tinted by the particle system unless coloured), cell
// shards per colour, the trail texture, light rays, and the word art of the grade banners.
#include <cmath>
#include <string>

#include "Style.h"

namespace art {
namespace {

// A signed distance is negative inside a shape, so the constant -1000 puts every point deep
// inside. Painters that use it have no geometric edge: the alpha returned by their paint function
// alone gives the sprite its form.
Sdf Everywhere() {
    return [](V2) { return -1e3f; };
}

// The canvas width serves for both axes, so this needs a square canvas.
void SoftCircle(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    c.Fill(
        Everywhere(),
        [=](V2 p) {
            const float d = Len(p - m) / (W * 0.5f);
            // The factor (1 - d * d) brings alpha to exactly 0 at the rim. The exponential alone
            // would still be about 0.04 there and leave a visible disc edge. Halfway out, d = 0.5
            // gives 0.45 * 0.75, about 0.34.
            const float a = d >= 1 ? 0.0f : std::exp(-d * d * 3.2f) * (1 - d * d);
            return WithAlpha(kWhite, a);
        },
        FillOpts{1});
}

void Glow(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    c.Fill(
        Everywhere(),
        [=](V2 p) {
            const float d = Len(p - m) / (W * 0.5f);
            // The test for d >= 1 is needed in the corners of the square: 1 - d would be negative
            // there, and pow of a negative base with exponent 2.2 is NaN. At d = 0.5 the result is
            // about 0.2, so the glow is faint over most of its width.
            const float a = d >= 1 ? 0.0f : std::pow(1 - d, 2.2f) * 0.9f;
            return WithAlpha(kWhite, a);
        },
        FillOpts{1});
}

void StarParticle(Canvas& c) {
    const float W = static_cast<float>(c.W());
    // The centre sits 2 % below the middle because the top point of a five-point star reaches
    // farther from its centre than the two lower ones.
    const V2 m{W * 0.5f, W * 0.52f};
    // Growing the star by 0.03 W rounds its tips.
    const Sdf star = Offset(Star(m, W * 0.40f, W * 0.17f, 5, -90), W * 0.03f);
    // The translucent pass comes first so that the solid star covers it and only what spreads past
    // the outline stays visible.
    c.Fill(star, WithAlpha(kWhite, 0.55f), FillOpts{4, W * 0.035f});
    c.Fill(star, Radial(m, W * 0.45f, {{0, kWhite}, {1, Hex(0xF2F2F2)}}));
}

// Builds the twinkle from three layers: a translucent core disc, a long upright cross and a
// shorter, fainter cross turned by 45 degrees.
void Sparkle(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    c.Fill(Circle(m, W * 0.16f), WithAlpha(kWhite, 0.6f), FillOpts{4, W * 0.09f});
    // Each bar of the cross is a thin rhombus, 0.48 W from centre to tip and 0.05 W to its waist.
    // The tips stop 0.02 W short of the border, about 2 px at 96 px.
    const Sdf rays =
        Union(Polygon({{m.x, m.y - W * 0.48f}, {m.x + W * 0.05f, m.y}, {m.x, m.y + W * 0.48f}, {m.x - W * 0.05f, m.y}}),
              Polygon({{m.x - W * 0.48f, m.y}, {m.x, m.y - W * 0.05f}, {m.x + W * 0.48f, m.y}, {m.x, m.y + W * 0.05f}}));
    c.Fill(rays, kWhite);
    // The short cross is laid out upright like the long one and then turned around the same
    // centre, so only its lengths differ.
    c.Fill(
        Rotate(Union(Polygon({{m.x, m.y - W * 0.26f}, {m.x + W * 0.035f, m.y}, {m.x, m.y + W * 0.26f}, {m.x - W * 0.035f, m.y}}),
                     Polygon({{m.x - W * 0.26f, m.y}, {m.x, m.y - W * 0.035f}, {m.x + W * 0.26f, m.y}, {m.x, m.y + W * 0.035f}})),
               m, 45),
        WithAlpha(kWhite, 0.7f));
}

void Spark(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    // A streak with a bright head on the right and a fading tail on the left.
    c.Fill(
        Everywhere(),
        [=](V2 p) {
            // The canvas isn't square, so each axis is normalised by itself: u runs from 0 to 1, v
            // from -1 to 1 with 0 on the centre line.
            const float u = p.x / W, v = (p.y - H * 0.5f) / (H * 0.5f);
            // The streak widens from 0.15 at the tail to 1 at the head. The lower bound also keeps
            // the division in the next line away from zero.
            const float width = 0.15f + 0.85f * std::pow(u, 0.6f);
            // At the head, where width is 1, the border v = 1 gets exp(-5.6), about 0.004, so the
            // streak has practically vanished before the canvas ends.
            const float across = std::exp(-(v * v) / (width * width * 0.18f));
            // The SmoothStep edges are given in descending order to make it fall: 1 up to u =
            // 0.88, then down to 0 at the right border. Without it the bright head would end in a
            // straight cut.
            const float along = std::pow(u, 1.5f) * SmoothStep(1.0f, 0.88f, u);
            // The gain of 1.3 lifts the brightest part above 1 (about 1.07 at u = 0.88, v = 0),
            // hence the clamp.
            return WithAlpha(kWhite, Clamp01(across * along * 1.3f));
        },
        FillOpts{1});
}

// Layers a tilted rounded square: diagonal gradient, highlight, then the outline. The half-size of
// 0.32 W leaves room for the corners once turned by 12 degrees.
void Shard(Canvas& c, const Swatch& sw) {
    const float W = static_cast<float>(c.W());
    const Sdf s = Rotate(Box({W * 0.5f, W * 0.5f}, {W * 0.32f, W * 0.32f}, W * 0.08f), {W * 0.5f, W * 0.5f}, 12);
    c.Fill(s, Linear({0, 0}, {W, W}, {{0, sw.light}, {0.5f, sw.base}, {1, sw.dark}}));
    // Shrinking the shape by 0.08 W keeps the highlight off the edge, and the triangle over the
    // upper left half of the canvas cuts it along the diagonal.
    c.Fill(Intersect(Offset(s, -W * 0.08f), Polygon({{0, 0}, {W, 0}, {0, W}})), WithAlpha(kWhite, 0.45f));
    // The outline width is in pixels and doesn't follow W, so it looks thinner on a larger canvas.
    c.Fill(Shell(s, 0.8f), WithAlpha(sw.deep, 0.8f));
}

// Repeats the geometry, highlight and outline width of Shard; change both together if the shards
// are to match in a burst.
void RainbowShard(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const Sdf s = Rotate(Box({W * 0.5f, W * 0.5f}, {W * 0.32f, W * 0.32f}, W * 0.08f), {W * 0.5f, W * 0.5f}, 12);
    // The hue position runs along the diagonal from 0 at the top left to 1 at the bottom right;
    // the centre of a 40 px canvas gives (20 + 20) / 80 = 0.5.
    c.Fill(s, [W](V2 p) { return Lighten(RainbowAt((p.x + p.y) / (2 * W)), 0.15f); });
    c.Fill(Intersect(Offset(s, -W * 0.08f), Polygon({{0, 0}, {W, 0}, {0, W}})), WithAlpha(kWhite, 0.45f));
    c.Fill(Shell(s, 0.8f), WithAlpha(Hex(0x5E1F8F), 0.8f));
}

void RingParticle(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    c.Fill(Ring(m, W * 0.42f, W * 0.02f), WithAlpha(kWhite, 0.9f), FillOpts{4, W * 0.012f});
    c.Fill(
        Circle(m, W * 0.44f),
        [=](V2 p) {
            const float d = Len(p - m) / (W * 0.44f);
            // The fourth power keeps the inside nearly clear: 0.35 at the rim, but only 0.02
            // halfway out. No cut-off for d > 1 is needed, as the circle bounds the fill and the
            // base is never negative.
            return WithAlpha(kWhite, 0.35f * std::pow(d, 4.0f));
        },
        FillOpts{4, W * 0.01f});
}

void Trail(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    // u = 0 (left) is the head of the trail, u = 1 (right) its end.
    c.Fill(
        Everywhere(),
        [=](V2 p) {
            const float u = p.x / W, v = (p.y - H * 0.5f) / (H * 0.5f);
            // As in SoftCircle, the polynomial factor forces alpha to 0 at the borders, here v =
            // -1 and v = 1, so the strip has no hard long edges.
            const float across = std::exp(-v * v * 2.8f) * (1 - v * v);
            // Full strength at the left border, about 0.38 at the middle and 0 at the right
            // border. The head is meant to start abruptly; only the end fades.
            const float along = std::pow(1 - u, 1.4f);
            return WithAlpha(kWhite, Clamp01(across * along));
        },
        FillOpts{1});
}

void Confetti(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    // Margin and corner radius are fixed pixel values; at 24 x 40 they leave a piece of 20 x 36.
    const Sdf s = BoxRect(2, 2, W - 2, H - 2, 3);
    c.Fill(s, Vertical(0, H, kWhite, Hex(0xDADADA)));
}

void Rays(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    c.Fill(
        Everywhere(),
        [=](V2 p) {
            const V2 d = p - m;
            const float r = Len(d) / (W * 0.5f);
            // Besides clearing the corners, this return keeps 1 - r positive for the fractional
            // power below.
            if (r >= 1) return WithAlpha(kWhite, 0);
            const float ang = std::atan2(d.y, d.x);
            // The cosine peaks 12 times per turn, which gives 12 rays 30 degrees apart. The factor
            // must stay a whole number: atan2 jumps from pi to -pi on the left side, and a
            // fraction would show a seam there.
            const float band = 0.5f + 0.5f * std::cos(ang * 12.0f);
            // Turns the soft wave into distinct rays: full within 5 degrees of a ray's axis, gone
            // at about 9 degrees, clear in between.
            const float rays = SmoothStep(0.35f, 0.75f, band);
            // The second factor fades the rays out near the centre, where they converge into too
            // little space to stay separate.
            const float fall = std::pow(1 - r, 1.6f) * SmoothStep(0.0f, 0.12f, r);
            // The second term doesn't depend on the angle. It fills the centre left empty by the
            // line above: at r = 0 the rays add nothing and alpha is 0.25.
            return WithAlpha(kWhite, 0.85f * rays * fall + 0.25f * std::pow(1 - r, 3.0f));
        },
        FillOpts{1});
}

// ---- word art -------------------------------------------------------------------------------
void Word(Canvas& c, const std::string& text, Rgba top, Rgba bottom, Rgba outline, bool stars, const std::string& font = {}) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    WordArtOpts o;
    // Text size and outline follow the height, not the width, so banners of different widths get
    // the same starting size. At H = 200 that is 112 px with a 15 px outline.
    o.size = static_cast<int>(H * 0.56f);
    o.top = top;
    o.bottom = bottom;
    o.outline = outline;
    o.outlineWidth = static_cast<int>(H * 0.075f);
    // Reserves a quarter of the height on each side for outline and stars: 640 x 200 leaves 540 px
    // for the text.
    o.maxWidth = W - H * 0.5f;
    o.font = font;
    // The extra weight is applied only when the caller names a font of its own.
    if (!font.empty()) o.embolden = 0.03f;
    WordArt(c, W * 0.5f, H * 0.5f, text, o);
    if (stars) {
        // Each entry is x as a fraction of the width, then y and radius as fractions of the
        // height, so a wider banner moves the twinkles apart without enlarging them. The first
        // lands at (57.6, 56) with radius 26 on 640 x 200. They are painted after the text and may
        // overlap it.
        for (const auto& [x, y, r] :
             {std::tuple{0.09f, 0.28f, 0.13f}, std::tuple{0.92f, 0.72f, 0.11f}, std::tuple{0.86f, 0.16f, 0.07f}}) {
            const V2 m{W * x, H * y};
            const float rr = H * r;
            c.Fill(Union(Polygon({{m.x, m.y - rr}, {m.x + rr * 0.22f, m.y}, {m.x, m.y + rr}, {m.x - rr * 0.22f, m.y}}),
                         Polygon({{m.x - rr, m.y}, {m.x, m.y - rr * 0.22f}, {m.x + rr, m.y}, {m.x, m.y + rr * 0.22f}})),
                   kWhite);
            c.Fill(Circle(m, rr * 0.3f), WithAlpha(kWhite, 0.8f), FillOpts{4, rr * 0.2f});
        }
    }
}

// Paints from back to front: rays, shadow, pale rim, coloured disc, letter. Each step covers part
// of the one before, so the order matters.
void GradeBadge(Canvas& c, const char* letter, const Swatch& sw, bool shine) {
    const float W = static_cast<float>(c.W());
    // Raised by 4 px to make room for the shadow, which falls 5 px downwards.
    const V2 m{W * 0.5f, W * 0.5f - 4};
    if (shine) {
        // The rays get a canvas of their own so that they can be blended in as a whole at 0.8
        // strength.
        Canvas r(c.W(), c.H());
        Rays(r);
        c.Draw(r, 0, 0, 0.8f);
    }
    // At 256 px the disc has a radius of about 97 px; the rim and its shadow add 0.03 W, nearly 8
    // px.
    const float rOut = W * 0.38f;
    CandyOpts o;
    o.lip = W * 0.035f;
    o.inset = W * 0.05f;
    o.pillow = W * 0.03f;
    o.glossHeight = 0.4f;
    c.Shadow(Circle(m, rOut + W * 0.03f), {0, 5}, 4, WithAlpha(kInk, 0.35f));
    c.Fill(Circle(m, rOut + W * 0.03f), Vertical(m.y - rOut, m.y + rOut, kWhite, Hex(0xD5DFF0)));
    Candy(c, Circle(m, rOut), m.y - rOut, m.y + rOut, sw, o);
    WordArtOpts wo;
    wo.size = static_cast<int>(W * 0.5f);
    wo.top = kWhite;
    wo.bottom = Lighten(sw.light, 0.3f);
    wo.outline = sw.deep;
    wo.outlineWidth = static_cast<int>(W * 0.035f);
    wo.shadow = 0.3f;
    WordArt(c, m.x, m.y - W * 0.025f, letter, wo);
}

}  // namespace

// Appends to the list without clearing it. Painters are only stored here, so whatever a lambda
// captures must outlive this function. The initialisers are positional and must follow the field
// order of SpriteDef.
void AddFxSprites(std::vector<SpriteDef>& out) {
    out.push_back(
        {"particle_circle", 64, 64, true, 0.5f, 0.5f, {}, "particles", "soft round particle (white, tint it)", SoftCircle});
    out.push_back({"particle_glow", 128, 128, true, 0.5f, 0.5f, {}, "particles", "wide soft glow (white)", Glow});
    out.push_back({"particle_star", 96, 96, true, 0.5f, 0.5f, {}, "particles", "five-point star particle (white)", StarParticle});
    out.push_back({"particle_sparkle", 96, 96, true, 0.5f, 0.5f, {}, "particles", "four-point twinkle (white)", Sparkle});
    out.push_back({"particle_spark",
                   96,
                   24,
                   true,
                   0.5f,
                   0.5f,
                   {},
                   "particles",
                   "streak spark, head at the right; align with the velocity",
                   Spark});
    out.push_back(
        {"particle_ring", 160, 160, true, 0.5f, 0.5f, {}, "particles", "expanding ring / shock wave (white)", RingParticle});
    const auto& sw = CellSwatches();
    const auto& names = CellColourNames();
    // The bound is a literal, so both tables must hold at least five entries, in the same colour
    // order.
    for (size_t i = 0; i < 5; ++i) {
        // The swatch is copied into the lambda because the loop index no longer exists when the
        // painter runs.
        out.push_back({std::string("shard_") + names[i],
                       40,
                       40,
                       true,
                       0.5f,
                       0.5f,
                       {},
                       "particles",
                       "cell shard of colour index " + std::to_string(i) + " (crush burst)",
                       [s = sw[i]](Canvas& c) { Shard(c, s); }});
    }
    out.push_back({"shard_rainbow", 40, 40, true, 0.5f, 0.5f, {}, "particles", "rainbow cell shard", RainbowShard});
    out.push_back({"trail",
                   128,
                   32,
                   true,
                   0.5f,
                   0.5f,
                   {},
                   "particles",
                   "trail texture (white, tinted by _TintColor): u = 0 at the head, fading to u = 1; soft across v",
                   Trail});
    out.push_back({"confetti", 24, 40, true, 0.5f, 0.5f, {}, "particles", "confetti piece (white, tint it)", Confetti});
    out.push_back({"fx_rays",
                   512,
                   512,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "particles",
                   "light rays behind badges and rewards (white; rotate slowly)",
                   Rays});

    struct W {
        const char* name;
        const char* text;
        uint32_t top, bottom, outline;
        bool stars;
    };
    const W words[] = {
        {"word_good", "Good!", 0xF4FFD0, 0x8BE04A, 0x1E6B1E, false},
        {"word_great", "Great!", 0xFFFBD0, 0xFFC02E, 0x9A3F00, false},
        {"word_perfect", "Perfect!", 0xFFE6FB, 0xFF6FCB, 0x7A1060, true},
        {"word_amazing", "Amazing!", 0xFFFFFF, 0xB7F0FF, 0x3A1C8A, true},
        {"word_new_record", "New Record!", 0xFFFBD0, 0xFFB52E, 0xA3170F, true},
    };
    for (const auto& w : words) {
        // The longest text gets a wider canvas. Wrapping the name in std::string compares the
        // characters; comparing two char pointers would compare addresses.
        const int width = std::string(w.name) == "word_new_record" ? 760 : 640;
        // Capturing w by value copies the row, since the array is gone by the time the painter
        // runs. The pointers in the copy stay valid because they refer to string literals.
        out.push_back(
            {w.name, width, 200, false, 0.5f, 0.5f, {}, "words", std::string("banner text \"") + w.text + "\"", [w](Canvas& c) {
                 Word(c, w.text, Hex(w.top), Hex(w.bottom), Hex(w.outline), w.stars);
             }});
    }
    // Same colours as word_new_record. The text is short enough for the normal width, and passing
    // a font also switches on the emboldening in Word.
    out.push_back({"word_new_record_cn",
                   640,
                   200,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "words",
                   "banner text \"新纪录!\" (new record, for the Chinese layout)",
                   [](Canvas& c) { Word(c, "新纪录!", Hex(0xFFFBD0), Hex(0xFFB52E), Hex(0xA3170F), true, ChineseFont()); }});
    const struct {
        const char* name;
        const char* letter;
        Swatch sw;
        bool shine;
    } grades[] = {
        {"grade_s", "S", SwatchOf(0xFFF4A6, 0xFFC93A, 0xF08F0E, 0x8F4A06), true},
        {"grade_a", "A", SwatchOf(0xE6BDFF, 0xAE66F5, 0x7438CF, 0x461C8A), false},
        {"grade_b", "B", SwatchOf(0xA8E4FF, 0x3AA6FF, 0x1F62DB, 0x123A8F), false},
        {"grade_c", "C", SwatchOf(0xB8F58A, 0x3FCB5C, 0x1F9346, 0x0E5A2A), false},
        {"grade_d", "D", SwatchOf(0xF6F8FB, 0xBFC7D6, 0x8A94AB, 0x4A5470), false},
    };
    for (const auto& g : grades) {
        // The row is copied into the lambda, swatch included, for the same reason as with the
        // words above.
        out.push_back(
            {g.name, 256, 256, false, 0.5f, 0.5f, {}, "words", std::string("result grade badge ") + g.letter, [g](Canvas& c) {
                 GradeBadge(c, g.letter, g.sw, g.shine);
             }});
    }
}

}  // namespace art

// The title logo, the launch (loading) pictures and the application icon.
#include <cmath>
#include <string>

#include "Style.h"
#include "Text.h"

namespace art {

// Paints the title lettering, a tower of cells and a square icon, and registers five sprites that
// use them. Both loading pictures start from LaunchBg, so the one without the title matches the
// one with it; Launch then puts Logo on top. AddLaunchSprites only stores sizes and draw
// functions, and painting happens when such a function is called with a canvas. Measures come from
// the canvas size, which lets AppIcon serve two sizes.
void DrawLaunchBackground(Canvas& c);
void DrawCellScaled(Canvas& c, int colour, float s);

namespace {

// "Tumblestack" in candy letters of the five cell colours on a gentle arc.
void Logo(Canvas& c, float cx, float cy, float maxWidth) {
    const std::string text = "Tumblestack";
    int pt = 260;
    // Holds the start of each letter plus a last entry, the full width; the loop below reads
    // pens[i + 1] for the final letter too.
    std::vector<int> pens = PenPositions(BoldFont(), pt, text);
    if (static_cast<float>(pens.back()) > maxWidth) {
        // Shrinks the type by the ratio of the widths, so text a quarter too wide goes from 260 to
        // 208. The pens belong to one size and must be measured again.
        pt = static_cast<int>(static_cast<float>(pt) * maxWidth / static_cast<float>(pens.back()));
        pens = PenPositions(BoldFont(), pt, text);
    }
    const int outer = std::max(4, pt * 12 / 100), rim = std::max(2, pt * 5 / 100);
    // The padding must hold the outline, 31 px at size 260; the extra 24 px leave space for the
    // blurred shadow.
    const int pad = outer + 24;
    const float total = static_cast<float>(pens.back());
    static const int kOrder[5] = {3, 4, 1, 0, 2};  // red, yellow, green, blue, purple
    struct Letter {
        Canvas plain, rimMask, outerMask;
        int x, y;
        Swatch sw;
    };
    std::vector<Letter> letters;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string ch = text.substr(i, 1);
        const float mid = (static_cast<float>(pens[i]) + static_cast<float>(pens[i + 1])) * 0.5f / total;
        // Runs from -1 at the left end to 1 at the right, so the arc lifts the middle by 0.16 of
        // the type size (about 41 px at 260) and the ends by almost nothing.
        const float u = (mid - 0.5f) * 2.0f;
        const float arc = static_cast<float>(pt) * 0.16f * (1 - u * u);
        const float bounce = (i % 2 == 0 ? -1.0f : 1.0f) * static_cast<float>(pt) * 0.025f;
        Letter l{TextMask(BoldFont(), pt, ch, 0, pad),
                 TextMask(BoldFont(), pt, ch, rim, pad),
                 TextMask(BoldFont(), pt, ch, outer, pad),
                 static_cast<int>(std::lround(cx - total * 0.5f + static_cast<float>(pens[i]) - static_cast<float>(pad))),
                 0,
                 CellSwatches()[static_cast<size_t>(kOrder[i % 5])]};
        l.y = static_cast<int>(std::lround(cy - static_cast<float>(l.plain.H()) * 0.5f - arc + bounce));
        letters.push_back(std::move(l));
    }
    // Shadows, outlines, rims and faces are separate passes over the whole word. Drawn letter by
    // letter, a wide outline would cover part of the neighbouring face.
    for (const auto& l : letters) {
        const Canvas sh = l.outerMask.Blurred(static_cast<float>(outer) * 0.5f).Tinted(WithAlpha(kInk, 0.5f));
        c.Draw(sh, l.x, l.y + outer * 2 / 3);
    }
    for (const auto& l : letters)
        c.FillMask(l.outerMask, l.x, l.y, Vertical(0, static_cast<float>(c.H()), Hex(0x24307A), Hex(0x161C4E)));
    for (const auto& l : letters) c.FillMask(l.rimMask, l.x, l.y, Solid(kWhite));
    for (const auto& l : letters) {
        const float top = static_cast<float>(l.y + pad) + static_cast<float>(pt) * 0.2f;
        const float bottom = static_cast<float>(l.y + pad) + static_cast<float>(pt) * 0.95f;
        c.FillMask(l.plain, l.x, l.y, Linear({0, top}, {0, bottom}, {{0, l.sw.light}, {0.45f, l.sw.base}, {1, l.sw.dark}}));
        const float mid = (top + bottom) * 0.5f;
        // Gloss on the upper part: the stops at 0.999 and 1 drop the white to nothing almost at
        // once, which leaves a sharp edge halfway down.
        c.FillMask(l.plain, l.x, l.y,
                   Linear({0, top}, {0, mid},
                          {{0, WithAlpha(kWhite, 0.55f)}, {0.999f, WithAlpha(kWhite, 0.15f)}, {1, WithAlpha(kWhite, 0)}}));
    }
}

void LogoSprite(Canvas& c) {
    Logo(c, static_cast<float>(c.W()) * 0.5f, static_cast<float>(c.H()) * 0.55f, static_cast<float>(c.W()) - 120);
}

// A tumbling tower of cells at the bottom of the launch picture.
void Tower(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const float k = W / 1440.0f;  // drawn for a 1440 px wide picture, scaled to this one
    const float size = 230 * k, base = 150 * k;
    const float s = size / 148.0f;
    const int rows[4] = {5, 4, 3, 2};
    // Rows run from the bottom up, as in rows and colours. The zeros that pad the shorter rows are
    // never read, because the loop stops at rows[r].
    const float jitter[4][5] = {{0, 0, 0, 0, 0}, {-6, 4, -3, 8, 0}, {10, -8, 5, 0, 0}, {-14, 12, 0, 0, 0}};
    c.Fill(Ellipse({W * 0.5f, H - base + 10 * k}, {size * 2.9f, size * 0.22f}), WithAlpha(Hex(0x2A1C6E), 0.35f),
           FillOpts{2, 18 * k});
    const int colours[4][5] = {{3, 0, 4, 1, 2}, {1, 2, 3, 0, 0}, {4, 5, 2, 0, 0}, {0, 3, 0, 0, 0}};
    Canvas cell(static_cast<int>(size), static_cast<int>(size));
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < rows[r]; ++i) {
            // Centres each row: five cells sit at -2 to 2 steps and four at -1.5 to 1.5. A step is
            // slightly less than a cell, so neighbours touch.
            const float x =
                W * 0.5f + (static_cast<float>(i) - static_cast<float>(rows[r] - 1) * 0.5f) * size * 0.98f + jitter[r][i] * k;
            const float y = H - base - size * 0.5f - static_cast<float>(r) * size * 0.96f;
            // The canvas is reused, so the previous cell must be wiped first.
            cell.Clear();
            DrawCellScaled(cell, colours[r][i], s);
            c.Draw(cell, static_cast<int>(std::lround(x - size * 0.5f)), static_cast<int>(std::lround(y - size * 0.5f)));
        }
    }
    // Two cells still tumbling down onto the tower.
    const struct {
        float x, y;
        int colour;
    } falling[2] = {{W * 0.5f + size * 0.75f, H - base - size * 4.9f, 1}, {W * 0.5f - size * 1.85f, H - base - size * 5.6f, 2}};
    for (const auto& f : falling) {
        cell.Clear();
        DrawCellScaled(cell, f.colour, s);
        c.Draw(cell, static_cast<int>(std::lround(f.x - size * 0.5f)), static_cast<int>(std::lround(f.y - size * 0.5f)));
    }
    // The fixed seed starts the same number sequence on each call, which keeps the sparkles alike
    // in the pictures with and without the title.
    Rng rng(5);
    for (int i = 0; i < 14; ++i) {
        const V2 m{rng.Uniform(W * 0.1f, W * 0.9f), rng.Uniform(H * 0.42f, H * 0.8f)};
        const float rr = rng.Uniform(14, 34) * k;
        c.Fill(Union(Polygon({{m.x, m.y - rr}, {m.x + rr * 0.2f, m.y}, {m.x, m.y + rr}, {m.x - rr * 0.2f, m.y}}),
                     Polygon({{m.x - rr, m.y}, {m.x, m.y - rr * 0.2f}, {m.x + rr, m.y}, {m.x, m.y + rr * 0.2f}})),
               WithAlpha(kWhite, rng.Uniform(0.5f, 0.9f)));
    }
}

void LaunchBg(Canvas& c) {
    DrawLaunchBackground(c);
    Tower(c);
}

void Launch(Canvas& c) {
    LaunchBg(c);
    Logo(c, static_cast<float>(c.W()) * 0.5f, static_cast<float>(c.H()) * 0.27f, static_cast<float>(c.W()) - 160);
}

void AppIcon(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const float k = W / 512.0f;
    const Sdf plate = BoxRect(0, 0, W, W, 112 * k);
    // The plate gets its own layer because Atop paints only where something is already there: rays
    // and glow then stop at the rounded corners.
    Canvas bg(c.W(), c.H());
    bg.Fill(plate, Linear({0, 0}, {W * 0.4f, W}, {{0, Hex(0x5CC8FF)}, {1, Hex(0x8A6CFF)}}));
    FillOpts atop;
    atop.blend = Blend::Atop;
    bg.Fill([](V2) { return -1e3f; },
            [=](V2 p) {
                const V2 d = p - V2{W * 0.5f, W * 0.42f};
                // Ten rays. The factor must stay a whole number, or the jump of atan2 from pi to
                // -pi would show as a seam.
                const float band = 0.5f + 0.5f * std::cos(std::atan2(d.y, d.x) * 10.0f);
                return WithAlpha(kWhite, 0.10f * SmoothStep(0.5f, 0.9f, band));
            },
            atop);
    bg.Fill(Circle({W * 0.5f, W * 0.42f}, W * 0.5f),
            Radial({W * 0.5f, W * 0.42f}, W * 0.5f, {{0, WithAlpha(kWhite, 0.35f)}, {1, WithAlpha(kWhite, 0)}}), atop);
    c.Draw(bg, 0, 0);
    const float size = 196 * k, s = size / 148.0f;
    const struct {
        float x, y;
        int colour;
    } cells[4] = {{-0.5f, -0.5f, 3}, {0.5f, -0.5f, 4}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 5}};
    Canvas cell(static_cast<int>(std::lround(size)), static_cast<int>(std::lround(size)));
    for (const auto& e : cells) {
        cell.Clear();
        DrawCellScaled(cell, e.colour, s);
        // Top left corner of the cell: at 512 px the first one lands at x = 256 - 96.04 - 98,
        // rounded to 62.
        const float x = W * 0.5f + e.x * size * 0.98f - size * 0.5f;
        const float y = W * 0.5f + e.y * size * 0.98f - size * 0.5f + 6 * k;
        c.Draw(cell, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
}

}  // namespace

void AddLaunchSprites(std::vector<SpriteDef>& out) {
    out.push_back({"logo_title",
                   1280,
                   420,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "launch",
                   "title \"Tumblestack\" on a transparent background",
                   LogoSprite});
    out.push_back({"launch",
                   1080,
                   1920,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "launch",
                   "loading picture with the title (use for both loadingBg_EN and loadingBg_CN); scale to cover the screen",
                   Launch});
    out.push_back({"launch_bg",
                   1080,
                   1920,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "launch",
                   "loading picture without the title, to compose with logo_title",
                   LaunchBg});
    // Addresses the last two entries by position, so these two lines must directly follow the
    // pushes of launch and launch_bg, before the icons are added.
    out[out.size() - 2].density = 1.5f;
    out.back().density = 1.5f;
    out.push_back({"app_icon", 512, 512, false, 0.5f, 0.5f, {}, "launch", "application icon (store size)", AppIcon});
    out.push_back({"app_icon_192", 192, 192, false, 0.5f, 0.5f, {}, "launch", "application icon (launcher size)", AppIcon});
}

}  // namespace art

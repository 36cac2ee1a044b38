// Pieces around the screens: the tutorial hint bubble, the popup title ribbon, rank medals and the
// player avatar, and the tap ripple.
#include <cmath>
#include <string>

#include "Style.h"
#include "Text.h"

namespace art {
namespace {

// A white rounded bubble with a tail pointing down from the middle of its bottom edge.
void Bubble(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    // The 34 px kept free below the body hold the tail. At 360 x 200 the body ends at y 166 and
    // the tail's point is set at y 190, near the bottom edge that the sprite's pivot of 1.0 refers
    // to.
    const float bottom = H - 34;
    const Sdf body = BoxRect(10, 8, W - 10, bottom, 44);
    // The tail's base starts 6 px inside the body, so the two shapes overlap and the union below
    // has no gap to bridge. The offset of 3 grows the triangle and rounds its point.
    const Sdf tail = Offset(Triangle({W * 0.5f - 22, bottom - 6}, {W * 0.5f + 22, bottom - 6}, {W * 0.5f, H - 10}), 3);
    const Sdf shape = SmoothUnion(body, tail, 8);
    c.Shadow(shape, {0, 5}, 4, WithAlpha(kInk, 0.3f));
    c.Fill(shape, Vertical(8, H, Hex(0xFFFFFF), Hex(0xEAF1FC)));
    c.Fill(Shell(shape, 1.6f), WithAlpha(Hex(0x3D5BB8), 0.85f));
    // A shape is negative inside, so p.y - 40 keeps what lies above y 40. That leaves the inner
    // highlight on the top edge and the upper corners alone.
    c.Fill(Intersect(Shell(Offset(body, -4.0f), 1.3f), [](V2 p) { return p.y - 40.0f; }), WithAlpha(kWhite, 0.9f));
}

// A ribbon banner for popup titles: a raised middle band with folded ends.
void Ribbon(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Swatch band = SwatchOf(0xFFC2D8, 0xFF5C93, 0xD8306A, 0x84143D);
    const float y0 = 14, y1 = H - 34;
    // Tails behind the band, with a V notch at their outer ends.
    for (int side = 0; side < 2; ++side) {
        // s mirrors the tail: x runs inwards from the outer edge ox, to the right for side 0 and
        // to the left for side 1. At 640 px wide the tails span 8 to 118 and 522 to 632, and their
        // inner ends disappear under the band, which starts at 90 and ends at 550.
        const float s = side == 0 ? 1.0f : -1.0f;
        const float ox = side == 0 ? 8.0f : W - 8.0f;
        const Sdf tail = Polygon({{ox, y0 + 26},
                                  {ox + s * 110, y0 + 26},
                                  {ox + s * 110, y1 + 20},
                                  {ox, y1 + 20},
                                  {ox + s * 34, (y0 + y1) * 0.5f + 23}});
        c.Shadow(tail, {0, 4}, 3, WithAlpha(kInk, 0.3f));
        c.Fill(tail, Vertical(y0 + 26, y1 + 20, Mix(band.base, band.dark, 0.6f), Mix(band.dark, band.deep, 0.45f)));
        c.Fill(Shell(tail, 1.2f), WithAlpha(band.deep, 0.9f));
        // The fold: a dark triangle where the band turns behind.
        const float fx = side == 0 ? 90.0f : W - 90.0f;
        // The fold hangs from the band's lower corner at x 90 or W - 90 and drops 20 px to the
        // tail's lower edge at y1 + 20. If the band's side margin changes in the line for main, fx
        // has to change with it.
        c.Fill(Triangle({fx, y1}, {fx + s * 22, y1}, {fx + s * 22, y1 + 20}), band.deep);
    }
    const Sdf main = BoxRect(90, y0, W - 90, y1, 14);
    CandyOpts o;
    o.lip = 8;
    o.inset = 7;
    o.pillow = 5;
    o.gloss = 0.5f;
    o.glossHeight = 0.45f;
    Candy(c, main, y0, y1, band, o);
    // Stitching along the band.
    for (float y : {y0 + 9.0f, y1 - 17.0f}) {
        // Dashes 10 px long start every 22 px. At W = 640 the last one starts at 528 and ends at
        // 538, still inside the band's right edge at 550.
        for (int i = 110; static_cast<float>(i) < W - 110; i += 22) {
            const auto x = static_cast<float>(i);
            c.Fill(Capsule({x, y}, {x + 10, y}, 1.4f), WithAlpha(kWhite, 0.55f));
        }
    }
}

// Rank medal with its place number.
void Medal(Canvas& c, int place) {
    const float W = static_cast<float>(c.W());
    static const Swatch kMetal[3] = {SwatchOf(0xFFF4A6, 0xFFCB3A, 0xF0930E, 0x99500A),
                                     SwatchOf(0xFFFFFF, 0xD5DCE8, 0x98A3B8, 0x4F5970),
                                     SwatchOf(0xFFD7B0, 0xE49A5B, 0xB5652E, 0x6B3414)};
    static const Swatch kStrap[3] = {SwatchOf(0xFFB3A6, 0xFF5C5C, 0xD63245, 0x8A1428),
                                     SwatchOf(0x9BE0FF, 0x35A2FF, 0x1D5FDB, 0x103A93),
                                     SwatchOf(0xC2F57F, 0x63CF3E, 0x2F9A2A, 0x186318)};
    // place must be 1, 2 or 3, because it indexes both tables directly. AddExtraSprites calls this
    // with exactly those values.
    const Swatch& m = kMetal[place - 1];
    const Swatch& s = kStrap[place - 1];
    const float k = W / 100.0f;
    auto P = [k](float x, float y) { return V2{x * k, y * k}; };
    const Sdf strapL = Polygon({P(22, 4), P(42, 4), P(56, 46), P(38, 52)});
    const Sdf strapR = Polygon({P(58, 4), P(78, 4), P(62, 52), P(44, 46)});
    StickerOpts so;
    so.stroke = 3.2f * k;
    so.outline = s.deep;
    // Parts are painted in list order, so the right strap crosses over the left one. Its swatch
    // has the dark colour in the light slot too, which keeps the two straps apart where they
    // cross.
    Sticker(
        c,
        {{strapL, SwatchPaint(s, 4 * k, 52 * k)}, {strapR, SwatchPaint(Swatch{s.dark, s.base, s.dark, s.deep}, 4 * k, 52 * k)}},
        so);
    const V2 centre = P(50, 63);
    const Sdf disc = Circle(centre, 31 * k);
    so.outline = m.deep;
    // The inner disc's gradient runs from dark at the top to light at the bottom, against the
    // rim's light-to-dark one, so the middle looks pressed in. Its stops at 40 and 86 are the
    // disc's own top and bottom, 63 - 23 and 63 + 23.
    Sticker(c,
            {{disc, SwatchPaint(m, 32 * k, 94 * k)},
             {Circle(centre, 23 * k), Linear(P(0, 40), P(0, 86), {{0, m.dark}, {1, m.light}})}},
            so);
    const std::string digit = std::to_string(place);
    // At 160 px k is 1.6, which gives a 54 pt digit and a rim of 3 px. The lower bound of 2 keeps
    // a rim on smaller canvases.
    const int pt = static_cast<int>(34 * k), rim = std::max(2, static_cast<int>(2.4f * k));
    // Both masks get the same last argument, so one dx, dy measured on the plain digit also places
    // the widened one. The widened mask is painted first and shows as a rim around the digit.
    const Canvas t = TextMask(BoldFont(), pt, digit, 0, rim);
    const Canvas tr = TextMask(BoldFont(), pt, digit, rim, rim);
    const int dx = static_cast<int>(std::lround(centre.x - static_cast<float>(t.W()) * 0.5f));
    const int dy = static_cast<int>(std::lround(centre.y - static_cast<float>(t.H()) * 0.5f));
    c.FillMask(tr, dx, dy, Solid(m.deep));
    c.FillMask(t, dx, dy, Vertical(centre.y - 14 * k, centre.y + 14 * k, kWhite, m.light));
    CandySparkle(c, P(34, 47), 3.2f * k, 0.8f);
}

// Default player picture: a friendly round face on a soft disc.
void Avatar(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const float k = W / 100.0f;
    auto P = [k](float x, float y) { return V2{x * k, y * k}; };
    const Sdf disc = Circle(P(50, 50), 46 * k);
    c.Shadow(disc, {0, 2 * k}, 2 * k, WithAlpha(kInk, 0.3f));
    c.Fill(disc, kWhite);
    // The portrait is built on its own canvas because Atop paints where there is already
    // something. Drawn straight onto c, the shoulders would also cover the white border between
    // radius 42 and 46.
    Canvas in(c.W(), c.H());
    in.Fill(Circle(P(50, 50), 42 * k), Vertical(0, W, Hex(0x9BD8FF), Hex(0x5A8CF0)));
    FillOpts atop;
    atop.blend = Blend::Atop;
    // Head and shoulders, clipped to the inner disc.
    in.Fill(Circle(P(50, 42), 17 * k), Vertical(25 * k, 59 * k, Hex(0xFFFFFF), Hex(0xDCE6F8)), atop);
    // This ellipse reaches down to y 118 on the 100 grid, well past the inner disc's bottom at 92.
    // The Atop blend cuts off the rest.
    in.Fill(Ellipse(P(50, 92), {32 * k, 26 * k}), Vertical(66 * k, 100 * k, Hex(0xFFFFFF), Hex(0xDCE6F8)), atop);
    c.Draw(in, 0, 0);
    c.Fill(Shell(Circle(P(50, 50), 42 * k), 0.9f), WithAlpha(Hex(0x3D5BB8), 0.6f));
    c.Fill(Shell(disc, 1.0f), WithAlpha(Hex(0x9AAAD3), 0.9f));
}

// The tap ripple: a soft filled disc with a bright ring, white (tinted by the game).
void Ripple(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    // d is 0 in the middle and 1 at the disc's edge, so the opacity rises from 0.12 to 0.42 and
    // the ripple looks hollow.
    c.Fill(Circle(m, W * 0.40f), [=](V2 p) {
        const float d = Len(p - m) / (W * 0.40f);
        return WithAlpha(kWhite, 0.12f + 0.30f * d * d);
    });
    c.Fill(Ring(m, W * 0.40f, W * 0.035f), WithAlpha(kWhite, 0.95f), FillOpts{4, W * 0.01f});
    // This wider, fainter ring makes the glow. It reaches 0.45 W from the middle, which leaves
    // 0.05 W (9.6 px at 192) before the canvas edge for its soft border.
    c.Fill(Ring(m, W * 0.40f, W * 0.05f), WithAlpha(kWhite, 0.35f), FillOpts{4, W * 0.03f});
}

// A thin separator line that fades out towards both ends, white (tinted by the game).
void Divider(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf line = Capsule({12, H * 0.5f}, {W - 12, H * 0.5f}, H * 0.16f);
    // u is 0 in the middle and 1 at either end of the canvas. The line is fully opaque up to u =
    // 0.55; at x = 426 of 480, u is 0.775, halfway through the fade, and the opacity is 0.5.
    c.Fill(line, [=](V2 p) {
        const float u = std::fabs(p.x / W - 0.5f) * 2.0f;
        return WithAlpha(kWhite, 1.0f - SmoothStep(0.55f, 1.0f, u));
    });
    c.Fill(
        Capsule({12, H * 0.5f}, {W - 12, H * 0.5f}, H * 0.3f),
        [=](V2 p) {
            const float u = std::fabs(p.x / W - 0.5f) * 2.0f;
            return WithAlpha(kWhite, 0.35f * (1.0f - SmoothStep(0.3f, 1.0f, u)));
        },
        FillOpts{4, H * 0.12f});
}

}  // namespace

// Appends to out and keeps what is already there. Nothing is drawn here: each entry carries its
// size, pivot and a function that draws it later on a canvas.
void AddExtraSprites(std::vector<SpriteDef>& out) {
    // The corner curves end 54 px from the sides, 52 px from the top and 78 px from the bottom.
    // The borders 60, 56 and 80 clear them, so a change to the corner radius or the tail's height
    // in Bubble must be checked against these numbers.
    out.push_back({"speech_bubble",
                   360,
                   200,
                   false,
                   0.5f,
                   1.0f,
                   {60, 56, 60, 80},
                   "panels",
                   "tutorial hint bubble with its tail at the bottom middle; pivot at the tail tip. 9-slice: "
                   "stretch it only a little horizontally, or the tail widens with the middle",
                   Bubble});
    out.push_back({"title_ribbon",
                   640,
                   150,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "panels",
                   "pink ribbon for popup titles (the title text is drawn by the game over its middle band)",
                   Ribbon});
    for (int place = 1; place <= 3; ++place) {
        // The lambda copies place, since it may run after the loop variable is gone.
        out.push_back({"medal_" + std::to_string(place),
                       160,
                       160,
                       false,
                       0.5f,
                       0.5f,
                       {},
                       "icons",
                       "rank medal for place " + std::to_string(place),
                       [place](Canvas& c) { Medal(c, place); }});
    }
    out.push_back({"avatar_default", 160, 160, false, 0.5f, 0.5f, {}, "icons", "player picture placeholder (rank rows)", Avatar});
    out.push_back({"divider",
                   480,
                   24,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "panels",
                   "separator line fading out at both ends (white, tint it); the result popup scales it in from the middle",
                   Divider});
    out.push_back({"click_ripple",
                   192,
                   192,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "particles",
                   "tap ripple (white, tint it): scale it up from about 0.3 while fading out",
                   Ripple});
}

}  // namespace art

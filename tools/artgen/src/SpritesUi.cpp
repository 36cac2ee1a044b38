// User-interface sprites: buttons, popup panels, counters, bars, the countdown ring, switches and
// sliders. Most are 9-slice friendly: their borders are listed in the catalogue.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "Style.h"

namespace art {
namespace {

// Each swatch lists four tones from lightest to darkest. Candy takes the whole swatch, while the
// flat drawings here borrow only its deep tone for shadows and outlines.
const Swatch kGreen = SwatchOf(0xC2F57F, 0x63CF3E, 0x2F9A2A, 0x186318);
const Swatch kOrange = SwatchOf(0xFFE491, 0xFFA730, 0xE96D12, 0x8F3C08);
const Swatch kBlue = SwatchOf(0x9BE0FF, 0x35A2FF, 0x1D5FDB, 0x103A93);
const Swatch kGrey = SwatchOf(0xF6F8FB, 0xC6CDDA, 0x8F99AE, 0x535D74);
const Swatch kRed = SwatchOf(0xFFB3A6, 0xFF5C5C, 0xD63245, 0x8A1428);
const Swatch kPurple = SwatchOf(0xE2B2FF, 0xAC62F4, 0x7134CC, 0x451C8A);

// The body keeps 8 px free at the sides, 6 above and 12 below, so the shadow has room inside the
// picture. At 320 x 176 it spans 8..312 by 6..164, and its 50 px corners end at x = 58 and y = 56,
// inside the 72 and 64 px borders that AddUiSprites gives it.
void DrawButton(Canvas& c, const Swatch& sw) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf body = BoxRect(8, 6, W - 8, H - 12, 50);
    CandyOpts o;
    o.lip = 14;
    o.shadowDrop = 5;
    o.shadowBlur = 3.5f;
    o.inset = 10;
    o.gloss = 0.6f;
    o.glossHeight = 0.42f;
    o.pillow = 8;
    // The two numbers after the body are its top and bottom edges. They must follow the BoxRect
    // above whenever its insets change.
    Candy(c, body, 6, H - 12, sw, o);
    // The sparkle has a fixed position instead of a share of W, so its centre stays in the top
    // left corner cell (72 x 64), which 9-slice drawing does not stretch.
    CandySparkle(c, {42, 34}, 8);
}

// Expects a square canvas: the circle is sized from W alone. The lip, inset, pillow and sparkle
// scale with W too, because the same code draws both the 160 px icon buttons and the 128 px close
// button.
void DrawRoundButton(Canvas& c, const Swatch& sw) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const float r = W * 0.5f - 8;
    // The centre sits at r + 6, so the top edge is at y = 6 and the bottom at 6 + 2r. With W =
    // 160, r is 72 and the disc spans 6..150, leaving 10 px below it for the shadow.
    const Sdf body = Circle({W * 0.5f, r + 6}, r);
    CandyOpts o;
    o.lip = W * 0.075f;
    o.shadowDrop = 5;
    o.shadowBlur = 3.5f;
    o.inset = W * 0.07f;
    o.gloss = 0.6f;
    o.glossHeight = 0.45f;
    o.pillow = W * 0.05f;
    Candy(c, body, 6, 6 + 2 * r, sw, o);
    CandySparkle(c, {W * 0.3f, H * 0.24f}, W * 0.05f);
}

void DrawCloseButton(Canvas& c) {
    DrawRoundButton(c, kRed);
    const float W = static_cast<float>(c.W());
    // The cross is centred a little above the disc's own centre, which leaves more of the disc
    // below it. With W = 128 the disc centre is at y = 62 and the cross at y = 58.
    const V2 m{W * 0.5f, W * 0.5f - 6};
    const float a = W * 0.17f, t = W * 0.062f;
    // The two strokes are joined into one shape before painting. Filled one by one, their
    // translucent shadows would add up to a darker spot where they cross.
    const Sdf x = Union(Capsule({m.x - a, m.y - a}, {m.x + a, m.y + a}, t), Capsule({m.x - a, m.y + a}, {m.x + a, m.y - a}, t));
    c.Shadow(x, {0, 3}, 2.0f, WithAlpha(kRed.deep, 0.6f));
    c.Fill(x, Vertical(m.y - a, m.y + a, kWhite, Hex(0xFFE3E0)));
}

// Paints from back to front: shadow, blue frame, white sheet, header band with its gloss, seam,
// and the outlines last so that no fill covers them. Nothing here varies with x between the
// rounded corners. AddUiSprites relies on that when it narrows this sprite, so a horizontal
// gradient or a centred ornament would stop the tool.
void DrawPanel(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const float x0 = 20, y0 = 16, x1 = W - 20, y1 = H - 24;
    const Sdf outer = BoxRect(x0, y0, x1, y1, 56);
    c.Shadow(outer, {0, 9}, 9, WithAlpha(kInk, 0.4f));
    c.Fill(outer, Vertical(y0, y1, Hex(0x7CC4FF), Hex(0x3561D6)));
    // The sheet is the outer shape shrunk by 11 px instead of a second BoxRect, so the frame is
    // equally wide along the sides and round the corners.
    const Sdf inner = Offset(outer, -11);
    c.Fill(inner, Vertical(y0, y1, Hex(0xFFFFFF), Hex(0xE5EEFB)));
    // At y0 = 16 the header ends at y = 148 and the seam lines reach about y = 154. The
    // catalogue's top border of 176 has to stay below that, or stretching the panel would stretch
    // the header as well.
    const float headerBottom = y0 + 132;
    // A shape is a function that is negative inside, and y grows downwards. So p.y - headerBottom
    // keeps what lies above the line, and headerBottom - p.y would keep what lies below it.
    const Sdf header = Intersect(inner, [=](V2 p) { return p.y - headerBottom; });
    c.Fill(header, Vertical(y0, headerBottom, Hex(0x74D0FF), Hex(0x3A86F5)));
    // The gloss is cut from the shrunken header, which leaves a 7 px blue margin around it. It
    // covers roughly y = 34..82, while its gradient already starts at y = 16, so its top row shows
    // an opacity of about 0.35 and not the full 0.45.
    c.Fill(Intersect(Offset(header, -7), [=](V2 p) { return p.y - (y0 + 66); }),
           Vertical(y0, y0 + 66, WithAlpha(kWhite, 0.45f), WithAlpha(kWhite, 0.1f)));
    // The seam under the header: a shadow line and a light line.
    c.Fill(Intersect(inner, [=](V2 p) { return std::fabs(p.y - headerBottom - 2) - 2.0f; }), WithAlpha(Hex(0x1D3F9E), 0.35f));
    // This line is centred 5 px below the header edge and reaches 1 px either way, so it covers
    // 152..154 and starts just where the dark line (148..152) ends.
    c.Fill(Intersect(inner, [=](V2 p) { return std::fabs(p.y - headerBottom - 5) - 1.0f; }), WithAlpha(kWhite, 0.9f));
    // Cutting the highlight at y0 + 60 keeps it on the upper part of the frame, as if the light
    // came from above.
    c.Fill(Intersect(Shell(Offset(outer, -2.5f), 1.4f), [=](V2 p) { return p.y - (y0 + 60); }), WithAlpha(kWhite, 0.7f));
    c.Fill(Shell(outer, 1.2f), WithAlpha(Hex(0x183A92), 0.9f));
    c.Fill(Shell(inner, 1.0f), WithAlpha(Hex(0x1D3F9E), 0.5f));
}

// The sunken look comes from an inner shadow, built on a layer of its own. DrawPill,
// DrawProgressBg, DrawToggle and DrawSliderTrack use the same steps with other offsets and
// colours.
void DrawInset(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf box = BoxRect(4, 4, W - 4, H - 4, 30);
    Canvas l(c.W(), c.H());
    l.Fill(box, Vertical(0, H, Hex(0xD6E3F7), Hex(0xE3ECFA)));
    FillOpts in;
    in.soft = 5;
    in.blend = Blend::Atop;
    // The shade is everything outside the box moved 5 px down, so inside the box only a strip
    // along the top edge and upper corners gets dark. Atop paints only where the layer already has
    // paint, which clips the shade to the box. The 100 px margin keeps the soft outer edge of the
    // big rectangle away from the picture.
    l.Fill(Subtract(BoxRect(-100, -100, W + 100, H + 100), Translate(box, {0, 5})), WithAlpha(Hex(0x2A3F86), 0.3f), in);
    c.Draw(l, 0, 0);
    // The light rim is invisible at mid height and grows to 0.9 opacity at the bottom, opposite
    // the shade at the top.
    c.Fill(Shell(Offset(box, 1.0f), 1.0f), Vertical(H * 0.5f, H, WithAlpha(kWhite, 0.0f), WithAlpha(kWhite, 0.9f)));
}

void DrawCard(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf box = BoxRect(12, 8, W - 12, H - 18, 34);
    c.Shadow(box, {0, 6}, 5, WithAlpha(kInk, 0.25f));
    // A copy of the card 5 px lower is painted first. The white box then covers all but its lower
    // edge, which is left showing as the card's thickness. With H = 240 the box ends at y = 222
    // and the edge at 227.
    c.Fill(Translate(box, {0, 5}), Hex(0xB6C4E4));
    c.Fill(box, Vertical(8, H - 18, Hex(0xFFFFFF), Hex(0xF0F4FB)));
    c.Fill(Shell(box, 1.0f), WithAlpha(Hex(0x9AAAD3), 0.8f));
}

// Both states use the same body rectangle, so a tab keeps its place and size when the game swaps
// one picture for the other.
void DrawTab(Canvas& c, bool on) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf body = BoxRect(6, 4, W - 6, H - 10, 40);
    if (on) {
        CandyOpts o;
        o.lip = 9;
        o.inset = 8;
        o.shadowDrop = 4;
        Candy(c, body, 4, H - 10, kOrange, o);
    } else {
        c.Fill(Translate(body, {0, 4}), WithAlpha(Hex(0x22307A), 0.35f));
        c.Fill(body, Vertical(4, H - 10, Hex(0xC8D6F5), Hex(0xA9BBE6)));
        c.Fill(Shell(body, 1.0f), WithAlpha(Hex(0x5A6DAA), 0.7f));
    }
}

// The corner radius is half the body's height, which makes the ends full half circles. At 240 x 80
// the radius is 38 and the round end stops at x = 40, exactly the side border in the catalogue.
void DrawPill(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf p = BoxRect(2, 2, W - 2, H - 2, H * 0.5f - 2);
    Canvas l(c.W(), c.H());
    // Dark enough that the white and gold counters on it keep a contrast of 4.5 : 1 over any sky.
    l.Fill(p, Vertical(0, H, Hex(0x1B2A6E, 0.90f), Hex(0x1B2A6E, 0.82f)));
    FillOpts in;
    in.soft = 4;
    in.blend = Blend::Atop;
    l.Fill(Subtract(BoxRect(-100, -100, W + 100, H + 100), Translate(p, {0, 4})), WithAlpha(Hex(0x0B1040), 0.45f), in);
    c.Draw(l, 0, 0);
    // The cut is turned round compared with the glosses: H * 0.45 - q.y is negative below that
    // line, so the light falls on the lower rim only.
    c.Fill(Intersect(Shell(p, 1.0f), [=](V2 q) { return H * 0.45f - q.y; }), WithAlpha(kWhite, 0.55f));
}

// Works on a square canvas, from the outside in: with W = 56 a white disc of radius 24, a red one
// of 20 that leaves a 4 px white rim, and a gloss of radius 17 that stops 1 px above the centre.
void DrawBadge(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f - 1};
    const float r = W * 0.5f - 4;
    c.Shadow(Circle(m, r), {0, 2}, 1.6f, WithAlpha(kInk, 0.45f));
    c.Fill(Circle(m, r), kWhite);
    c.Fill(Circle(m, r - 4), Vertical(m.y - r, m.y + r, Hex(0xFF7A6E), Hex(0xE0283C)));
    c.Fill(Intersect(Circle(m, r - 7), [=](V2 p) { return p.y - m.y + 1; }),
           Vertical(m.y - r, m.y, WithAlpha(kWhite, 0.5f), WithAlpha(kWhite, 0.1f)));
}

// A translucent capsule. The cut at half height keeps the thin light line on its lower half, set
// 1.5 px inside the edge.
void DrawTip(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf p = BoxRect(6, 6, W - 6, H - 8, H * 0.5f - 7);
    c.Shadow(p, {0, 3}, 3, WithAlpha(Hex(0x000000), 0.3f));
    c.Fill(p, Vertical(0, H, Hex(0x2A2F5C, 0.86f), Hex(0x141838, 0.88f)));
    c.Fill(Intersect(Shell(Offset(p, -1.5f), 1.0f), [=](V2 q) { return H * 0.5f - q.y; }), WithAlpha(kWhite, 0.35f));
}

void DrawDim(Canvas& c) { c.Clear(Hex(0x000000, 0.62f)); }

// The keyboard focus ring: a bright yellow band between two dark rims, so it stands out on the
// sky, on white panels and on every button colour alike (3 : 1 and more against each).
void DrawFocusRing(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf outer = BoxRect(3, 3, W - 3, H - 3, 30);
    // Both bands follow the same line, 5 px inside the outer shape. The dark one is wider and must
    // come first: the yellow then covers its middle and leaves a dark rim on either side.
    c.Fill(Shell(Offset(outer, -5.0f), 6.0f), Hex(0x0B1040));
    c.Fill(Shell(Offset(outer, -5.0f), 4.0f), Hex(0xFFD400));
}

// ---- bars and rings -------------------------------------------------------------------------
void DrawProgressBg(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf p = BoxRect(4, 4, W - 4, H - 4, H * 0.5f - 4);
    // The light edge below the track goes straight to the canvas, before the layer is drawn over
    // it. On the layer it would receive the Atop shade as well.
    c.Fill(Translate(p, {0, 2}), WithAlpha(kWhite, 0.5f));
    Canvas l(c.W(), c.H());
    l.Fill(p, Vertical(0, H, Hex(0x17205C, 0.78f), Hex(0x26338A, 0.7f)));
    FillOpts in;
    in.soft = 4;
    in.blend = Blend::Atop;
    l.Fill(Subtract(BoxRect(-100, -100, W + 100, H + 100), Translate(p, {0, 4})), WithAlpha(Hex(0x05082A), 0.6f), in);
    c.Draw(l, 0, 0);
    c.Fill(Shell(p, 1.0f), WithAlpha(Hex(0x101650), 0.8f));
}

void DrawProgressFill(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf p = BoxRect(1, 1, W - 1, H - 1, H * 0.5f - 1);
    // The hue depends on x and only the brightness on y, from lighter at the top to darker at the
    // bottom. The sweep stops at 0.86 of the rainbow at the right end. Since every column differs,
    // this sprite cannot be in the kNarrow list below.
    c.Fill(p, [=](V2 q) {
        const Rgba col = RainbowAt(q.x / W * 0.86f);
        const float v = q.y / H;
        return Mix(Lighten(col, 0.25f), Darken(col, 0.18f), v);
    });
    c.Fill(Intersect(Offset(p, -5), [=](V2 q) { return q.y - H * 0.45f; }),
           Vertical(0, H * 0.45f, WithAlpha(kWhite, 0.65f), WithAlpha(kWhite, 0.15f)));
    c.Fill(Shell(p, 0.8f), WithAlpha(Hex(0x3A1C6E), 0.45f));
}

// The 50 px left free on each side is room for the blur. At 720 x 160 the core is 620 x 60,
// slightly smaller than the body of the bar it surrounds, with end caps of radius 30 that finish
// at x = 80, the catalogue's side border.
void DrawProgressGlow(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf p = BoxRect(50, 50, W - 50, H - 50, (H - 100) * 0.5f);
    c.Fill(p, WithAlpha(Hex(0xFFF6B0), 0.85f), FillOpts{4, 12});
    c.Fill(p, WithAlpha(kWhite, 0.6f), FillOpts{4, 5});
}

// The dark groove has the same centre, radius and width as the ring in DrawRingFill. Change the
// two together, or the fill will no longer lie in its groove when the pictures are stacked.
void DrawRingBg(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    c.Shadow(Circle(m, W * 0.47f), {0, 5}, 5, WithAlpha(kInk, 0.35f));
    c.Fill(Circle(m, W * 0.47f), Vertical(0, W, Hex(0xFFFFFF), Hex(0xDCE6F8)));
    c.Fill(Circle(m, W * 0.47f - 10), Vertical(0, W, Hex(0x2B3C92), Hex(0x1E2870)));
    c.Fill(Ring(m, W * 0.4f, W * 0.045f), WithAlpha(Hex(0x0D1450), 0.6f));
    c.Fill(Shell(Circle(m, W * 0.47f), 1.0f), WithAlpha(Hex(0x3D4F9E), 0.9f));
}

// The colours depend only on the distance from the centre, so the ring looks the same at every
// angle and can be revealed by any sweep without a visible seam.
void DrawRingFill(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f};
    const Sdf ring = Ring(m, W * 0.4f, W * 0.045f);
    c.Fill(ring,
           Radial(m, W * 0.445f, {{0.0f, Hex(0xFFF3A0)}, {0.86f, Hex(0xFFC93A)}, {0.94f, Hex(0xFFA726)}, {1.0f, Hex(0xF08A12)}}));
    c.Fill(Intersect(ring, Ring(m, W * 0.4f - W * 0.018f, W * 0.012f)), WithAlpha(kWhite, 0.45f));
}

// ---- switches and sliders -------------------------------------------------------------------
void DrawToggle(Canvas& c, bool on) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf track = BoxRect(6, 8, W - 6, H - 8, (H - 16) * 0.5f);
    Canvas l(c.W(), c.H());
    l.Fill(track, on ? Vertical(0, H, Hex(0x3FB536), Hex(0x74DA4C)) : Vertical(0, H, Hex(0x8C96AE), Hex(0xB8C0D2)));
    FillOpts in;
    in.soft = 4;
    in.blend = Blend::Atop;
    l.Fill(Subtract(BoxRect(-100, -100, W + 100, H + 100), Translate(track, {0, 4})), WithAlpha(Hex(0x0B1040), 0.35f), in);
    c.Draw(l, 0, 0);
    c.Fill(Shell(track, 1.0f), WithAlpha(on ? kGreen.deep : kGrey.deep, 0.7f));
    const float r = (H - 16) * 0.5f - 5;
    // The knob keeps 5 px from the end of the track, whose own inset is 6. At 200 x 104, r is 39
    // and the centre is at x = 150 when on and x = 50 when off. It sits 1 px above the middle,
    // leaving 4 px above it and 6 below.
    const V2 k{on ? W - 6 - 5 - r : 6 + 5 + r, H * 0.5f - 1};
    c.Shadow(Circle(k, r), {0, 3}, 2.5f, WithAlpha(kInk, 0.45f));
    c.Fill(Circle(k, r), Vertical(k.y - r, k.y + r, Hex(0xFFFFFF), Hex(0xDDE4F0)));
    c.Fill(Shell(Circle(k, r), 0.8f), WithAlpha(Hex(0x7D88A3), 0.8f));
    CandySparkle(c, {k.x - r * 0.35f, k.y - r * 0.45f}, r * 0.18f, 0.8f);
}

void DrawSliderTrack(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf p = BoxRect(4, 6, W - 4, H - 6, (H - 12) * 0.5f);
    Canvas l(c.W(), c.H());
    l.Fill(p, Hex(0xC4CFE6));
    FillOpts in;
    in.soft = 3;
    in.blend = Blend::Atop;
    l.Fill(Subtract(BoxRect(-100, -100, W + 100, H + 100), Translate(p, {0, 3})), WithAlpha(Hex(0x2A3F86), 0.45f), in);
    c.Draw(l, 0, 0);
    c.Fill(Intersect(Shell(Offset(p, 1.0f), 0.8f), [=](V2 q) { return H * 0.55f - q.y; }), WithAlpha(kWhite, 0.9f));
}

void DrawSliderFill(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    // The same rectangle as in DrawSliderTrack, so a fill laid over the track at the same size
    // covers it exactly.
    const Sdf p = BoxRect(4, 6, W - 4, H - 6, (H - 12) * 0.5f);
    c.Fill(p, Vertical(6, H - 6, Hex(0xFFCF5A), Hex(0xF0820F)));
    c.Fill(Intersect(Offset(p, -3), [=](V2 q) { return q.y - H * 0.45f; }), WithAlpha(kWhite, 0.4f));
}

void DrawSliderHandle(Canvas& c) {
    const float W = static_cast<float>(c.W());
    const V2 m{W * 0.5f, W * 0.5f - 2};
    const float r = W * 0.5f - 7;
    c.Shadow(Circle(m, r), {0, 3}, 2.5f, WithAlpha(kInk, 0.45f));
    c.Fill(Circle(m, r), Vertical(m.y - r, m.y + r, Hex(0xFFFFFF), Hex(0xD9E1EF)));
    // The gradient runs over the whole handle and not just this inner disc, so the disc shows only
    // the middle part of the two oranges.
    c.Fill(Circle(m, r * 0.45f), Vertical(m.y - r, m.y + r, Hex(0xFFB340), Hex(0xF07A12)));
    c.Fill(Shell(Circle(m, r), 0.8f), WithAlpha(Hex(0x7D88A3), 0.8f));
}

// Returns a suffix for the catalogue note that brings its own "; ", so it can be appended
// directly. An unknown colour adds nothing; a new entry in the buttons table needs a line here to
// have its purpose listed.
std::string Role(const std::string& colour) {
    if (colour == "green") return "; the primary button (continue, claim, OK)";
    if (colour == "orange") return "; buying (diamond prices, shop)";
    if (colour == "blue") return "; the secondary button (cancel, later, restart)";
    if (colour == "grey") return "; a disabled button";
    if (colour == "purple") return "; rewarded-video actions";
    if (colour == "red") return "; destructive actions (delete data)";
    return "";
}

}  // namespace

// Appends the definitions without drawing anything: each entry holds a function that paints its
// picture when called. The numbers in braces are the 9-slice borders, left first and right third,
// and empty braces mean none. The last loop then rewrites some of the entries, so a sprite added
// after that loop would not be narrowed.
void AddUiSprites(std::vector<SpriteDef>& out) {
    const struct {
        const char* name;
        const Swatch* sw;
    } buttons[] = {{"green", &kGreen}, {"orange", &kOrange}, {"blue", &kBlue},
                   {"grey", &kGrey},   {"red", &kRed},       {"purple", &kPurple}};
    for (const auto& b : buttons) {
        out.push_back({std::string("btn_") + b.name,
                       320,
                       176,
                       false,
                       0.5f,
                       0.5f,
                       {72, 64, 72, 84},
                       "buttons",
                       std::string("rounded ") + b.name + " button, 9-slice (label is drawn by the game)" + Role(b.name),
                       [sw = *b.sw](Canvas& c) { DrawButton(c, sw); }});
    }
    for (const auto& b : buttons) {
        if (std::string(b.name) == "grey" || std::string(b.name) == "red") continue;
        out.push_back({std::string("btn_round_") + b.name,
                       160,
                       160,
                       false,
                       0.5f,
                       0.5f,
                       {},
                       "buttons",
                       std::string("round ") + b.name + " button for an icon",
                       [sw = *b.sw](Canvas& c) { DrawRoundButton(c, sw); }});
    }
    out.push_back({"btn_close", 128, 128, false, 0.5f, 0.5f, {}, "buttons", "round close button", DrawCloseButton});
    out.push_back({"popup_panel",
                   640,
                   720,
                   false,
                   0.5f,
                   0.5f,
                   {84, 176, 84, 96},
                   "panels",
                   "popup panel with a header band (the top border holds the header), 9-slice",
                   DrawPanel});
    out.push_back({"panel_inset",
                   200,
                   200,
                   false,
                   0.5f,
                   0.5f,
                   {40, 40, 40, 40},
                   "panels",
                   "sunken area inside a panel (lists, value boxes), 9-slice",
                   DrawInset});
    out.push_back({"card",
                   240,
                   240,
                   false,
                   0.5f,
                   0.5f,
                   {52, 48, 52, 60},
                   "panels",
                   "white item card (shop items, rewards, rank rows), 9-slice",
                   DrawCard});
    // The lambda fixes the on or off flag, since a stored draw function takes nothing but the
    // canvas.
    out.push_back({"tab_on", 280, 112, false, 0.5f, 0.5f, {52, 40, 52, 48}, "panels", "selected tab, 9-slice", [](Canvas& c) {
                       DrawTab(c, true);
                   }});
    out.push_back({"tab_off", 280, 112, false, 0.5f, 0.5f, {52, 40, 52, 48}, "panels", "unselected tab, 9-slice", [](Canvas& c) {
                       DrawTab(c, false);
                   }});
    out.push_back({"pill",
                   240,
                   80,
                   false,
                   0.5f,
                   0.5f,
                   {40, 38, 40, 38},
                   "panels",
                   "dark capsule behind counters (best score, diamonds), 9-slice",
                   DrawPill});
    out.push_back({"focus_ring",
                   96,
                   96,
                   false,
                   0.5f,
                   0.5f,
                   {36, 36, 36, 36},
                   "panels",
                   "keyboard and switch focus ring drawn around the chosen button (yellow between dark rims), 9-slice; "
                   "the ring is 6 design px wide and its middle is empty",
                   DrawFocusRing});
    out.push_back({"badge", 56, 56, false, 0.5f, 0.5f, {}, "panels", "red count badge", DrawBadge});
    out.push_back({"tip_bg", 400, 110, false, 0.5f, 0.5f, {54, 50, 54, 52}, "panels", "dark toast background, 9-slice", DrawTip});
    out.push_back({"dim_overlay",
                   4,
                   4,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "panels",
                   "black at 62% opacity; stretch over the screen behind popups",
                   DrawDim});
    out.push_back({"progress_bg",
                   640,
                   72,
                   false,
                   0.5f,
                   0.5f,
                   {40, 34, 40, 34},
                   "bars",
                   "rainbow bar track, 9-slice; the fill sits 12 px inside it",
                   DrawProgressBg});
    // 616 x 48 is the 640 x 72 track less 12 px on every side, so resizing one means resizing the
    // other.
    out.push_back({"progress_fill",
                   616,
                   48,
                   false,
                   0.5f,
                   0.5f,
                   {26, 22, 26, 22},
                   "bars",
                   "rainbow bar fill; crop it horizontally by the fill amount (or 9-slice)",
                   DrawProgressFill});
    out.push_back({"progress_glow",
                   720,
                   160,
                   false,
                   0.5f,
                   0.5f,
                   {80, 76, 80, 76},
                   "bars",
                   "glow around the full rainbow bar, draw additively or normally over the bar",
                   DrawProgressGlow});
    out.push_back({"countdown_ring_bg", 320, 320, false, 0.5f, 0.5f, {}, "bars", "revival countdown dial", DrawRingBg});
    out.push_back({"countdown_ring",
                   320,
                   320,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "bars",
                   "countdown ring fill for a radial fill starting at the bottom, clockwise",
                   DrawRingFill});
    out.push_back(
        {"toggle_on", 200, 104, false, 0.5f, 0.5f, {}, "controls", "switch, on", [](Canvas& c) { DrawToggle(c, true); }});
    out.push_back(
        {"toggle_off", 200, 104, false, 0.5f, 0.5f, {}, "controls", "switch, off", [](Canvas& c) { DrawToggle(c, false); }});
    out.push_back(
        {"slider_track", 400, 44, false, 0.5f, 0.5f, {22, 20, 22, 20}, "controls", "slider track, 9-slice", DrawSliderTrack});
    out.push_back(
        {"slider_fill", 400, 44, false, 0.5f, 0.5f, {22, 20, 22, 20}, "controls", "slider fill, 9-slice", DrawSliderFill});
    out.push_back({"slider_handle", 72, 72, false, 0.5f, 0.5f, {}, "controls", "slider handle", DrawSliderHandle});

    // The middle of these 9-slice pictures is the same from column to column, and it is stretched
    // when drawn anyway: a few columns of it are enough for the same picture at any width, in a
    // fraction of the memory (the popup panel: 0.5 MB instead of 1.8).
    for (auto& d : out) {
        static const char* kNarrow[] = {"popup_panel", "card",   "tab_on",      "tab_off",
                                        "pill",        "tip_bg", "progress_bg", "progress_glow"};
        if (std::find_if(std::begin(kNarrow), std::end(kNarrow), [&](const char* n) { return d.name == n; }) == std::end(kNarrow))
            continue;
        constexpr int kKeep = 4;  // middle columns kept
        // The full width must be read before d.w is overwritten, since the original drawing still
        // needs it. For the popup panel the width goes from 640 to 84 + 4 + 84 = 172.
        const int fullW = d.w, L = d.border[0], R = d.border[2];
        d.w = L + kKeep + R;
        d.note += " (its middle columns are alike: kept " + std::to_string(kKeep) + " px wide; drawn " + std::to_string(fullW) +
                  " px wide, it is the same picture)";
        // The old draw function is copied into the new one before the assignment, so the wrapper
        // calls the original and not itself. Everything is captured by value, because d refers to
        // an element that moves if the vector grows.
        d.draw = [draw = d.draw, fullW, L, R, name = d.name](Canvas& c) {
            // The picture is drawn at full width first and then cut down. Drawing straight onto
            // the narrow canvas would make shapes and gradients that use W come out differently.
            Canvas full(fullW, c.H());
            draw(full);
            // Compares each middle column with column L, in all four channels and without
            // tolerance. For the popup panel those are columns 85..555 against 84. A single
            // difference ends the program with status 1, so a picture that would change when
            // narrowed is not produced.
            for (int y = 0; y < c.H(); ++y)
                for (int x = L + 1; x < fullW - R; ++x)
                    for (int k = 0; k < 4; ++k)
                        if (full.At(x, y)[k] != full.At(L, y)[k]) {
                            std::fprintf(stderr, "artgen: %s: column %d differs from column %d; it cannot be narrowed\n",
                                         name.c_str(), x, L);
                            std::exit(1);
                        }
            for (int y = 0; y < c.H(); ++y)
                for (int x = 0; x < c.W(); ++x) {
                    // The left border and the kept columns are copied as they are, and the rest is
                    // counted from the right edge. In the popup panel x = 87 reads column 87, x =
                    // 88 jumps to 640 - 84 = 556, the first column of the right border, and x =
                    // 171 reads 639.
                    const int from = x < L + kKeep ? x : fullW - (c.W() - x);
                    for (int k = 0; k < 4; ++k) c.At(x, y)[k] = full.At(from, y)[k];
                }
        };
    }
}

}  // namespace art

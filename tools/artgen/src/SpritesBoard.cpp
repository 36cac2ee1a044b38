// Board sprites: the cells in their five colours and the rainbow cell, second-colour markers, the
// rainbow effect pieces, the board frame, the landing marker, the offer slots and the backgrounds.
#include <algorithm>
#include <cmath>
#include <string>

#include "Style.h"

namespace art {
namespace {

constexpr int kCell = 148;  // one board pitch (0.74 units) at 200 px per unit

// The cell body: the same rounded square for every cell sprite. Every size below is for the
// 148 px cell and scales with s for larger pictures (launch screen, app icon).
const float kCellX0 = 5, kCellY0 = 4, kCellX1 = 143, kCellY1 = 141, kCellR = 30;
Sdf CellShape(float s = 1) { return BoxRect(kCellX0 * s, kCellY0 * s, kCellX1 * s, kCellY1 * s, kCellR * s); }

CandyOpts CellOpts(float s = 1) {
    CandyOpts o;
    o.lip = 10 * s;
    o.shadowDrop = 3.5f * s;
    o.shadowBlur = 2.2f * s;
    o.shadow = 0.38f;
    o.inset = 9 * s;
    o.gloss = 0.62f;
    o.glossHeight = 0.44f;
    o.pillow = 6 * s;
    o.outline = 0.85f;
    return o;
}

void DrawCell(Canvas& c, const Swatch& sw, float s = 1) {
    Candy(c, CellShape(s), kCellY0 * s, kCellY1 * s, sw, CellOpts(s));
    CandySparkle(c, {33 * s, 27 * s}, 7.5f * s);
}

// ---- colour symbols -------------------------------------------------------------------------
// Each ordinary colour also has a shape, so that cells can be told apart without telling colours
// apart: Blue a circle, Green a triangle, Purple a diamond, Red a heart, Yellow a star. The five
// silhouettes differ in their outline (round, three, four, two lobes, five points) rather than in
// size or orientation, and the pairs of colours that colour-blind players confuse most (blue and
// purple; red, green and yellow) get the most different ones (round against pointed, a heart
// against corners). All are filled and bold so that they read on the smallest cells, the pieces
// waiting in their slots (a third of a board cell across on a phone).
//
// `c` is the centre of the symbol and `r` its nominal radius; the shapes are sized so that they
// look equally big rather than measure equally big.
Sdf SymbolShape(int colour, V2 c, float r) {
    switch (colour) {
        case 0:  // Blue: circle
            return Circle(c, r * 0.80f);
        case 1: {                       // Green: triangle, point up
            const float k = r * 0.10f;  // corner rounding
            const Sdf t = Triangle({c.x, c.y - r * 1.02f + k}, {c.x + r * 1.00f - k, c.y + r * 0.74f - k * 0.5f},
                                   {c.x - r * 1.00f + k, c.y + r * 0.74f - k * 0.5f});
            return Offset(t, k);
        }
        case 2: {  // Purple: diamond, taller than wide
            const float k = r * 0.08f;
            return Offset(Polygon({{c.x, c.y - r * 1.02f + k},
                                   {c.x + r * 0.84f - k, c.y},
                                   {c.x, c.y + r * 1.02f - k},
                                   {c.x - r * 0.84f + k, c.y}}),
                          k);
        }
        case 3: {  // Red: heart
            const float lr = r * 0.47f;
            const V2 a{c.x - r * 0.44f, c.y - r * 0.30f}, b{c.x + r * 0.44f, c.y - r * 0.30f};
            const Sdf lobes = Union(Circle(a, lr), Circle(b, lr));
            // The point: tangent lines from the lobes down to the tip.
            const Sdf tip =
                Polygon({{c.x - r * 0.86f, c.y - r * 0.12f}, {c.x + r * 0.86f, c.y - r * 0.12f}, {c.x, c.y + r * 0.92f}});
            return SmoothUnion(lobes, Offset(tip, -r * 0.02f), r * 0.12f);
        }
        default:  // Yellow: five-point star, point up
            return Star(c, r * 1.08f, r * 0.50f, 5, -90);
    }
}

// The symbol as it sits on a cell or a marker: a white face with a dark rim in the colour's own
// deep shade and a small drop shadow, so it reads on the light top and the darker bottom of the
// face alike and on the yellow cell too.
void DrawSymbol(Canvas& c, int colour, V2 at, float r, float rim) {
    const Swatch& sw = CellSwatches()[static_cast<size_t>(colour)];
    const Sdf shape = SymbolShape(colour, at, r);
    c.Shadow(Offset(shape, rim), {0, rim * 0.7f}, rim * 0.6f, WithAlpha(kInk, 0.35f));
    c.Fill(Offset(shape, rim), WithAlpha(sw.deep, 0.95f));
    c.Fill(shape, Vertical(at.y - r, at.y + r, kWhite, Mix(kWhite, sw.light, 0.35f)));
}

// Where the symbol sits on a 148 px cell: the middle of the face (above the side lip).
constexpr V2 kSymbolAt{74, 68};
constexpr float kSymbolR = 30;

void DrawSymbolCell(Canvas& c, int colour) {
    DrawCell(c, CellSwatches()[static_cast<size_t>(colour)]);
    DrawSymbol(c, colour, kSymbolAt, kSymbolR, 3.5f);
}

const Swatch& RainbowSwatch() {
    static const Swatch sw = SwatchOf(0xFFFFFF, 0xF6D9FF, 0xB04ADB, 0x5E1F8F);
    return sw;
}

// Diagonal rainbow bands, lighter at the top like the plain cells' gradient.
Paint RainbowFace(float phase, float s = 1) {
    return [phase, s](V2 p) {
        const float t = (p.x * 0.75f + p.y * 0.55f) / (static_cast<float>(kCell) * s) * 0.85f + phase;
        const Rgba col = RainbowAt(t);
        const float v = Clamp01((p.y - kCellY0 * s) / ((kCellY1 - kCellY0) * s));
        return Mix(Lighten(col, 0.38f), Darken(col, 0.10f), v);
    };
}

void Twinkles(Canvas& c, float s) {
    c.Fill(Star({108 * s, 40 * s}, 11 * s, 2.6f * s, 4, -90), WithAlpha(kWhite, 0.95f));
    c.Fill(Star({108 * s, 40 * s}, 11 * s, 2.6f * s, 4, -90), WithAlpha(kWhite, 0.5f), FillOpts{4, 3.0f * s});
    c.Fill(Star({44 * s, 104 * s}, 7 * s, 1.8f * s, 4, -90), WithAlpha(kWhite, 0.85f));
}

void DrawRainbowCell(Canvas& c, float phase, float s = 1) {
    CandyOpts o = CellOpts(s);
    o.facePaint = RainbowFace(phase, s);
    Candy(c, CellShape(s), kCellY0 * s, kCellY1 * s, RainbowSwatch(), o);
    CandySparkle(c, {33 * s, 27 * s}, 7.5f * s);
    Twinkles(c, s);
}

// The colours of a rainbow cell for its animation: side, face and outline, without the gloss and
// twinkles, which the overlay cell_rainbow_mask lays over them (so the colours move under a still
// shine).
void DrawRainbowColours(Canvas& c, float phase) {
    CandyOpts o = CellOpts();
    o.facePaint = RainbowFace(phase);
    o.drawGloss = false;
    Candy(c, CellShape(), kCellY0, kCellY1, RainbowSwatch(), o);
}

void DrawRainbowMask(Canvas& c) {
    CandyOpts o = CellOpts();
    o.drawBase = false;
    Candy(c, CellShape(), kCellY0, kCellY1, RainbowSwatch(), o);
    CandySparkle(c, {33, 27}, 7.5f);
    Twinkles(c, 1);
}

void DrawCellShape(Canvas& c) {
    c.Fill(Intersect(Translate(CellShape(), {0, -CellOpts().lip}), Offset(CellShape(), -1.5f)), kWhite);
}

// Landing ghost: a translucent white cell with a bright rim, tinted by the game with the cell's
// colour (or drawn over a faded cell sprite).
void DrawGhost(Canvas& c) {
    const Sdf face = CellShape();
    c.Fill(face, Vertical(kCellY0, kCellY1, WithAlpha(kWhite, 0.42f), WithAlpha(kWhite, 0.28f)));
    Canvas rim(c.W(), c.H());
    rim.Fill(face, kWhite);
    FillOpts atop;
    atop.blend = Blend::Erase;
    atop.soft = 7;
    rim.Fill(Offset(face, -6), kWhite, atop);
    c.Draw(rim, 0, 0, 0.55f);
    c.Fill(Shell(Offset(face, -3.5f), 3.0f), WithAlpha(kWhite, 0.95f));
}

// A small round gem in a white setting, drawn over a cell to show its second colour.
void DrawMarker(Canvas& c, const Swatch& sw) {
    const V2 m{30, 29};
    c.Shadow(Circle(m, 25), {0, 2.5f}, 2.2f, WithAlpha(kInk, 0.5f));
    c.Fill(Circle(m, 25), Vertical(4, 54, kWhite, Hex(0xD5DFF0)));
    const Sdf gem = Circle(m, 19.5f);
    c.Fill(gem, Radial({m.x - 6, m.y - 8}, 27, {{0.0f, sw.light}, {0.45f, sw.base}, {1.0f, sw.dark}}));
    // Facets: an octagonal table and alternating light and dark bevel triangles.
    std::vector<V2> table;
    table.reserve(8);
    for (int i = 0; i < 8; ++i) table.push_back(Polar(m, 10.5f, 22.5f + 45.0f * static_cast<float>(i)));
    FillOpts atop;
    atop.blend = Blend::Atop;
    Canvas gemOnly(c.W(), c.H());
    gemOnly.Fill(gem, Radial({m.x - 6, m.y - 8}, 27, {{0.0f, sw.light}, {0.45f, sw.base}, {1.0f, sw.dark}}));
    for (int i = 0; i < 8; ++i) {
        const V2 a = table[static_cast<size_t>(i)], b = table[static_cast<size_t>((i + 1) % 8)];
        const V2 ra = Polar(m, 30, 22.5f + 45.0f * static_cast<float>(i));
        const V2 rb = Polar(m, 30, 22.5f + 45.0f * static_cast<float>(i + 1));
        const bool lit = (i == 4 || i == 5 || i == 6);
        const Rgba col = lit ? WithAlpha(kWhite, 0.34f) : (i <= 2 ? WithAlpha(sw.deep, 0.30f) : WithAlpha(kWhite, 0.10f));
        gemOnly.Fill(Polygon({a, ra, rb, b}), col, atop);
    }
    gemOnly.Fill(Polygon(table), WithAlpha(Lighten(sw.base, 0.30f), 0.6f), atop);
    c.Draw(gemOnly, 0, 0);
    c.Fill(Shell(gem, 0.9f), WithAlpha(sw.deep, 0.7f));
    CandySparkle(c, {m.x - 7, m.y - 8}, 3.6f);
    c.Fill(Shell(Circle(m, 25), 0.8f), WithAlpha(kInk, 0.35f));
}

// The marker of a second colour with that colour's symbol on its gem.
void DrawSymbolMarker(Canvas& c, int colour) {
    DrawMarker(c, CellSwatches()[static_cast<size_t>(colour)]);
    DrawSymbol(c, colour, {30, 29.5f}, 13, 2.2f);
}

// Horizontally tileable diagonal rainbow bands.
void DrawRainbowScroll(Canvas& c) {
    const float w = static_cast<float>(c.W());
    c.Fill([](V2) { return -1e3f; }, [w](V2 p) { return RainbowAt((p.x + p.y * 0.5f) / w); }, FillOpts{1});
}

// ---- board ----------------------------------------------------------------------------------
constexpr int kBoardMargin = 24;
constexpr int kBoardW = 9 * kCell + 2 * kBoardMargin;   // 1380
constexpr int kBoardH = 10 * kCell + 2 * kBoardMargin;  // 1528

void DrawBoard(Canvas& c) {
    const float W = kBoardW, H = kBoardH, m = kBoardMargin;
    const Sdf outer = BoxRect(3, 3, W - 3, H - 7, 46);
    c.Shadow(outer, {0, 4}, 3.0f, WithAlpha(kInk, 0.35f));
    c.Fill(outer, Vertical(0, H, Hex(0xF4FAFF), Hex(0xC4D4FF)));
    c.Fill(Shell(outer, 1.2f), WithAlpha(Hex(0x3D4F9E), 0.9f));
    const Sdf inner = BoxRect(m - 8, m - 8, W - m + 8, H - m + 8, 36);
    Canvas well(c.W(), c.H());
    well.Fill(inner, Vertical(0, H, Hex(0x2C3D96, 0.94f), Hex(0x222C78, 0.96f)));
    FillOpts inShadow;
    inShadow.soft = 7;
    inShadow.blend = Blend::Atop;
    well.Fill(Subtract(BoxRect(-200, -200, W + 200, H + 200), Translate(inner, {0, 9})), WithAlpha(Hex(0x0B1140), 0.75f),
              inShadow);
    // Subtle slots, one per cell.
    const Sdf slots = [=](V2 p) {
        const float lx = p.x - m, ly = p.y - m;
        const int cx = std::clamp(static_cast<int>(std::floor(lx / kCell)), 0, 8);
        const int cy = std::clamp(static_cast<int>(std::floor(ly / kCell)), 0, 9);
        const V2 cc{m + static_cast<float>(cx * kCell) + kCell * 0.5f, m + static_cast<float>(cy * kCell) + kCell * 0.5f};
        const float qx = std::fabs(p.x - cc.x) - 64 + 24, qy = std::fabs(p.y - cc.y) - 64 + 24;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - 24;
    };
    well.Fill(slots, Vertical(0, H, Hex(0x5A73D6, 0.30f), Hex(0x4A5FC4, 0.24f)));
    well.Fill(Intersect(Shell(Offset(slots, -1.0f), 1.0f), slots), WithAlpha(Hex(0x8FA6FF), 0.22f));
    c.Draw(well, 0, 0);
    c.Fill(Shell(inner, 1.5f), WithAlpha(Hex(0x18205E), 0.8f));
    // Light catching the top of the frame.
    c.Fill(Intersect(Shell(Offset(outer, -3.0f), 1.6f), [](V2 p) { return p.y - 40.0f; }), WithAlpha(kWhite, 0.9f),
           FillOpts{4, 0.6f});
}

// The board is the same from one cell pitch to the next except near its left and right edges,
// so it is kept packed: its left 98 px, one pitch (the middle of the first cell to the middle of
// the second) and its right 98 px. Drawn tiled (the middle repeated 8 times) it is the whole
// board again, texel for texel, in a quarter of the memory.
constexpr int kBoardEdge = kBoardMargin + kCell / 2;   // 98
constexpr int kBoardPackedW = 2 * kBoardEdge + kCell;  // 344

void DrawBoardPacked(Canvas& c) {
    Canvas full(kBoardW, kBoardH);
    DrawBoard(full);
    for (int y = 0; y < kBoardH; ++y) {
        for (int x = 0; x < kBoardPackedW; ++x) {
            const int from = x < kBoardEdge + kCell ? x : kBoardW - (kBoardPackedW - x);
            const float* s = full.At(from, y);
            float* d = c.At(x, y);
            for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
    }
}

// A soft glow the size of the board frame, for the board's flash when a game restarts and for the
// revival: white, drawn additively or tinted over the frame.
void DrawBoardGlow(Canvas& c) {
    const float W = kBoardW, H = kBoardH;
    const Sdf outer = BoxRect(3, 3, W - 3, H - 7, 46);
    c.Fill(Shell(outer, 6), WithAlpha(kWhite, 0.9f), FillOpts{4, 6});
    c.Fill(Shell(outer, 2), WithAlpha(kWhite, 1.0f), FillOpts{4, 1.5f});
    c.Fill(outer, [=](V2 p) {
        const float d = -outer(p);
        return WithAlpha(kWhite, 0.25f * std::exp(-d / 40.0f));
    });
}

// The warning over the board's two bottom rows when the stack comes near them: white (tinted red
// by the game), strongest along the bottom edge and fading out upward over a third row.
void DrawDangerGlow(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf box = BoxRect(3, -60, W - 3, H - 3, 44);
    c.Fill(box, [=](V2 p) {
        const float fromBottom = (H - 3 - p.y) / (H - 3);
        const float a = 0.62f * std::pow(std::clamp(1 - fromBottom, 0.0f, 1.0f), 1.6f);
        return WithAlpha(kWhite, a);
    });
    // A soft bright rim along the bottom and up the sides, strongest at the bottom.
    c.Fill(
        Shell(Offset(box, -3), 4),
        [=](V2 p) {
            const float fromBottom = (H - 3 - p.y) / (H - 3);
            return WithAlpha(kWhite, 0.75f * std::clamp(1 - fromBottom * 1.4f, 0.0f, 1.0f));
        },
        FillOpts{4, 4});
}

void DrawPreview(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf col = BoxRect(4, 2, W - 4, H - 2, 30);
    c.Fill(col, Vertical(0, H, WithAlpha(kWhite, 0.22f), WithAlpha(kWhite, 0.12f)));
    // Brighter edges along the sides.
    c.Fill(Intersect(col, Offset(col, 0)), [=](V2 p) {
        const float d = std::min(p.x - 4, W - 4 - p.x);
        return WithAlpha(kWhite, 0.28f * std::exp(-d / 9.0f));
    });
    c.Fill(Shell(Offset(col, -1.5f), 1.5f), WithAlpha(kWhite, 0.55f));
}

void DrawOfferSlot(Canvas& c, bool glow) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf box = BoxRect(14, 14, W - 14, H - 14, 46);
    if (glow) {
        c.Fill(Shell(box, 4), WithAlpha(Hex(0xFFE45C), 0.85f), FillOpts{4, 6});
    }
    Canvas l(c.W(), c.H());
    l.Fill(box, Vertical(0, H, Hex(0xFFFFFF, 0.20f), Hex(0xFFFFFF, 0.12f)));
    FillOpts inShadow;
    inShadow.soft = 6;
    inShadow.blend = Blend::Atop;
    l.Fill(Subtract(BoxRect(-100, -100, W + 100, H + 100), Translate(box, {0, 6})), WithAlpha(Hex(0x1B2470), 0.22f), inShadow);
    c.Draw(l, 0, 0);
    c.Fill(Shell(Offset(box, -1.0f), 1.4f), WithAlpha(kWhite, glow ? 0.95f : 0.45f));
}

void DrawOfferTray(Canvas& c) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    const Sdf box = BoxRect(20, 16, W - 20, H - 24, 56);
    c.Shadow(box, {0, 6}, 8, WithAlpha(kInk, 0.18f));
    c.Fill(box, Vertical(0, H, Hex(0x3A4DB0, 0.42f), Hex(0x2A3690, 0.5f)));
    c.Fill(Shell(Offset(box, -1.0f), 1.5f), WithAlpha(kWhite, 0.35f));
}

// Soft gradient with floating translucent blocks and bokeh.
void DrawGameBackground(Canvas& c, uint64_t seed, bool rays, bool dither = false) {
    const float W = static_cast<float>(c.W()), H = static_cast<float>(c.H());
    c.Fill([](V2) { return -1e3f; },
           Linear({0, 0}, {W * 0.25f, H}, {{0.0f, Hex(0x5CC8FF)}, {0.45f, Hex(0x7A9DFF)}, {1.0f, Hex(0xB48BFF)}}), FillOpts{1});
    if (rays) {
        const V2 o{W * 0.5f, -H * 0.08f};
        c.Fill([](V2) { return -1e3f; },
               [=](V2 p) {
                   const V2 d = p - o;
                   const float ang = std::atan2(d.y, d.x);
                   const float band = 0.5f + 0.5f * std::cos(ang * 18.0f);
                   const float fall = std::exp(-Len(d) / (H * 0.55f));
                   return WithAlpha(kWhite, 0.07f * SmoothStep(0.55f, 0.9f, band) * fall);
               },
               FillOpts{1});
    }
    c.Fill(Circle({W * 0.5f, -H * 0.05f}, W * 0.9f),
           Radial({W * 0.5f, -H * 0.05f}, W * 0.9f, {{0, WithAlpha(kWhite, 0.30f)}, {1, WithAlpha(kWhite, 0.0f)}}), FillOpts{1});
    Rng rng(seed);
    for (int i = 0; i < 34; ++i) {
        const V2 p{rng.Uniform(0, W), rng.Uniform(0, H)};
        const float r = rng.Uniform(W * 0.015f, W * 0.09f);
        const float a = rng.Uniform(0.04f, 0.11f);
        c.Fill(Circle(p, r), WithAlpha(kWhite, a), FillOpts{2, r * 0.18f});
    }
    for (int i = 0; i < 16; ++i) {
        const V2 p{rng.Uniform(0, W), rng.Uniform(0, H)};
        const float s = rng.Uniform(W * 0.035f, W * 0.075f);
        const float rot = rng.Uniform(-35, 35);
        const Sdf blk = Rotate(Box(p, {s, s}, s * 0.3f), p, rot);
        c.Fill(blk, WithAlpha(kWhite, rng.Uniform(0.05f, 0.09f)), FillOpts{3});
        c.Fill(Shell(blk, W * 0.002f), WithAlpha(kWhite, 0.10f), FillOpts{3});
    }
    // Slight vignette towards the bottom corners.
    c.Fill([](V2) { return -1e3f; },
           [=](V2 p) {
               const float dx = (p.x - W * 0.5f) / W, dy = (p.y - H * 0.45f) / H;
               return WithAlpha(Hex(0x2A1C6E), 0.22f * SmoothStep(0.18f, 0.5f, dx * dx * 1.4f + dy * dy * 1.8f));
           },
           FillOpts{1});
    if (dither) c.Dither();
}

}  // namespace

void AddBoardSprites(std::vector<SpriteDef>& out) {
    const auto& sw = CellSwatches();
    const auto& names = CellColourNames();
    for (size_t i = 0; i < 5; ++i) {
        out.push_back({std::string("cell_") + names[i],
                       kCell,
                       kCell,
                       true,
                       0.5f,
                       0.5f,
                       {},
                       "cells",
                       "board cell, colour index " + std::to_string(i) +
                           "; the image is one cell pitch (0.74 units), the gap between cells is built in",
                       [s = sw[i]](Canvas& c) { DrawCell(c, s); }});
    }
    out.push_back({"cell_rainbow",
                   kCell,
                   kCell,
                   true,
                   0.5f,
                   0.5f,
                   {},
                   "cells",
                   "rainbow cell, colour index 5 (still picture; see cell_rainbow_0..7 for the animated look)",
                   [](Canvas& c) { DrawRainbowCell(c, 0.0f); }});
    for (int f = 0; f < 8; ++f) {
        out.push_back({"cell_rainbow_" + std::to_string(f),
                       kCell,
                       kCell,
                       true,
                       0.5f,
                       0.5f,
                       {},
                       "cells",
                       "rainbow cell animation frame " + std::to_string(f) +
                           " of 8, the colours only (cell_rainbow_mask lays the gloss and twinkles over them): the "
                           "colours scroll by 1/8 of a cycle per frame; loop 0..7",
                       [f](Canvas& c) { DrawRainbowColours(c, static_cast<float>(f) / 8.0f); }});
    }
    out.push_back({"cell_rainbow_mask",
                   kCell,
                   kCell,
                   true,
                   0.5f,
                   0.5f,
                   {},
                   "cells",
                   "overlay of rainbow cells: gloss and twinkles only, drawn over the scrolling colours",
                   DrawRainbowMask});
    out.push_back({"cell_shape",
                   kCell,
                   kCell,
                   true,
                   0.5f,
                   0.5f,
                   {},
                   "cells",
                   "white silhouette of a cell face, to clip the rainbow scroll strip",
                   DrawCellShape});
    out.push_back({"rainbow_scroll",
                   512,
                   128,
                   true,
                   0.5f,
                   0.5f,
                   {},
                   "cells",
                   "horizontally tileable rainbow strip (one hue cycle across its width) for the scrolling rainbow material",
                   DrawRainbowScroll});
    for (size_t i = 0; i < 5; ++i) {
        out.push_back(
            {std::string("marker_") + names[i],
             60,
             60,
             true,
             0.5f,
             0.5f,
             {},
             "cells",
             "second-colour marker, colour index " + std::to_string(i) + ", drawn centred on a cell (about 40% of the cell)",
             [s = sw[i]](Canvas& c) { DrawMarker(c, s); }});
    }
    for (size_t i = 0; i < 5; ++i) {
        out.push_back({std::string("cell_") + names[i] + "_symbol",
                       kCell,
                       kCell,
                       true,
                       0.5f,
                       0.5f,
                       {},
                       "cells",
                       "board cell, colour index " + std::to_string(i) +
                           ", with its colour's symbol (circle, triangle, diamond, heart, star for blue, green, purple, red, "
                           "yellow); used while symbols are switched on",
                       [i](Canvas& c) { DrawSymbolCell(c, static_cast<int>(i)); }});
    }
    for (size_t i = 0; i < 5; ++i) {
        out.push_back({std::string("marker_") + names[i] + "_symbol",
                       60,
                       60,
                       true,
                       0.5f,
                       0.5f,
                       {},
                       "cells",
                       "second-colour marker, colour index " + std::to_string(i) +
                           ", with its colour's symbol on the gem; used while symbols are switched on",
                       [i](Canvas& c) { DrawSymbolMarker(c, static_cast<int>(i)); }});
    }
    out.push_back({"cell_ghost",
                   kCell,
                   kCell,
                   true,
                   0.5f,
                   0.5f,
                   {},
                   "cells",
                   "landing ghost cell: white, translucent with a bright rim; tint it with the piece colour",
                   DrawGhost});
    out.push_back({"board_frame",
                   kBoardPackedW,
                   kBoardH,
                   true,
                   0.5f,
                   0.5f,
                   {kBoardEdge, 0, kBoardEdge, 0},
                   "board",
                   "board background, packed: drawn tiled at 1380 x 1528 px (6.9 x 7.64 units; the borders keep their size, the "
                   "middle 148 px, one cell pitch, repeat 8 times) it is 9 x 10 cell slots of 148 px with a 24 px frame; the "
                   "pivot is the centre of the grid",
                   DrawBoardPacked});
    out.push_back(
        {"board_glow",
         kBoardW,
         kBoardH,
         true,
         0.5f,
         0.5f,
         {},
         "board",
         "white glow over the board frame (the board's size, 1380 x 1528, and pivot), for its flash on restart and revival",
         DrawBoardGlow});
    out.push_back({"danger_glow",
                   240,
                   3 * kCell,
                   true,
                   0.5f,
                   0.5f,
                   {100, 0, 100, 0},
                   "board",
                   "warning glow over the bottom rows while the stack is near them: white (tint it), three rows high, "
                   "fading out upward; 9-slice to the board's width (the middle columns are alike)",
                   DrawDangerGlow});
    out.push_back(
        {"preview_column",
         kCell,
         10 * kCell,
         true,
         0.5f,
         0.5f,
         {34, 40, 34, 40},
         "board",
         "landing preview: translucent column highlight, one pitch wide and ten rows high; 9-slice to stretch its width",
         DrawPreview});
    out.push_back({"offer_slot",
                   400,
                   340,
                   false,
                   0.5f,
                   0.5f,
                   {60, 60, 60, 60},
                   "board",
                   "background of one offer slot (use three)",
                   [](Canvas& c) { DrawOfferSlot(c, false); }});
    out.push_back({"offer_slot_glow",
                   400,
                   340,
                   false,
                   0.5f,
                   0.5f,
                   {60, 60, 60, 60},
                   "board",
                   "highlighted offer slot (the piece that turns into a rainbow piece, tutorial)",
                   [](Canvas& c) { DrawOfferSlot(c, true); }});
    out.push_back({"offer_tray",
                   1440,
                   420,
                   false,
                   0.5f,
                   0.5f,
                   {80, 80, 80, 80},
                   "board",
                   "translucent band behind the three offer slots",
                   DrawOfferTray});
    out.push_back({"game_bg",
                   360,
                   640,
                   false,
                   0.5f,
                   0.5f,
                   {},
                   "board",
                   "game screen background, a soft picture at half a px per design px (720 x 1280 design px): draw it at four "
                   "times its size; scale to cover taller screens",
                   [](Canvas& c) { DrawGameBackground(c, 7, false); }});
    out.back().density = 0.5f;
}

// Shared with the launch pictures.
void DrawLaunchBackground(Canvas& c) { DrawGameBackground(c, 21, true); }
void DrawCellScaled(Canvas& c, int colour, float s) {
    if (colour >= 0 && colour < 5)
        DrawCell(c, CellSwatches()[static_cast<size_t>(colour)], s);
    else
        DrawRainbowCell(c, 0.0f, s);
}
void DrawMarkerAt(Canvas& c, int colour) { DrawMarker(c, CellSwatches()[static_cast<size_t>(colour)]); }

}  // namespace art

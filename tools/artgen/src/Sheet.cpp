/*
 * Builds review pictures from sprites that are already drawn: a mock-up of the game screen, a
 * sheet of labelled tiles, and a plain row layout at a chosen scale. The caller passes pairs of a
 * sprite definition and its finished canvas; the helpers look sprites up by name and read the
 * borders from the definition. ContactSheet draws the result of MockScreen beside its tiles, while
 * Inspect works alone. In the mock-up later calls paint over earlier ones, so the order of calls
 * is the stacking order. A name that isn't in the list is skipped, so a partial set of sprites
 * still gives a picture.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Text.h"

namespace art {
namespace {

using Drawn = std::vector<std::pair<const SpriteDef*, Canvas>>;

// Linear search; the first match wins. The pointer refers to the canvas inside `drawn`, so it
// holds only while that vector is alive and unchanged. Callers must check for null.
const Canvas* Find(const Drawn& drawn, const std::string& name) {
    for (const auto& [d, c] : drawn)
        if (d->name == name) return &c;
    return nullptr;
}

void Label(Canvas& c, float x, float y, const std::string& text, int size, Rgba col, bool centred) {
    // The text is rendered to a mask first because centring needs its width. Only x is centred: y
    // places the top of the mask in both cases.
    const Canvas m = TextMask(RegularFont(), size, text, 0, 0);
    const int dx = static_cast<int>(centred ? x - static_cast<float>(m.W()) * 0.5f : x);
    c.FillMask(m, dx, static_cast<int>(y), Solid(col));
}

// Draws a sprite at half its texture size (texture px are 2 per design px) centred on (x, y).
void Put(Canvas& dst, const Drawn& drawn, const std::string& name, float x, float y, float scale = 1.0f, float opacity = 1.0f) {
    const Canvas* c = Find(drawn, name);
    if (!c) return;
    // A 148 px cell becomes 74 design px at scale 1, which is the pitch MockScreen uses for the
    // grid.
    const float w = static_cast<float>(c->W()) * 0.5f * scale, h = static_cast<float>(c->H()) * 0.5f * scale;
    dst.DrawScaled(*c, x - w * 0.5f, y - h * 0.5f, w, h, opacity);
}

void PutSized(Canvas& dst, const Drawn& drawn, const std::string& name, float x, float y, float w, float h) {
    const Canvas* c = Find(drawn, name);
    if (!c) return;
    dst.DrawScaled(*c, x - w * 0.5f, y - h * 0.5f, w, h);
}

// 9-slice drawing for the mock-up, in design px (borders halved).
void PutSliced(Canvas& dst, const Drawn& drawn, const std::string& name, float x, float y, float w, float h) {
    const Canvas* c = Find(drawn, name);
    const SpriteDef* def = nullptr;
    for (const auto& [d, cv] : drawn)
        if (d->name == name) def = d;
    if (!c || !def) return;
    const int L = def->border[0], T = def->border[1], R = def->border[2], B = def->border[3];
    // Cut positions in texture px; the matching cuts in design px follow. For offer_slot (400 px
    // wide, borders 60) drawn 205 wide at x = 125, the source cuts are 0, 60, 340, 400 and the
    // target cuts 22.5, 52.5, 197.5, 227.5: the corners keep their size and the middle takes the
    // stretch.
    const int sx[4] = {0, L, c->W() - R, c->W()};
    const int sy[4] = {0, T, c->H() - B, c->H()};
    const float dxs[4] = {x - w * 0.5f, x - w * 0.5f + static_cast<float>(L) * 0.5f, x + w * 0.5f - static_cast<float>(R) * 0.5f,
                          x + w * 0.5f};
    const float dys[4] = {y - h * 0.5f, y - h * 0.5f + static_cast<float>(T) * 0.5f, y + h * 0.5f - static_cast<float>(B) * 0.5f,
                          y + h * 0.5f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const int sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            // A border of 0 gives an empty slice, which has nothing to draw.
            if (sw <= 0 || sh <= 0) continue;
            Canvas piece(sw, sh);
            // The negative offset moves the slice's top left corner to the origin of its own
            // canvas, so the scaling below works on this slice alone.
            piece.Draw(*c, -sx[i], -sy[j]);
            dst.DrawScaled(piece, dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]);
        }
    }
}

// A packed sprite drawn tiled across, in design px (its middle repeats between the kept left and
// right borders, the last repeat cut); w is the whole width.
void PutTiledAcross(Canvas& dst, const Drawn& drawn, const std::string& name, float x, float y, float w) {
    const Canvas* c = Find(drawn, name);
    const SpriteDef* def = nullptr;
    for (const auto& [d, cv] : drawn)
        if (d->name == name) def = d;
    if (!c || !def) return;
    // The borders must leave a middle wider than 0, since the loop below advances by M / 2. Top
    // and bottom borders play no part: the height stays at half the texture's.
    const int L = def->border[0], R = def->border[2], M = c->W() - L - R;
    const float h = static_cast<float>(c->H()) * 0.5f, x0 = x - w * 0.5f, y0 = y - h * 0.5f;
    // Draws sw texture columns starting at sx, with their left edge at dx in design px.
    auto piece = [&](int sx, int sw, float dx) {
        Canvas p(sw, c->H());
        p.Draw(*c, -sx, 0);
        dst.DrawScaled(p, dx, y0, static_cast<float>(sw) * 0.5f, h);
    };
    piece(0, L, x0);
    // Left edge of the right border, where the repeats must end. For board_frame (344 px, borders
    // 98) at w = 690 around x = 360, the repeats run from 64 to 656 in steps of 74, which is
    // exactly 8. The 0.01 tolerance in the loop stops rounding from adding an empty ninth.
    const float right = x0 + w - static_cast<float>(R) * 0.5f;
    // The float steps the committed art was drawn with (an integer count would round differently).
    for (float dx = x0 + static_cast<float>(L) * 0.5f; dx < right - 0.01f;  // NOLINT(clang-analyzer-security.FloatLoopCounter)
         dx += static_cast<float>(M) * 0.5f)
        piece(L, std::min(M, static_cast<int>(std::lround((right - dx) * 2))), dx);
    piece(c->W() - R, R, right);
}

}  // namespace

// A 720 x 1280 picture of the game screen, drawn with the sprites as the game would place them.
Canvas MockScreen(const Drawn& drawn) {
    Canvas s(720, 1280);
    // Sized explicitly because game_bg is only 360 x 640 px; Put would halve it to 180 x 320.
    PutSized(s, drawn, "game_bg", 360, 640, 720, 1280);
    const float boardY = 603;  // centre of the grid in design px
    PutTiledAcross(s, drawn, "board_frame", 360, boardY, 690);
    static const char* kCol[6] = {"cell_blue", "cell_green", "cell_purple", "cell_red", "cell_yellow", "cell_rainbow"};
    static const char* kMark[5] = {"marker_blue", "marker_green", "marker_purple", "marker_red", "marker_yellow"};
    // A board in play: rows hanging from the top, a few two-colour cells and one rainbow cell.
    const int rows[9] = {5, 4, 6, 3, 4, 5, 3, 4, 2};
    const int pattern[10][9] = {{0, 0, 3, 1, 1, 4, 2, 2, 0},
                                {3, 1, 3, 4, 1, 4, 4, 2, 0},
                                {3, 1, 2, 4, 0, 0, 3, 3, 1},
                                {2, 2, 0, 1, 5, 3, 1, 4, 4},
                                {4, 0, 0, 1, 1, 3, 1, 1, 4},
                                {0, 1, 4, 2, 2, 0, 3, 3, 0},
                                {0},
                                {0},
                                {0},
                                {0}};
    for (int col = 0; col < 9; ++col) {
        for (int r = 0; r < rows[col]; ++r) {
            // The offsets lead to the centre of the first cell: 296 is 4 pitches of 74 and 333 is
            // 4.5, for a grid 9 wide and 10 high. Column centres run from 64 to 656 and the top
            // row sits at y = 270.
            const float x = 360 - 296 + 74.0f * static_cast<float>(col);
            const float y = boardY - 333 + 74.0f * static_cast<float>(r);
            Put(s, drawn, kCol[pattern[r][col]], x, y);
            // Adding 2 modulo 5 keeps the index inside kMark and always differs from the cell's
            // own colour: yellow (4) gets a green marker (1).
            if ((r == 1 && col == 3) || (r == 2 && col == 7) || (r == 0 && col == 5))
                Put(s, drawn, kMark[(pattern[r][col] + 2) % 5], x, y);
        }
    }
    // Landing preview in column 5 with the ghost of the held piece.
    {
        const float x = 360 - 296 + 74.0f * 4;
        Put(s, drawn, "preview_column", x, boardY);
        for (int k = 0; k < 2; ++k) Put(s, drawn, "cell_green", x, boardY - 333 + 74.0f * static_cast<float>(5 + k), 1.0f, 0.45f);
    }
    // Offer tray with three slots and small pieces.
    Put(s, drawn, "offer_tray", 360, 1100);
    const float slotX[3] = {125, 360, 595};
    for (int i = 0; i < 3; ++i) PutSliced(s, drawn, i == 1 ? "offer_slot_glow" : "offer_slot", slotX[i], 1100, 205, 170);
    // The small pieces use half the board pitch, 37. At scale 0.47 a cell is about 34.8 wide, so
    // neighbours keep a narrow gap.
    const float sm = 74 * 0.5f, cs = 0.47f;
    Put(s, drawn, "cell_red", slotX[0] - sm * 0.5f, 1100 - sm * 0.5f, cs);
    Put(s, drawn, "cell_red", slotX[0] + sm * 0.5f, 1100 - sm * 0.5f, cs);
    Put(s, drawn, "cell_blue", slotX[0] - sm * 0.5f, 1100 + sm * 0.5f, cs);
    for (int k = -1; k <= 1; ++k) Put(s, drawn, "cell_rainbow", slotX[1] + sm * static_cast<float>(k), 1100, cs);
    Put(s, drawn, "cell_yellow", slotX[2], 1100 - sm, cs);
    Put(s, drawn, "cell_yellow", slotX[2], 1100, cs);
    Put(s, drawn, "cell_purple", slotX[2], 1100 + sm, cs);
    // Top bar: settings, score, best score, rainbow bar and the refresh button.
    Put(s, drawn, "btn_round_blue", 60, 70, 0.6f);
    Put(s, drawn, "icon_settings", 60, 68, 0.5f);
    PutSliced(s, drawn, "pill", 360, 62, 240, 64);
    {
        WordArtOpts o;
        o.size = 40;
        o.outlineWidth = 5;
        o.top = kWhite;
        o.bottom = Hex(0xFFF1B8);
        o.outline = Hex(0x1B2A6E);
        WordArt(s, 360, 60, "12 480", o);
    }
    Put(s, drawn, "icon_crown", 290, 128, 0.36f);
    Label(s, 312, 116, "24 960", 22, kWhite, false);
    Put(s, drawn, "btn_round_orange", 660, 70, 0.6f);
    Put(s, drawn, "icon_refresh", 660, 68, 0.5f);
    Put(s, drawn, "badge", 690, 42, 0.8f);
    Label(s, 690, 30, "2", 18, kWhite, true);
    Put(s, drawn, "progress_bg", 360, 178, 0.75f);
    {
        const Canvas* fill = Find(drawn, "progress_fill");
        if (fill) {
            // Keeps the left 70% of the fill. It bypasses Put, which would centre the shortened
            // bar; instead the left edge is worked out from the full width. 0.375 is the half
            // texture size times the 0.75 scale of progress_bg, and 0.1875 is half of that.
            Canvas part(fill->W() * 7 / 10, fill->H());
            part.Draw(*fill, 0, 0);
            s.DrawScaled(part, 360 - static_cast<float>(fill->W()) * 0.1875f, 178 - static_cast<float>(fill->H()) * 0.1875f,
                         static_cast<float>(part.W()) * 0.375f, static_cast<float>(part.H()) * 0.375f);
        }
    }
    Put(s, drawn, "icon_rainbow", 122, 176, 0.5f);
    Put(s, drawn, "word_great", 360, 420, 0.8f);
    Put(s, drawn, "icon_hand", 410, 1150, 0.6f);
    return s;
}

Canvas ContactSheet(const Drawn& drawn, const std::vector<SpriteDef>& defs) {
    (void)defs;
    const int tile = 200, label = 30, cols = 8, gap = 10;
    const int left = 20 + 720 + 30;
    // Rounds up, so 33 sprites take 5 rows of 8.
    const int rowsNeeded = static_cast<int>((drawn.size() + cols - 1) / cols);
    const int width = left + cols * (tile + gap) + 10;
    // The taller of the mock-up column and the tile grid decides: 5 rows need 1290, so the
    // mock-up's 1360 wins, while 6 rows need 1530.
    const int height = std::max(20 + 1280 + 60, 70 + rowsNeeded * (tile + label + gap) + 20);
    Canvas sheet(width, height);
    sheet.Clear(Hex(0x232842));
    Label(sheet, 20, 18, "Tumblestack art sheet: game screen mock-up (720 x 1280 design px)", 22, Hex(0xDDE3FF), false);
    Label(sheet, static_cast<float>(left), 18, "All sprites (name, size in px; tiles scaled to fit)", 22, Hex(0xDDE3FF), false);
    const Canvas mock = MockScreen(drawn);
    sheet.Draw(mock, 20, 60);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const auto& [def, c] = drawn[i];
        const int col = static_cast<int>(i % cols), row = static_cast<int>(i / cols);
        const float x = static_cast<float>(left + col * (tile + gap));
        const float y = static_cast<float>(60 + row * (tile + label + gap));
        // Checkerboard so that transparency shows.
        sheet.Fill(
            BoxRect(x, y, x + tile, y + tile),
            [x, y](V2 p) {
                // Measured from the tile's own corner, so the 20 px squares start the same way in
                // each tile.
                const int cx = static_cast<int>((p.x - x) / 20), cy = static_cast<int>((p.y - y) / 20);
                return ((cx + cy) & 1) ? Hex(0x4A5278) : Hex(0x3D4466);
            },
            FillOpts{1});
        // Capped at 1, so small sprites are never enlarged. A 344 x 1528 sprite gets k = 188 /
        // 1528, about 0.12, and ends up roughly 42 x 188 with at least 6 px free on each side.
        const float k = std::min({1.0f, static_cast<float>(tile - 12) / static_cast<float>(c.W()),
                                  static_cast<float>(tile - 12) / static_cast<float>(c.H())});
        const float w = static_cast<float>(c.W()) * k, h = static_cast<float>(c.H()) * k;
        sheet.DrawScaled(c, x + (tile - w) * 0.5f, y + (tile - h) * 0.5f, w, h);
        Label(sheet, x + tile * 0.5f, y + tile + 3, def->name, 14, Hex(0xE8ECFF), true);
        // The size comes from the definition, not from the canvas or the scaled tile. Both
        // captions fit in the 30 px strip reserved under the tile.
        Label(sheet, x + tile * 0.5f, y + tile + 17, std::to_string(def->w) + "x" + std::to_string(def->h), 11, Hex(0x9AA3CC),
              true);
    }
    return sheet;
}

// Works in two passes, because the canvas size is known only once each sprite has its place: the
// first records positions and the extent, the second draws.
Canvas Inspect(const Drawn& drawn, float scale, uint32_t background) {
    const int maxW = 2400;
    int x = 10, y = 10, rowH = 0, w = 0;
    std::vector<std::pair<int, int>> pos;
    for (const auto& [d, c] : drawn) {
        const int cw = static_cast<int>(static_cast<float>(c.W()) * scale),
                  ch = static_cast<int>(static_cast<float>(c.H()) * scale);
        // The x > 10 test lets a sprite wider than maxW stay on a fresh row instead of leaving an
        // empty one above it; the picture then grows past maxW. At scale 2 a 148 px cell advances
        // x by 306, so the eighth would end at 2448 and wraps.
        if (x + cw > maxW && x > 10) {
            x = 10;
            y += rowH + 10;
            rowH = 0;
        }
        pos.emplace_back(x, y);
        x += cw + 10;
        rowH = std::max(rowH, ch);
        // x has already moved past the sprite and its gap, so w includes the right margin.
        w = std::max(w, x);
    }
    // An empty list still gives a valid 20 x 20 canvas.
    Canvas out(std::max(w, 20), y + rowH + 10);
    out.Clear(Hex(background));
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Canvas& c = drawn[i].second;
        // pos has one entry per sprite in the same order. The layout cut sizes down to whole px,
        // so a sprite may reach less than 1 px into the 10 px gap.
        out.DrawScaled(c, static_cast<float>(pos[i].first), static_cast<float>(pos[i].second), static_cast<float>(c.W()) * scale,
                       static_cast<float>(c.H()) * scale);
    }
    return out;
}

}  // namespace art

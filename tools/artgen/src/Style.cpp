/*
 * Paints the shared look onto a Canvas: candy bodies and stickers start from distance-function
 * shapes, word art from text masks. The painters work back to front, with the shadow first and the
 * gloss after the body it lies on. Candy and stickers build their body on a separate canvas,
 * because Atop blending there limits shading to pixels the body already covers; the result is then
 * drawn onto the target. Colour tables and font paths are function-local statics, built on first
 * use and kept for the run.
 */
#include "Style.h"

#include <algorithm>
#include <cmath>

#include "Text.h"

namespace art {

const Rgba kWhite = Hex(0xFFFFFF);
const Rgba kInk = Hex(0x1B2450);

Swatch SwatchOf(uint32_t light, uint32_t base, uint32_t dark, uint32_t deep) {
    return {Hex(light), Hex(base), Hex(dark), Hex(deep)};
}

const std::array<Swatch, 5>& CellSwatches() {
    static const std::array<Swatch, 5> k = {
        SwatchOf(0xA8EEFF, 0x29BDF5, 0x1680D0, 0x0B4C8A),  // blue
        SwatchOf(0xA6E070, 0x4FA02C, 0x2E7418, 0x17470C),  // green
        SwatchOf(0xD9A8FF, 0x8A3FD6, 0x5B23A8, 0x36106E),  // purple
        SwatchOf(0xFFA596, 0xFF5454, 0xD42A41, 0x8A1226),  // red
        SwatchOf(0xFFF7A8, 0xFFD12E, 0xF39A10, 0xA45703),  // yellow
    };
    return k;
}

// Shares its index with CellSwatches, so both arrays must keep the same order.
const std::array<const char*, 5>& CellColourNames() {
    static const std::array<const char*, 5> k = {"blue", "green", "purple", "red", "yellow"};
    return k;
}

Rgba RainbowAt(float t) {
    static const std::vector<Stop> stops = {
        {0.0f / 7, Hex(0xFF4F5E)}, {1.0f / 7, Hex(0xFF9A2E)}, {2.0f / 7, Hex(0xFFD93B)}, {3.0f / 7, Hex(0x5EDB4F)},
        {4.0f / 7, Hex(0x35C9F5)}, {5.0f / 7, Hex(0x4F7BFF)}, {6.0f / 7, Hex(0xB25CFF)}, {7.0f / 7, Hex(0xFF4F5E)},
    };
    // Subtracting the floor wraps negative input too: 1.25 and -0.75 both give 0.25. The first and
    // last stops have the same colour, so the wrap shows no seam.
    return SampleStops(stops, t - std::floor(t));
}

// ---- candy body -----------------------------------------------------------------------------
void Candy(Canvas& c, const Sdf& shape, float top, float bottom, const Swatch& sw, const CandyOpts& o) {
    const float faceBottom = bottom - o.lip;
    const float faceH = faceBottom - top;
    // The shape moved up by the lip, clipped to the shape shrunk by 1.5 px. What stays uncovered
    // at the bottom is the visible side. With top 0, bottom 108 and lip 8, the face ends at y 100.
    const Sdf face = Intersect(Translate(shape, {0, -o.lip}), Offset(shape, -1.5f));
    if (o.drawBase) {
        if (o.shadow > 0) c.Shadow(shape, {0, o.shadowDrop}, o.shadowBlur, WithAlpha(kInk, o.shadow));
        c.Fill(shape, Vertical(top, bottom, sw.dark, sw.deep));
        const Paint facePaint = o.facePaint ? o.facePaint
                                            : Linear({0, top}, {0, faceBottom},
                                                     {{0.0f, sw.light}, {0.42f, sw.base}, {1.0f, Mix(sw.base, sw.dark, 0.55f)}});
        // The face needs its own canvas: Atop directly on c would also tint the side and whatever
        // was drawn there before.
        Canvas f(c.W(), c.H());
        f.Fill(face, facePaint);
        FillOpts atop;
        atop.blend = Blend::Atop;
        // Pillow shading: the face darkens slightly towards its edges.
        if (o.pillow > 0) {
            atop.soft = o.pillow;
            // Fills everything outside the face with a soft edge; only the part of that edge
            // reaching inwards lands on the face.
            f.Fill(Subtract(Box({0, 0}, {1e5f, 1e5f}), face), WithAlpha(sw.dark, 0.38f), atop);
        }
        // Light bouncing back from below, a soft band above the bottom edge of the face.
        atop.soft = 1.5f;
        // Distances are negative inside, so the lambda selects everything below its line. For a
        // face from 0 to 100 the band starts at y 78.
        f.Fill(Intersect(Offset(face, -o.inset * 0.6f), [=](V2 p) { return (faceBottom - faceH * 0.22f) - p.y; }),
               Linear({0, faceBottom - faceH * 0.22f}, {0, faceBottom},
                      {{0, WithAlpha(sw.light, 0.0f)}, {1, WithAlpha(sw.light, 0.35f)}}),
               atop);
        c.Draw(f, 0, 0);
    }
    if (o.drawGloss) {
        // Gloss band over the upper part of the face.
        const float gh = faceH * o.glossHeight;
        // The lower edge of the band is the face's own bottom edge moved up, so the gloss follows
        // the shape's curve. With face height 100 and the default options the shift is 58 + 2.5,
        // which puts that edge near y 39.5.
        const Sdf band = Intersect(Offset(face, -o.inset), Translate(face, {0, -(faceH - gh) - o.inset * 0.5f}));
        c.Fill(band, Linear({0, top + o.inset}, {0, top + o.inset + gh},
                            {{0, WithAlpha(kWhite, o.gloss)}, {1, WithAlpha(kWhite, o.gloss * 0.12f)}}));
        // Rim light along the top of the face.
        c.Fill(Intersect(Shell(Offset(face, -1.5f), 1.3f), face),
               Linear({0, top}, {0, top + faceH * 0.55f}, {{0, WithAlpha(kWhite, 0.75f)}, {1, WithAlpha(kWhite, 0.0f)}}));
    }
    // Belongs to the base pass: when base and gloss are drawn by separate calls, the outline goes
    // under the gloss, otherwise over it.
    if (o.drawBase && o.outline > 0) c.Fill(Shell(shape, 1.1f), WithAlpha(sw.deep, o.outline));
}

void CandySparkle(Canvas& c, V2 at, float r, float opacity) {
    // A wide faint halo under a smaller bright core; both scale with r, so r 10 gives radii of
    // 13.5 x 10 and 7.5 x 5.5.
    c.Fill(Ellipse(at, {r * 1.35f, r}), WithAlpha(kWhite, opacity * 0.6f), FillOpts{4, r * 0.45f});
    c.Fill(Ellipse(at, {r * 0.75f, r * 0.55f}), WithAlpha(kWhite, opacity), FillOpts{4, r * 0.15f});
}

// ---- stickers -------------------------------------------------------------------------------
Paint SwatchPaint(const Swatch& sw, float y0, float y1) {
    return Linear({0, y0}, {0, y1}, {{0.0f, sw.light}, {0.45f, sw.base}, {1.0f, sw.dark}});
}

void Sticker(Canvas& c, const std::vector<Part>& parts, StickerOpts o) {
    std::vector<Sdf> shapes;
    shapes.reserve(parts.size());
    for (const auto& p : parts) shapes.push_back(p.shape);
    // Shadow and outline use the union, so no outline runs between touching parts.
    const Sdf all = Union(shapes);
    const Sdf outer = Offset(all, o.stroke);
    const float w = static_cast<float>(c.W()), h = static_cast<float>(c.H());
    c.Shadow(outer, {0, o.stroke * 0.9f}, o.stroke * 0.8f, WithAlpha(kInk, o.shadow));
    c.Fill(outer, o.outline);
    Canvas layer(c.W(), c.H());
    // Parts are painted in list order, so a later part covers an earlier one.
    for (const auto& p : parts) layer.Fill(p.shape, p.paint);
    FillOpts atop;
    atop.blend = Blend::Atop;
    atop.soft = h * 0.012f;
    // The gloss is placed by canvas size, not by the parts' extent. On a 192 px high canvas the
    // circle reaches down to about y 77, and Atop keeps it off the outline.
    layer.Fill(Circle({w * 0.30f, -h * 0.62f}, h * 1.02f),
               Linear({0, 0}, {0, h * 0.45f}, {{0, WithAlpha(kWhite, o.gloss)}, {1, WithAlpha(kWhite, o.gloss * 0.25f)}}), atop);
    c.Draw(layer, 0, 0);
}

// ---- word art -------------------------------------------------------------------------------
const std::string& BoldFont() {
    static const std::string f = FindFont("DejaVu Sans:style=Bold");
    return f;
}

const std::string& RegularFont() {
    static const std::string f = FindFont("DejaVu Sans");
    return f;
}

const std::string& ChineseFont() {
    static const std::string f = FindFont("WenQuanYi Micro Hei");
    return f;
}

void WordArt(Canvas& c, float cx, float cy, const std::string& text, WordArtOpts o) {
    // The same margin goes into every mask, so letters, ring and outline line up at one dx, dy. It
    // also leaves room for the outline and the shadow's blur.
    const int pad = o.outlineWidth + 24;
    int size = o.size;
    const std::string& font = o.font.empty() ? BoldFont() : o.font;
    auto grow = [&](int sz) { return static_cast<int>(std::lround(o.embolden * static_cast<float>(sz))); };
    // The letters, grown by `embolden`: the glyphs united with their outline ring.
    auto letters = [&](int sz) {
        Canvas m = TextMask(font, sz, text, 0, pad);
        if (grow(sz) > 0) {
            const Canvas ring = TextMask(font, sz, text, grow(sz), pad);
            for (int y = 0; y < std::min(m.H(), ring.H()); ++y)
                for (int x = 0; x < std::min(m.W(), ring.W()); ++x) {
                    // Takes the stronger coverage of glyph and ring, and writes it to all four
                    // channels to keep the mask white.
                    float* p = m.At(x, y);
                    const float a = std::max(p[3], ring.At(x, y)[3]);
                    p[0] = p[1] = p[2] = p[3] = a;
                }
        }
        return m;
    };
    Canvas plain = letters(size);
    const float tw = static_cast<float>(plain.W() - 2 * pad);
    if (tw > o.maxWidth) {
        // Truncation rounds the size down. At size 96, a text 600 px wide with maxWidth 400 is
        // rendered again at 64.
        size = static_cast<int>(static_cast<float>(size) * o.maxWidth / tw);
        plain = letters(size);
    }
    // The outline shrinks with the text but stays at least 2 px: 10 at size 96 becomes 6 at 64.
    const int outlineWidth = std::max(2, o.outlineWidth * size / std::max(1, o.size));
    // The letters have already grown by grow(size), so the outline adds that amount to keep its
    // visible width.
    const Canvas outl = TextMask(font, size, text, outlineWidth + grow(size), pad);
    const int dx = static_cast<int>(std::lround(cx - static_cast<float>(plain.W()) * 0.5f));
    const int dy = static_cast<int>(std::lround(cy - static_cast<float>(plain.H()) * 0.5f));
    // The gradient's ends are estimated from the font size, not measured: with the glyph box at y
    // 50 and size 100 it runs from 68 to 155.
    const float top = static_cast<float>(dy + pad) + static_cast<float>(size) * 0.18f;
    const float bottom = static_cast<float>(dy + pad) + static_cast<float>(size) * 1.05f;
    if (o.shadow > 0) {
        const Canvas sh = outl.Blurred(static_cast<float>(outlineWidth) * 0.45f).Tinted(WithAlpha(kInk, o.shadow));
        c.Draw(sh, dx, dy + outlineWidth * 2 / 3);
    }
    c.FillMask(outl, dx, dy, Solid(o.outline));
    c.FillMask(plain, dx, dy, Linear({0, top}, {0, bottom}, {{0, o.top}, {1, o.bottom}}));
    // Gloss over the upper half of the letters.
    c.FillMask(plain, dx, dy,
               Linear({0, top}, {0, (top + bottom) * 0.5f},
                      {{0, WithAlpha(kWhite, 0.45f)}, {0.999f, WithAlpha(kWhite, 0.12f)}, {1.0f, WithAlpha(kWhite, 0.0f)}}));
}

// The first matching name wins. On success c is replaced by a new canvas of the sprite's size,
// losing its old content; on false it is left untouched.
bool DrawNamed(const std::vector<SpriteDef>& defs, const std::string& name, Canvas& c) {
    for (const auto& d : defs) {
        if (d.name == name) {
            c = Canvas(d.w, d.h);
            d.draw(c);
            return true;
        }
    }
    return false;
}

}  // namespace art

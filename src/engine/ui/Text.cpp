/*
 * Turns a label's settings into a render request and a single textured quad. MakeRequest works in
 * screen pixels, so sizes are multiplied by PixelScale on the way in and measured results are
 * divided by it on the way back to canvas units. PopulateMesh keeps the last request, its key and
 * its measured size in `layout_`, while Request and the preferred sizes build theirs anew on each
 * call. One text scale is shared by all labels and by GrowWithText, which resizes its rectangle to
 * match.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
float& Scale() {
    static float scale = 1;
    return scale;
}
// Texts this large (the score, the step's points) are large already: they keep their size, and
// smaller ones grow no larger than this.
constexpr int kLargeText = 60;
// A size at the text scale.
int Scaled(int size) {
    if (size >= kLargeText) return size;
    // At scale 3 a size of 14 becomes 42, while 30 would be 90 and stops at 60.
    return std::max(1, std::min(kLargeText, static_cast<int>(std::lround(static_cast<float>(size) * Scale()))));
}
}  // namespace

// No label is told of the change: PopulateMesh compares the scale with the one in its layout and
// rebuilds when they differ.
void Text::SetTextScale(float scale) { Scale() = std::clamp(scale, 0.5f, 3.0f); }
float Text::textScale() { return Scale(); }
int Text::ScaledFontSize() const { return Scaled(fontSize); }

// The lower bound keeps the divisions by this value finite when a canvas is scaled to almost
// nothing.
float Text::PixelScale() const {
    // Canvas units to screen pixels: the root canvas's scale factor.
    if (Canvas* c = canvas()) return std::max(0.05f, c->rootCanvas()->scaleFactor());
    return 1;
}

TextRequest Text::Request() const {
    const Rect rect = rectTransform() ? rectTransform()->rect() : Rect{};
    const bool rim = outlineWidth > 0 && outlineColor.a > 0;
    return MakeRequest(PixelScale(), rect, rim ? DrawColor() : Color::White());
}

TextRequest Text::MakeRequest(float px, const Rect& rect, Color drawColor) const {
    TextRequest r;
    r.text = text;
    r.style = fontStyle;
    const int col = static_cast<int>(alignment) % 3;
    r.align = col;
    // A width of 0 means no wrapping, so a very narrow rectangle is held at 1 pixel to keep
    // wrapping on.
    r.wrapWidth = horizontalOverflow ? 0 : std::max(1, static_cast<int>(std::floor(rect.width * px)));
    r.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(Scaled(fontSize)) * px)));
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // Packs red into the highest byte and alpha into the lowest: red at half opacity gives
        // 0xFF000080.
        auto rgba = [](Color c, float alpha) {
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(alpha);
        };
        r.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * px)));
        r.fillRgba = rgba(drawColor, 1.0f);  // the opacity stays in the tint
        r.outlineRgba = rgba(outlineColor, outlineColor.a);
    }
    if (resizeTextForBestFit && !text.empty() && rect.width > 0 && rect.height > 0) {
        // With sizes 10 to 40 at scale 2 the search runs from 60 (80 capped) down to 20. Since
        // `hi` is never below `lo`, at least one size is measured, and if none fits the smallest
        // stays.
        const int hi = Scaled(std::max(resizeTextMinSize, resizeTextMaxSize)), lo = Scaled(std::max(1, resizeTextMinSize));
        for (int s = hi; s >= lo; --s) {
            r.pixelSize = std::max(1, static_cast<int>(std::lround(s * px)));
            int w = 0, h = 0;
            Fonts::Measure(r, &w, &h);
            // A rim may reach past the rectangle (wrapped texts are as wide as the wrap width).
            const float rim = 2.0f * static_cast<float>(r.outline);
            if (w <= rect.width * px + rim + 0.5f && h <= rect.height * px + rim + 0.5f) break;
        }
    }
    return r;
}

float Text::preferredWidth() const {
    TextRequest r = Request();
    // Best fit has already picked its size with wrapping in place; only the final measurement is
    // unwrapped.
    r.wrapWidth = 0;
    int w = 0, h = 0;
    Fonts::Measure(r, &w, &h);
    return static_cast<float>(w) / PixelScale();
}

float Text::preferredHeight() const {
    int w = 0, h = 0;
    Fonts::Measure(Request(), &w, &h);
    return static_cast<float>(h) / PixelScale();
}

void Text::PopulateMesh(UIMesh& m) const {
    m.Clear();
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    const float px = PixelScale();
    const Rect r = rt->rect();
    const Color drawColor = DrawColor();
    const bool rim = outlineWidth > 0 && outlineColor.a > 0;
    Layout& L = layout_;
    // The draw colour counts only with a rim, because it is then part of the request. A plain text
    // is requested in white and tinted on the quad, so recolouring it keeps the layout. A new
    // field that MakeRequest reads must be added here and to the copies below, or the label keeps
    // its old look.
    if (!L.valid || L.text != text || L.fontSize != fontSize || L.style != fontStyle || L.alignment != alignment ||
        L.overflow != horizontalOverflow || L.bestFit != resizeTextForBestFit || L.minSize != resizeTextMinSize ||
        L.maxSize != resizeTextMaxSize || L.px != px || L.width != r.width || L.height != r.height ||
        L.outlineWidth != outlineWidth || !(L.outlineColor == outlineColor) || (rim && !(L.fill == drawColor)) ||
        L.scale != Scale()) {
        L.scale = Scale();
        L.text = text;
        L.fontSize = fontSize;
        L.style = fontStyle;
        L.alignment = alignment;
        L.overflow = horizontalOverflow;
        L.bestFit = resizeTextForBestFit;
        L.minSize = resizeTextMinSize;
        L.maxSize = resizeTextMaxSize;
        L.px = px;
        L.width = r.width;
        L.height = r.height;
        L.outlineWidth = outlineWidth;
        L.outlineColor = outlineColor;
        L.fill = drawColor;
        L.request = MakeRequest(px, r, rim ? drawColor : Color::White());
        L.key = L.request.Key();
        Fonts::Measure(L.request, &L.w, &L.h);
        L.valid = true;
    }
    const TextRequest& req = L.request;
    const int w = L.w, h = L.h;
    if (w <= 0 || h <= 0) return;
    const float tw = static_cast<float>(w) / px, th = static_cast<float>(h) / px;
    // The anchor counts row by row from the top left, so 5 is column 2, row 1: right edge, middle
    // height. The y axis points up, hence the top row hangs from yMax.
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - tw / 2 : r.xMax() - tw;
    const float y = row == 0 ? r.yMax() - th : row == 1 ? r.center().y - th / 2 : r.yMin();
    m.texture = L.key;
    m.isText = true;
    m.text = req;
    // A text with a rim carries its colours in the texture: only the opacity tints it.
    const Color tint = req.outline > 0 ? Color{1, 1, 1, drawColor.a} : drawColor;
    m.AddQuad({x, y}, {x + tw, y + th}, {0, 0}, {1, 1}, tint);
}

void GrowWithText::Awake() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) baseSize = rt->sizeDelta();
}

void GrowWithText::LateUpdate() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    // Scales from `baseSize` and not from the current size, so the growth doesn't compound from
    // frame to frame: 100 at scale 1.5 stays at 150.
    const Vector2 want{growWidth ? baseSize.x * Scale() : baseSize.x, growHeight ? baseSize.y * Scale() : baseSize.y};
    if (!(rt->sizeDelta() == want)) rt->SetSizeDelta(want);
}

}  // namespace engine

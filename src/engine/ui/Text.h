#pragma once
// A text label: drawn inside its rectangle with an alignment, wrapped at the rectangle's width
// (unless horizontal overflow is allowed), optionally shrunk to fit.
#include <string>

#include "engine/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool horizontalOverflow = false;  // false: wrap at the rectangle's width
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // A rim around the letters, outlineWidth canvas units wide, in outlineColor (none while the
    // width is 0 or the colour transparent): keeps light text readable on light art.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    void SetText(std::string t) { text = std::move(t); }
    // The player's text size: every text is drawn at its font size times this factor (its best
    // fit too: the sizes it tries from and down to), up to 60 units; a text of 60 units and more
    // keeps its size. 1 by default.
    static void SetTextScale(float scale);
    static float textScale();
    // The font size drawn now (fontSize at the text scale; before best fit).
    int ScaledFontSize() const;
    // Size of the text in canvas units with no wrapping limit (wrapped at the rectangle when
    // wrapping is on, for the height).
    float preferredWidth() const;
    float preferredHeight() const;
    // The request that the backend renders (in screen pixels) and the font size chosen.
    TextRequest Request() const;
    void PopulateMesh(UIMesh& mesh) const override;

private:
    float PixelScale() const;
    TextRequest MakeRequest(float px, const Rect& rect, Color drawColor) const;

    // The drawn request and what it was made from: while none of these change, a frame neither
    // builds the request again nor measures it (best fit measures it at every size it tries).
    struct Layout {
        bool valid = false;
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool overflow = false, bestFit = false;
        float px = 0, width = 0, height = 0, outlineWidth = 0, scale = 1;
        Color outlineColor, fill;  // fill: the draw colour, which a rimmed text is rendered in
        TextRequest request;
        std::string key;
        int w = 0, h = 0;
    };
    mutable Layout layout_;
};

// A picture that holds a text and grows with the text size (a count's badge, a price's pill, a
// hint's bubble): its rectangle is `baseSize` times the text scale, along the axes that grow.
class GrowWithText : public Component {
public:
    Vector2 baseSize{};
    bool growWidth = true, growHeight = true;
    // Remembers the rectangle's size now as its size at 100 %.
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace engine

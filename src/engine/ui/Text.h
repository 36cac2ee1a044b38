#pragma once
// A text label: drawn inside its rectangle with an alignment, wrapped at the rectangle's width
// (unless horizontal overflow is allowed), optionally shrunk to fit.
#include <string>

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
        float px = 0, width = 0, height = 0, outlineWidth = 0;
        Color outlineColor, fill;  // fill: the draw colour, which a rimmed text is rendered in
        TextRequest request;
        std::string key;
        int w = 0, h = 0;
    };
    mutable Layout layout_;
};

}  // namespace engine

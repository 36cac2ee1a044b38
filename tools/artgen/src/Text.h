// Title and label text through SDL_ttf, turned into alpha masks for the rasteriser.
#pragma once

#include <string>
#include <vector>

#include "Raster.h"

namespace art {

// Path of the best font for a fontconfig pattern ("DejaVu Sans:style=Bold"); empty if none.
std::string FindFont(const std::string& pattern);

// Renders text as an alpha mask (white). The glyph box of the plain text starts at (pad, pad), so
// masks of the same text with different outlines line up when drawn at the same place. outline > 0
// grows every glyph by that many pixels.
Canvas TextMask(const std::string& fontFile, int ptSize, const std::string& text, int outline, int pad);

// Pen x position (px) of each byte-indexed ASCII character of text when set in one line, plus the
// total width at the end.
std::vector<int> PenPositions(const std::string& fontFile, int ptSize, const std::string& text);

}  // namespace art

// The game's visual style: palette, the glossy "candy" body shared by cells and buttons, the
// sticker look of icons, and word art. Also the sprite registry the generator walks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

namespace art {

// ---- palette --------------------------------------------------------------------------------
struct Swatch {
    Rgba light, base, dark, deep;  // highlight, body, shade, outline/side
};

// Cell colours in colour-index order: Blue 0, Green 1, Purple 2, Red 3, Yellow 4.
const std::array<Swatch, 5>& CellSwatches();
const std::array<const char*, 5>& CellColourNames();  // "blue", "green", ...
Swatch SwatchOf(uint32_t light, uint32_t base, uint32_t dark, uint32_t deep);

// Rainbow hue at t (0..1, wraps), a bright candy palette rather than a raw HSV wheel.
Rgba RainbowAt(float t);

extern const Rgba kWhite;
extern const Rgba kInk;  // dark navy used for outlines and text shadows

// ---- building blocks ------------------------------------------------------------------------
// A glossy, slightly raised body: soft drop shadow, darker side lip at the bottom, gradient face,
// top gloss band, rim light and a fine outline. `top` and `bottom` are the shape's extent in y.
struct CandyOpts {
    float lip = 8;              // height of the darker side visible under the face
    float shadow = 0.35f;       // drop-shadow opacity
    float shadowDrop = 5;       // drop-shadow offset
    float shadowBlur = 4;       // drop-shadow sigma
    float gloss = 0.55f;        // gloss band opacity
    float glossHeight = 0.42f;  // gloss band height as a fraction of the face
    float inset = 5;            // gloss inset from the face edge
    float pillow = 6;           // sigma of the edge shading of the face (0: none)
    float outline = 0.8f;       // outline opacity
    bool drawBase = true;       // shadow, side, face and outline
    bool drawGloss = true;      // gloss band and rim light
    Paint facePaint;            // replaces the swatch gradient of the face when set
};
void Candy(Canvas& c, const Sdf& shape, float top, float bottom, const Swatch& sw, const CandyOpts& o = {});
// Small soft specular highlight.
void CandySparkle(Canvas& c, V2 at, float r, float opacity = 0.9f);

// A gradient-filled face plus gloss of a given shape, used for the parts of an icon.
struct Part {
    Sdf shape;
    Paint paint;
};
// Sticker-style icon: shadow and dark outline around the union of the parts, the parts on top,
// a soft gloss over the upper half clipped to the parts.
struct StickerOpts {
    float stroke = 5;
    Rgba outline = {};
    float shadow = 0.30f;
    float gloss = 0.32f;
};
void Sticker(Canvas& c, const std::vector<Part>& parts, StickerOpts o);
// Vertical gradient paint of a swatch between y0 and y1.
Paint SwatchPaint(const Swatch& sw, float y0, float y1);

// Word art: text with a vertical gradient fill, a thick outline and a soft shadow, centred on
// (cx, cy) and shrunk to fit maxWidth.
struct WordArtOpts {
    int size = 96;
    Rgba top = Hex(0xFFFFFF), bottom = Hex(0xFFE27A);
    Rgba outline = Hex(0x7A2E00);
    int outlineWidth = 10;
    float shadow = 0.45f;
    float maxWidth = 1e9f;
    std::string font;    // font file; empty: DejaVu Sans Bold
    float embolden = 0;  // grows the letters by this fraction of the size (for fonts without a bold face)
};
void WordArt(Canvas& c, float cx, float cy, const std::string& text, WordArtOpts o);
const std::string& BoldFont();
const std::string& RegularFont();
const std::string& ChineseFont();  // WenQuanYi Micro Hei

// ---- registry -------------------------------------------------------------------------------
struct SpriteDef {
    std::string name;
    int w = 0, h = 0;
    bool world = false;                     // world sprite (200 px per unit) or UI sprite (2 px per design px)
    float pivotX = 0.5f, pivotY = 0.5f;     // fraction of the image from its left / top edge
    std::array<int, 4> border{0, 0, 0, 0};  // 9-slice: left, top, right, bottom in pixels
    std::string group;
    std::string note;
    std::function<void(Canvas&)> draw;
    float density = 2.0f;  // ui sprites: texture px per design px (world sprites: always 200 px per unit)
};

void AddBoardSprites(std::vector<SpriteDef>& out);
void AddUiSprites(std::vector<SpriteDef>& out);
void AddIconSprites(std::vector<SpriteDef>& out);
void AddFxSprites(std::vector<SpriteDef>& out);
void AddLaunchSprites(std::vector<SpriteDef>& out);
void AddExtraSprites(std::vector<SpriteDef>& out);

// Draws a finished sprite of the registry by name into c (for composed pictures); false if unknown.
bool DrawNamed(const std::vector<SpriteDef>& defs, const std::string& name, Canvas& c);

}  // namespace art

#pragma once
// Fonts and rendered texts. DejaVu Sans for Latin texts and WenQuanYi Micro Hei for texts with
// Chinese characters (SDL_ttf has no fallback between fonts, so each text picks one font by its
// characters); both come from the assets' fonts/ folder when it has them, else from fontconfig.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct TextRequest {
    std::string text;
    int pixelSize = 14;  // font size in screen pixels
    FontStyle style = FontStyle::Normal;
    int wrapWidth = 0;  // pixels; 0: only at line breaks
    int align = 0;      // 0 left, 1 centre, 2 right (for wrapped lines)
    // A rim of this many pixels around the letters (0: none). With a rim the texture carries its
    // colours, the letters in fillRgba and the rim in outlineRgba (0xRRGGBBAA), and is drawn
    // untinted; without one it is white, tinted when drawn.
    int outline = 0;
    std::uint32_t fillRgba = 0xFFFFFFFFu;
    std::uint32_t outlineRgba = 0x000000FFu;
    std::string Key() const;
};

class Fonts {
public:
    // True when the text holds characters that need the Chinese font.
    static bool NeedsCjk(const std::string& utf8);
    // `text` with line breaks ("\n") where it must wrap to fit `width` as `measure` measures a
    // line: between Chinese characters or at spaces, never inside a Latin word, never before
    // closing punctuation (a line does not start with "，" or "。") nor after opening punctuation.
    static std::string BreakLines(const std::string& text, int width, const std::function<int(const std::string&)>& measure);
    // The font file (and face index) for Latin or Chinese texts, or where the assets' own font is
    // (engine/ui/FontFiles.h); empty if none.
    static std::string FontFile(bool cjk, int* faceIndex = nullptr);
    // The rendered text, white on transparent (tinted when drawn), cached by request; none for an
    // empty text or when no font is available. The surface stays owned by the cache.
    static SDL_Surface* Render(const TextRequest& request);
    // Size in pixels of the rendered text (0, 0 when nothing renders).
    static void Measure(const TextRequest& request, int* w, int* h);
    // Lets go of a rendered text's pixels (its size stays known): for a caller that made a
    // texture of them, so they are not held twice.
    static void Release(const TextRequest& request);
    // Drops the cached rendered texts (fonts stay open).
    static void ReleaseCachedTexts();
    // Closes the fonts not used for `idleMs` milliseconds (0: every open font). Each open style
    // holds its face and the pictures of its glyphs, hundreds of kilobytes, while most styles only
    // make a text now and then; a closed one opens again when a text needs it, and draws exactly
    // as before.
    static void CloseIdleFonts(std::uint32_t idleMs);
    // Fonts open now: one per style (and Chinese or not), whatever the sizes of the texts.
    static std::size_t openFontCount();
    static std::size_t cachedTextCount();
    // Bytes of pixels of the cached texts (bounded: a few megabytes).
    static std::size_t cachedTextBytes();
    // Sets the lines of a text SDL_ttf wrapped flush left (a 32-bit surface, lines LINE_SKIP pixels
    // apart) centred (align 1) or flush right (2) in the surface's width, by the extent of each
    // line's letters: for an SDL_ttf too old to align wrapped lines itself (the browser's port).
    static void AlignWrappedLines(SDL_Surface* text, int lineSkip, int align);
    // Closes fonts and drops cached texts.
    static void Shutdown();
};

}  // namespace engine

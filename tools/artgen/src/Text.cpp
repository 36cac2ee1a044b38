/*
 * Finds font files through fontconfig and turns text into masks or pen positions through SDL_ttf.
 * Each call opens and closes its own font, so no state is kept between calls, but TTF_Init must
 * have run before any text is measured or rendered.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace art {

std::string FindFont(const std::string& pattern) {
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return path;
    // Both substitutions must come before the match, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied into path before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

Canvas TextMask(const std::string& fontFile, int ptSize, const std::string& text, int outline, int pad) {
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), ptSize);
    if (!font) {
        std::fprintf(stderr, "artgen: cannot open font %s: %s\n", fontFile.c_str(), TTF_GetError());
        // Callers still get a valid, blank canvas.
        return Canvas(1, 1);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    int tw = 0, th = 0;
    // Measured before the outline is set, so masks of one text have the same size whatever their
    // outline.
    TTF_SizeUTF8(font, text.c_str(), &tw, &th);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    Canvas out(tw + 2 * pad, th + 2 * pad);
    if (s) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (conv) {
            SDL_LockSurface(conv);
            for (int y = 0; y < conv->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
                for (int x = 0; x < conv->w; ++x) {
                    // An outlined surface starts `outline` px further up and left; with pad 34 and
                    // outline 10, its pixel 10 lands at 34.
                    const int tx = x + pad - outline, ty = y + pad - outline;
                    if (tx < 0 || ty < 0 || tx >= out.W() || ty >= out.H()) continue;
                    const float a = static_cast<float>(row[x] >> 24) / 255.0f;
                    float* p = out.At(tx, ty);
                    p[0] = p[1] = p[2] = p[3] = a;
                }
            }
            SDL_UnlockSurface(conv);
            SDL_FreeSurface(conv);
        }
    }
    TTF_CloseFont(font);
    return out;
}

std::vector<int> PenPositions(const std::string& fontFile, int ptSize, const std::string& text) {
    std::vector<int> out;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), ptSize);
    // Same length as a normal result, so indexing by byte still works.
    if (!font) return std::vector<int>(text.size() + 1, 0);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    for (size_t i = 0; i <= text.size(); ++i) {
        int w = 0, h = 0;
        // Measuring whole prefixes includes kerning: "AV" gives 0, the width of "A", then the
        // width of "AV".
        TTF_SizeUTF8(font, text.substr(0, i).c_str(), &w, &h);
        out.push_back(w);
    }
    TTF_CloseFont(font);
    return out;
}

}  // namespace art

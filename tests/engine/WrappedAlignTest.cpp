// Wrapped texts set centred or flush right when SDL_ttf can only set them flush left (the
// browser's port): each line's letters move as a whole to the middle or the right edge.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/Font.h"

using engine::Fonts;

namespace {

const Uint32* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
}

// Left and right ends of the letters of each line (-1, -1 for an empty one).
std::vector<std::pair<int, int>> LineExtents(const SDL_Surface* s, int lineSkip) {
    std::vector<std::pair<int, int>> out;
    for (int top = 0; top < s->h; top += lineSkip) {
        int l = s->w, r = -1;
        for (int y = top; y < std::min(s->h, top + lineSkip); ++y)
            for (int x = 0; x < s->w; ++x)
                if (Row(s, y)[x] & s->format->Amask) l = std::min(l, x), r = std::max(r, x);
        out.emplace_back(r < l ? -1 : l, r);
    }
    return out;
}

TEST(WrappedAlignTest, EachLineMovesWholeToTheMiddleOrTheRightEdge) {
    const std::string file = Fonts::FontFile(false);
    if (file.empty()) GTEST_SKIP() << "no font here";
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(file.c_str(), 30);
    ASSERT_NE(font, nullptr);
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
#endif
    const char* text = "Drop a piece under a column: it rises until it meets the cells above.\n\nThree or more are cleared.";
    const int skip = TTF_FontLineSkip(font);
    for (int align : {1, 2}) {
        SDL_Surface* left = TTF_RenderUTF8_Blended_Wrapped(font, text, SDL_Color{255, 255, 255, 255}, 400);
        ASSERT_NE(left, nullptr);
        SDL_Surface* set = SDL_DuplicateSurface(left);
        Fonts::AlignWrappedLines(set, skip, align);
        const auto before = LineExtents(left, skip), after = LineExtents(set, skip);
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GE(after.size(), 4u);
        bool anEmptyLine = false;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const auto [l0, r0] = before[i];
            const auto [l, r] = after[i];
            if (l0 < 0) {
                anEmptyLine = true;
                EXPECT_EQ(l, -1) << "line " << i << " stays empty";
                continue;
            }
            if (align == 1)
                EXPECT_LE(std::abs(l - (set->w - 1 - r)), 1) << "line " << i << " is centred";
            else
                EXPECT_EQ(r, set->w - 1) << "line " << i << " is flush right";
            // The same letters, moved as a whole.
            const int shift = l - l0;
            for (int y = static_cast<int>(i) * skip; y < std::min(set->h, static_cast<int>(i + 1) * skip); ++y)
                for (int x = l0; x <= r0; ++x) ASSERT_EQ(Row(set, y)[x + shift], Row(left, y)[x]) << i << " " << x << "," << y;
        }
        EXPECT_TRUE(anEmptyLine);
        SDL_FreeSurface(left);
        SDL_FreeSurface(set);
    }
    // Nothing to do for no surface or flush-left lines.
    Fonts::AlignWrappedLines(nullptr, skip, 1);
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace

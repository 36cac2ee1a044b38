#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

// A counting score makes a new large text every frame: the cache of rendered texts stays within
// its few megabytes, and a text that left it still measures as before.
TEST(FontCacheTest, ManyLargeTextsStayWithinTheByteBoundAndKeepTheirSizes) {
    Fonts::ReleaseCachedTexts();
    TextRequest first;
    first.text = "100000";
    first.pixelSize = 160;
    SDL_Surface* s = Fonts::Render(first);
    if (!s) GTEST_SKIP() << "no font here";
    const int w = s->w, h = s->h;
    const std::size_t one = static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h);
    ASSERT_GT(one, 0u);
    for (int score = 100001; score < 100400; ++score) {
        TextRequest r = first;
        r.text = std::to_string(score);
        ASSERT_NE(Fonts::Render(r), nullptr);
        EXPECT_LE(Fonts::cachedTextBytes(), std::size_t{4} << 20) << score;
    }
    EXPECT_LT(Fonts::cachedTextCount(), 399u);  // the first ones were let go
    int mw = 0, mh = 0;
    Fonts::Measure(first, &mw, &mh);
    EXPECT_EQ(mw, w);
    EXPECT_EQ(mh, h);
    // Emptied, the cache counts nothing.
    Fonts::ReleaseCachedTexts();
    EXPECT_EQ(Fonts::cachedTextBytes(), 0u);
    EXPECT_EQ(Fonts::cachedTextCount(), 0u);
}

// A drawn text lives on as the backend's texture: the font cache lets go of its pixels (they were
// held twice) and still knows its size.
TEST(FontCacheTest, ADrawnTextIsHeldOnlyAsItsTexture) {
    Fonts::ReleaseCachedTexts();
    TextRequest r;
    r.text = "Best 12345";
    r.pixelSize = 48;
    int mw = 0, mh = 0;
    Fonts::Measure(r, &mw, &mh);
    if (mw == 0) GTEST_SKIP() << "no font here";
    EXPECT_GT(Fonts::cachedTextBytes(), 0u);  // measured before it is drawn: rendered once, kept
    auto backend = MakeSoftwareBackend(64, 64);
    TextureHandle t = backend->TextTexture(r);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Fonts::cachedTextBytes(), 0u);
    EXPECT_EQ(Fonts::cachedTextCount(), 0u);
    int tw = 0, th = 0;
    backend->TextureSize(t, &tw, &th);
    int w = 0, h = 0;
    Fonts::Measure(r, &w, &h);
    EXPECT_EQ(w, tw);
    EXPECT_EQ(h, th);
    EXPECT_EQ(w, mw);
    EXPECT_EQ(Fonts::cachedTextBytes(), 0u);  // measuring again renders nothing
    EXPECT_EQ(backend->TextTexture(r), t);
}

// Fonts that made no text for a while are closed (their faces and glyph pictures are most of
// the text memory); a recently used one stays, and a closed one opens again and draws the same
// pixels.
TEST(FontCacheTest, IdleFontsCloseAndOpenAgainDrawingTheSame) {
    Fonts::ReleaseCachedTexts();
    Fonts::CloseIdleFonts(0);
    TextRequest r;
    r.text = "Score 9087";
    r.pixelSize = 90;
    r.style = FontStyle::Bold;
    r.outline = 3;
    auto pixels = [&] {
        std::vector<std::uint8_t> px;
        SDL_Surface* s = Fonts::Render(r);
        if (!s) return px;
        px.assign(
            static_cast<const std::uint8_t*>(s->pixels),
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h));
        Fonts::Release(r);
        return px;
    };
    const std::vector<std::uint8_t> before = pixels();
    if (before.empty()) GTEST_SKIP() << "no font here";
    EXPECT_EQ(Fonts::openFontCount(), 1u);
    TextRequest other = r;
    other.pixelSize = 40;
    other.style = FontStyle::Normal;
    ASSERT_NE(Fonts::Render(other), nullptr);
    Fonts::Release(other);
    EXPECT_EQ(Fonts::openFontCount(), 2u);

    Fonts::CloseIdleFonts(60 * 60 * 1000);  // used just now: both stay
    EXPECT_EQ(Fonts::openFontCount(), 2u);
    Fonts::CloseIdleFonts(0);
    EXPECT_EQ(Fonts::openFontCount(), 0u);
    int w = 0, h = 0;
    Fonts::Measure(r, &w, &h);  // its size is still known: measuring opens nothing
    EXPECT_GT(w, 0);
    EXPECT_EQ(Fonts::openFontCount(), 0u);

    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(Fonts::openFontCount(), 1u);
}

// Texts of one style at many sizes share one open font whose size changes from text to text;
// each draws exactly what a font just opened at its size draws (wrapped and centred ones too).
TEST(FontCacheTest, OneFontPerStyleDrawsEverySizeAsAFontOpenedAtThatSize) {
    Fonts::ReleaseCachedTexts();
    Fonts::CloseIdleFonts(0);
    struct Case {
        int size;
        const char* text;
        int wrap;
    };
    const Case cases[] = {{90, "Best 123456", 0},
                          {32, "Game Over", 0},
                          {120, "98765", 0},
                          {33, "AVWa fit", 0},
                          {48, "A longer line that wraps inside the panel's width", 400},
                          {90, "Best 123456", 0}};
    auto render = [](const Case& c) {
        TextRequest r;
        r.text = c.text;
        r.pixelSize = c.size;
        r.style = FontStyle::Bold;
        r.wrapWidth = c.wrap;
        r.align = 1;
        std::vector<std::uint8_t> px;
        if (SDL_Surface* s = Fonts::Render(r)) {
            px.push_back(static_cast<std::uint8_t>(s->w & 0xff));
            px.push_back(static_cast<std::uint8_t>(s->h & 0xff));
            for (int y = 0; y < s->h; ++y) {
                const auto* row = static_cast<const std::uint8_t*>(s->pixels) +
                                  static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch);
                px.insert(px.end(), row, row + static_cast<std::size_t>(s->w) * 4);
            }
        }
        Fonts::Release(r);
        return px;
    };
    std::vector<std::vector<std::uint8_t>> switched;
    for (const Case& c : cases) {
        switched.push_back(render(c));
        if (switched.back().empty()) GTEST_SKIP() << "no font here";
        EXPECT_EQ(Fonts::openFontCount(), 1u) << c.size;
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        Fonts::CloseIdleFonts(0);  // the next text opens its font at its own size
        EXPECT_EQ(render(cases[i]), switched[i]) << cases[i].size << " " << cases[i].text;
    }
}

}  // namespace

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace

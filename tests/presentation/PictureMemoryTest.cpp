#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

// The board's picture is kept packed (its left and right 98 px and one 148 px cell pitch) and
// drawn tiled. Drawn at one texel per pixel, every column of the drawn board must be the column of
// the packed picture it comes from: the borders where they are, the pitch repeated between them
// and cut where the size ends.
TEST(TiledSpriteTest, APackedPictureDrawnTiledRepeatsItsMiddleBetweenItsBorders) {
    struct Case {
        const char* what;
        int width;  // drawn width in texels
    };
    const Case cases[] = {{"the whole board: 8 repeats", 1380}, {"seven and a half repeats", 1306}, {"half a repeat", 270}};
    const int kH = 1528, kScreenW = 1400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverOptions o;
        o.screenWidth = kScreenW;
        o.screenHeight = kH;
        Driver driver(o);
        Screen::SetSize(kScreenW, kH);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::Black();
        cam->orthographicSize = kH / 200.0f / 2;  // 200 px per unit: one texel per pixel
        auto* r = GameObject::Create("board")->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Load("board_frame");
        ASSERT_FALSE(r->sprite->isPlaceholder());
        const int tw = static_cast<int>(r->sprite->rect.width), L = 98, R = 98, M = tw - L - R;
        ASSERT_EQ(tw, 344);
        ASSERT_EQ(r->sprite->border[0], L);
        ASSERT_EQ(r->sprite->border[2], R);
        auto backend = MakeSoftwareBackend(kScreenW, kH);
        auto picture = [&] {
            FrameRenderer::Draw(*backend);
            std::vector<std::uint8_t> px;
            int w = 0, h = 0;
            EXPECT_TRUE(backend->ReadPixels(px, w, h));
            return px;
        };
        // The packed picture itself, centred, then the same tiled at the case's width.
        const std::vector<std::uint8_t> packed = picture();
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = {static_cast<float>(c.width) / 200.0f, kH / 200.0f};
        driver.Frame();
        const std::vector<std::uint8_t> tiled = picture();
        const int packedX0 = (kScreenW - tw) / 2, tiledX0 = (kScreenW - c.width) / 2;
        auto column = [&](const std::vector<std::uint8_t>& px, int x) {
            std::vector<std::uint8_t> col;
            for (int y = 0; y < kH; y += 7)
                for (int k = 0; k < 4; ++k)
                    col.push_back(px[(static_cast<size_t>(y) * kScreenW + static_cast<size_t>(x)) * 4 + k]);
            return col;
        };
        int checked = 0;
        for (int x = 0; x < c.width; ++x) {
            int from = 0;  // column of the packed picture
            if (x < L)
                from = x;
            else if (x >= c.width - R)
                from = tw - (c.width - x);
            else
                from = L + (x - L) % M;
            ASSERT_EQ(column(tiled, tiledX0 + x), column(packed, packedX0 + from)) << "column " << x << " from " << from;
            ++checked;
        }
        EXPECT_EQ(checked, c.width);
        // Nothing drawn beyond the size.
        EXPECT_EQ(column(tiled, tiledX0 - 1), column(packed, 0));
    }
}

}  // namespace

namespace {

// Pictures of a megabyte and more not drawn for ten seconds' worth of frames are let go; one
// needed again after that stays from then on, so it is not loaded again every game. Smaller
// pictures always stay.
TEST(PictureCacheTest, APictureNeededAgainAfterItWasLetGoStays) {
    auto backend = MakeSoftwareBackend(64, 64);
    auto idle = [&](int frames) {
        for (int i = 0; i < frames; ++i) backend->BeginFrame();
        backend->Trim();
    };
    const std::string rays = "art/fx_rays.png", launch = "art/launch_bg.png", panel = "art/popup_panel.png";
    ASSERT_NE(backend->Texture(rays), nullptr);
    const std::size_t big = backend->pictureBytes();
    EXPECT_EQ(big, std::size_t{512} * 512 * 4);
    ASSERT_NE(backend->Texture(launch), nullptr);
    const std::size_t withLaunch = backend->pictureBytes();
    EXPECT_EQ(withLaunch, big + std::size_t{1080} * 1920 * 4);
    ASSERT_NE(backend->Texture(panel), nullptr);
    const std::size_t small = backend->pictureBytes() - withLaunch;
    EXPECT_LT(small, std::size_t{1} << 20);
    idle(300);
    EXPECT_EQ(backend->pictureBytes(), withLaunch + small) << "drawn not long ago: kept";
    idle(400);
    EXPECT_EQ(backend->pictureBytes(), small) << "the large ones went; the smaller one stays";
    // The rays are drawn again: loaded again, and kept from now on.
    ASSERT_NE(backend->Texture(rays), nullptr);
    idle(5000);
    EXPECT_EQ(backend->pictureBytes(), big + small);
    // A low-memory warning still frees everything.
    backend->ReleaseCaches();
    EXPECT_EQ(backend->pictureBytes(), 0u);
}

// A counting score makes a new large text every frame; those already replaced go once the texts
// pass a few megabytes, while a text drawn every frame (the best score) keeps its texture.
TEST(PictureCacheTest, ACountingScoreKeepsTheTextsWithinAFewMegabytes) {
    auto backend = MakeSoftwareBackend(64, 64);
    TextRequest best;
    best.text = "Best 4242";
    best.pixelSize = 48;
    backend->BeginFrame();
    TextureHandle bestTex = backend->TextTexture(best);
    if (!bestTex) GTEST_SKIP() << "no font here";
    std::size_t peak = 0;
    for (int score = 1000; score < 1300; ++score) {
        backend->BeginFrame();
        EXPECT_EQ(backend->TextTexture(best), bestTex) << score;
        TextRequest r;
        r.text = std::to_string(score);
        r.pixelSize = 160;
        ASSERT_NE(backend->TextTexture(r), nullptr);
        peak = std::max(peak, backend->textBytes());
        backend->EndFrame();
    }
    EXPECT_GT(peak, std::size_t{1} << 20);  // the texts are large enough for the bound to matter
    EXPECT_LE(peak, (std::size_t{2} << 20) + (std::size_t{512} << 10));
}

}  // namespace

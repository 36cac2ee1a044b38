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

// Pictures not drawn for ten seconds' worth of frames are idle. Past a megabyte of idle pictures
// the longest undrawn go, while those drawn lately stay; one that went is loaded again when it is
// drawn again.
TEST(PictureCacheTest, IdlePicturesPastAMegabyteGoLongestUndrawnFirst) {
    auto backend = MakeSoftwareBackend(64, 64);
    const std::string launch = "art/launch_bg.png", rays = "art/fx_rays.png", cell = "art/cell_blue.png",
                      panel = "art/popup_panel.png";
    // Frames in which only the panel is drawn, then the backend's periodic trim.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            backend->BeginFrame();
            EXPECT_NE(backend->Texture(panel), nullptr);
        }
        backend->Trim();
    };
    auto add = [&](const std::string& path) {
        const std::size_t before = backend->pictureBytes();
        EXPECT_NE(backend->Texture(path), nullptr) << path;
        return backend->pictureBytes() - before;
    };
    frames(1);
    const std::size_t panelBytes = backend->pictureBytes();
    const std::size_t launchBytes = add(launch);
    EXPECT_EQ(launchBytes, std::size_t{1080} * 1920 * 4);
    frames(100);
    const std::size_t raysBytes = add(rays);
    EXPECT_EQ(raysBytes, std::size_t{512} * 512 * 4);
    frames(100);
    const std::size_t cellBytes = add(cell);
    EXPECT_EQ(cellBytes, std::size_t{148} * 148 * 4);
    EXPECT_LT(cellBytes + raysBytes, launchBytes);

    frames(350);  // the launch picture is undrawn for 550 frames, the others for less
    EXPECT_EQ(backend->pictureBytes(), panelBytes + launchBytes + raysBytes + cellBytes) << "none idle long enough";
    frames(300);  // all three idle, 9 MB: the launch picture goes, then the rays; the cell fits
    EXPECT_EQ(backend->pictureBytes(), panelBytes + cellBytes);
    frames(2000);  // within the megabyte, an idle picture stays
    EXPECT_EQ(backend->pictureBytes(), panelBytes + cellBytes);

    // Drawn again, the rays are loaded again.
    backend->BeginFrame();
    EXPECT_NE(backend->Texture(rays), nullptr);
    EXPECT_EQ(backend->pictureBytes(), panelBytes + cellBytes + raysBytes);
    // One name asked for frame after frame, changed in place: each time the picture it names now.
    std::string name = cell;
    const TextureHandle cellTex = backend->Texture(name);
    name = panel;
    EXPECT_EQ(backend->Texture(name), backend->Texture(panel));
    EXPECT_NE(backend->Texture(name), cellTex);
    // A low-memory warning frees everything; the same name then loads its picture again.
    backend->ReleaseCaches();
    EXPECT_EQ(backend->pictureBytes(), 0u);
    backend->BeginFrame();
    EXPECT_NE(backend->Texture(name), nullptr);
    EXPECT_EQ(backend->pictureBytes(), panelBytes);
}

// A counting score makes a new large text every frame; those already replaced go once the texts
// pass a megabyte, while a text drawn every frame (the best score) keeps its texture.
TEST(PictureCacheTest, ACountingScoreKeepsTheTextsWithinAFewMegabytes) {
    auto backend = MakeSoftwareBackend(64, 64);
    TextRequest best;
    best.text = "Best 4242";
    best.pixelSize = 48;
    backend->BeginFrame();
    TextureHandle bestTex = backend->TextTexture(best);
    if (!bestTex) GTEST_SKIP() << "no font here";
    std::size_t peak = 0, made = 0;
    for (int score = 1000; score < 1300; ++score) {
        backend->BeginFrame();
        EXPECT_EQ(backend->TextTexture(best), bestTex) << score;
        TextRequest r;
        r.text = std::to_string(score);
        r.pixelSize = 160;
        TextureHandle t = backend->TextTexture(r);
        ASSERT_NE(t, nullptr);
        int w = 0, h = 0;
        backend->TextureSize(t, &w, &h);
        made += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        peak = std::max(peak, backend->textBytes());
        backend->EndFrame();
    }
    EXPECT_GT(made, std::size_t{4} << 20);  // the texts are large enough for the bound to matter
    EXPECT_LE(peak, (std::size_t{1} << 20) + (std::size_t{256} << 10));
}

}  // namespace

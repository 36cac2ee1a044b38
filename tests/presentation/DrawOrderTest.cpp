// How sprites are drawn: the order of a camera's sprites and the canvas in front of it (a canvas
// covers the sprites of its sorting layer and below, a sprite on a higher layer covers the
// canvas), and an animated look drawn one whole frame at a time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/GameServices.h"
#include "record/GameDataManager.h"

using namespace engine;

namespace {

TEST(DrawOrderTest, ASpriteOnAHigherLayerIsDrawnOverTheCanvasInFrontOfItsCamera) {
    Driver driver;
    Screen::SetSize(90, 160);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    // A red panel over the whole view, on the camera's canvas.
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    auto* panelGo = GameObject::CreateWith<RectTransform>("panel", canvasGo->transform());
    static_cast<RectTransform*>(panelGo->transform())->FillParent();
    panelGo->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    // A white cell face, tinted blue, in the middle of the view, under the panel's plane.
    auto* spriteGo = GameObject::Create("sprite");
    spriteGo->transform()->SetLocalScale({4, 4, 1});
    auto* sprite = spriteGo->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Load("cell_shape");
    sprite->color = Color(0, 0, 1, 1);
    sprite->sortingOrder = 50;
    driver.Frame();

    auto backend = MakeSoftwareBackend(90, 160);
    ASSERT_TRUE(backend->drawsPixels());
    auto centre = [&] {
        FrameRenderer::Draw(*backend);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadPixels(rgba, w, h));
        const size_t i = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
        return std::vector<int>{rgba.at(i), rgba.at(i + 1), rgba.at(i + 2)};
    };
    EXPECT_EQ(centre(), (std::vector<int>{255, 0, 0})) << "however high its order, a sprite of the canvas's layer is under it";
    sprite->sortingLayer = 1;
    EXPECT_EQ(centre(), (std::vector<int>{0, 0, 255})) << "a sprite on a higher layer covers the canvas";
    canvas->sortingLayer = 1;
    EXPECT_EQ(centre(), (std::vector<int>{255, 0, 0})) << "the canvas raised to the sprite's layer covers it again";
    World::Reset();
}

// A sprite whose material steps through whole pictures shows one of them at a time, the same
// all across the sprite (no picture split into two halves), in the order and at the pace asked.
TEST(DrawOrderTest, AnAnimatedLookIsOneWholeFrameAtATime) {
    Driver driver;
    Screen::SetSize(90, 160);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    auto* go = GameObject::Create("cell");
    go->transform()->SetLocalScale({8, 8, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load("cell_blue");
    auto material = Material::Make("frames");
    material->floats["_Speed"] = 1;  // one cycle a second: each of the two frames half a second
    material->frames = {Sprite::Load("cell_red"), Sprite::Load("cell_yellow")};
    sr->material = material;
    auto backend = MakeSoftwareBackend(90, 160);
    ASSERT_TRUE(backend->drawsPixels());
    // Which frame the left and the right part of the cell show: 'r' red, 'y' yellow, else '?'.
    auto seen = [&] {
        FrameRenderer::Draw(*backend);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadPixels(rgba, w, h));
        std::string out;
        for (int x : {w / 2 - 12, w / 2 + 12}) {
            const size_t i = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            const int r = rgba.at(i), g = rgba.at(i + 1), b = rgba.at(i + 2);
            out += r > 180 && g < 140 && b < 140 ? 'r' : r > 180 && g > 150 && b < 120 ? 'y' : '?';
        }
        return out;
    };
    std::string timeline;
    for (int i = 0; i < 8; ++i) {
        timeline += seen() + " ";
        driver.Frame(0.25f);
    }
    EXPECT_EQ(timeline, "rr rr yy yy rr rr yy yy ");
    World::Reset();
}

// A GPU window draws its frames with less fill work (no clear under the opaque background, no
// background under the opaque board, opaque pictures unblended): the same game frame comes out
// the same, pixel for pixel, with far fewer pixels written. (Played here on SDL's software
// renderer at a size where the background is drawn pixel for pixel, so the cut pieces sample
// exactly as the whole picture, as a GPU does at any size.)
TEST(DrawOrderTest, AWindowFrameDrawsTheSamePictureWithLessFill) {
    DriverOptions o;
    o.screenWidth = 360;
    o.screenHeight = 640;
    Driver driver(o);
    GameDataManager::Instance()->data->tutorialStep = 7;
    SceneManager::LoadScene(1);
    driver.Seconds(1.5f);
    auto plain = MakeSoftwareBackend(360, 640);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    auto window = WrapRenderer(renderer, 360, 640, LessFill::Always);
    FrameRenderer::Draw(*plain);
    FrameRenderer::Draw(*window);
    std::vector<std::uint8_t> a, b;
    int w = 0, h = 0;
    ASSERT_TRUE(plain->ReadPixels(a, w, h));
    ASSERT_TRUE(window->ReadPixels(b, w, h));
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, 0u) << "the same picture";
    const double before = plain->lastFrame()->PixelsWritten(w, h) / static_cast<double>(w * h);
    const double after = window->lastFrame()->PixelsWritten(w, h) / static_cast<double>(w * h);
    EXPECT_LT(after, before - 1.4) << "no clear, and no background under the board";
    window.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    World::Reset();
    GameServices::Reset();
}

// Fake textures: any non-null pointer; the "cover" one is opaque throughout, the other not.
struct FakeOpacity : TextureOpacity {
    SDL_Texture* opaqueTexture = nullptr;
    bool Opaque(SDL_Texture* t, const SDL_Rect&) const override { return t == opaqueTexture; }
    bool OpaqueCore(SDL_Texture* t, const SDL_Rect& src, SDL_Rect* core) const override {
        if (t != opaqueTexture) return false;
        *core = src;
        return true;
    }
};

// A scaled picture under an opaque one is cut into pieces around it: the pieces start and end on
// whole source pixels (each screen pixel keeps its place in the picture), cover every pixel
// outside the cover exactly once, and the clear is left out under the cover.
TEST(DrawOrderTest, HiddenPartsAreLeftOutAndTheRestIsCutOnSourcePixels) {
    auto* background = reinterpret_cast<SDL_Texture*>(0x1000);
    auto* board = reinterpret_cast<SDL_Texture*>(0x2000);
    FakeOpacity opacity;
    opacity.opaqueTexture = board;
    DrawList list, out;
    list.ClearRect({0, 0, 0, 255}, {0, 0, 300, 300}, true);
    list.Copy(background, {0, 0, 100, 100}, {0, 0, 300, 300}, SDL_FLIP_NONE, {255, 255, 255, 200});
    list.Copy(board, {0, 0, 10, 10}, {61, 91, 179, 118}, SDL_FLIP_NONE, {255, 255, 255, 255});
    list.Optimise(opacity, 300, 300, out, 100);
    // The board: unblended, as it was.
    ASSERT_FALSE(out.commands().empty());
    const DrawCommand& last = out.commands().back();
    EXPECT_EQ(last.texture, board);
    EXPECT_TRUE(last.opaque);
    // The background's pieces: where each screen pixel comes from.
    std::vector<int> layers(300 * 300, 0);
    for (const DrawCommand& d : out.commands()) {
        if (d.texture != background) continue;
        EXPECT_FLOAT_EQ(d.dst.x, static_cast<float>(d.rect.x) * 3);
        EXPECT_FLOAT_EQ(d.dst.y, static_cast<float>(d.rect.y) * 3);
        EXPECT_FLOAT_EQ(d.dst.w, static_cast<float>(d.rect.w) * 3);
        EXPECT_FLOAT_EQ(d.dst.h, static_cast<float>(d.rect.h) * 3);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (x + 0.5f > d.dst.x && x + 0.5f < d.dst.x + d.dst.w && y + 0.5f > d.dst.y && y + 0.5f < d.dst.y + d.dst.h)
                    ++layers[static_cast<size_t>(y * 300 + x)];
    }
    int outsideOnce = 0, outside = 0, inside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool underBoard = x >= 61 && x < 240 && y >= 91 && y < 209;
            const int n = layers[static_cast<size_t>(y * 300 + x)];
            if (underBoard) {
                inside += n > 0;
            } else {
                ++outside;
                outsideOnce += n == 1;
            }
        }
    EXPECT_EQ(outsideOnce, outside) << "every pixel beside the board shows the background once";
    EXPECT_LT(inside, 179 * 118 / 10) << "hardly any background is drawn under the board";
    // Under the board neither the clear nor the (translucent) background is drawn any more.
    EXPECT_LT(out.PixelsWritten(300, 300), list.PixelsWritten(300, 300) - 1.8 * 179 * 118);
}

}  // namespace

// How sprites are drawn: the order of a camera's sprites and the canvas in front of it (a canvas
// covers the sprites of its sorting layer and below, a sprite on a higher layer covers the
// canvas), and an animated look drawn one whole frame at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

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

}  // namespace

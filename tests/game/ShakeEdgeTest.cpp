// The game screen while the camera shakes (a big removal): the background still fills the whole
// picture, so no strip of the camera's bare clear colour shows at an edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "game_ui/GameServices.h"
#include "game_ui/ShakeCamera.h"
#include "record/GameDataManager.h"

using namespace engine;

namespace {

// Renders a shaking game in software and looks for the camera's clear colour along the picture's
// borders. The game first runs for a second, then three shakes start together, and each of the
// next 30 frames is drawn and read back. Frames with a displaced camera are counted too, since a
// still camera would prove nothing.
TEST(ShakeEdgeTest, TheBackgroundCoversTheViewWhileTheCameraShakes) {
    DriverOptions o;
    o.screenWidth = 180;
    o.screenHeight = 320;
    Driver driver(o);
    GameDataManager::Instance()->data->tutorialStep = 7;
    SceneManager::LoadScene(1);
    driver.Seconds(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    ShakeCamera* shake = ShakeCamera::OfMainCamera();
    ASSERT_NE(shake, nullptr);
    const Color bare = cam->backgroundColor;
    auto backend = MakeSoftwareBackend(180, 320);
    ASSERT_TRUE(backend->drawsPixels());
    // The board's own removal shake, three times over.
    for (int i = 0; i < 3; ++i) shake->Play(0, 0.2f, 0.07f);
    int bareEdgePixels = 0, shaken = 0;
    // The rest position is taken before the loop's first frame; any difference from it counts as
    // shaken.
    const Vector3 rest = cam->transform()->position();
    for (int frame = 0; frame < 30; ++frame) {
        driver.Frame();
        if (!(cam->transform()->position() == rest)) ++shaken;
        FrameRenderer::Draw(*backend);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(backend->ReadPixels(px, w, h));
        auto isBare = [&](int x, int y) {
            // Four bytes per pixel, row by row: at width 180, pixel (179, 4) starts at byte (4 *
            // 180 + 179) * 4 = 3596.
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            return std::abs(px[i] - static_cast<int>(bare.r * 255)) < 3 &&
                   std::abs(px[i + 1] - static_cast<int>(bare.g * 255)) < 3 &&
                   std::abs(px[i + 2] - static_cast<int>(bare.b * 255)) < 3;
        };
        // Every fourth pixel on all four edges: at 180x320 that is 160 samples on the sides and 90
        // on top and bottom per frame.
        for (int y = 0; y < h; y += 4) bareEdgePixels += isBare(0, y) + isBare(w - 1, y);
        for (int x = 0; x < w; x += 4) bareEdgePixels += isBare(x, 0) + isBare(x, h - 1);
    }
    EXPECT_GT(shaken, 10) << "the camera really shook";
    EXPECT_EQ(bareEdgePixels, 0);
    World::Reset();
    GameServices::Reset();
}

}  // namespace

/*
 * Covers time labels and the camera shake. The label functions are pure and are checked from a
 * table. The shake tests build a tagged main camera, queue shakes on its shaker and compare the
 * position frame by frame with the start. The rule behind them is that a shake leaves no trace:
 * once it ends or is stopped, the camera stands exactly where it began.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game_ui/ShakeCamera.h"
#include "game_ui/ValueUtils.h"

using namespace engine;

TEST(ValueUtilsTest, FormatsTimes) {
    struct Case {
        long long seconds;
        const char* full;
        const char* minSec;
    };
    // 3725 s is 1 h 2 min 5 s. The short form drops whole hours, so 3600 reads 00:00. Hours aren't
    // wrapped at a day and may take three digits, and negative times show as zero.
    const Case cases[] = {
        {0, "00:00:00", "00:00"},    {59, "00:00:59", "00:59"},      {3725, "01:02:05", "02:05"},
        {3600, "01:00:00", "00:00"}, {360000, "100:00:00", "00:00"}, {-5, "00:00:00", "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueUtils::ToTimeFull(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(ValueUtils::ToTimeMinSec(c.seconds), c.minSec) << c.seconds;
    }
}

class ShakeCameraTest : public ::testing::Test {
protected:
    // The tag and the Camera must be in place before OfMainCamera looks for the main camera.
    void SetUp() override {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>();
        go->transform()->SetPosition(start);
        shaker = ShakeCamera::OfMainCamera();
    }
    void TearDown() override { World::Reset(); }
    Driver driver;
    Vector3 start{0.5f, -1.0f, -10.0f};
    ShakeCamera* shaker = nullptr;
};

TEST_F(ShakeCameraTest, QueuedShakesRunBackToBackAndReturnExactly) {
    ASSERT_NE(shaker, nullptr);
    // Asking again returns the same component, so callers share one queue.
    EXPECT_EQ(ShakeCamera::OfMainCamera(), shaker);
    shaker->Play(0, 0.2f, 0.07f);
    shaker->Play(0, 0.2f, 0.07f);
    bool moved = false;
    int framesShaking = 0;
    for (int i = 0; i < 60; ++i) {
        driver.Frame();
        Vector3 p = shaker->transform()->position();
        // Two queued shakes of 0.2 s at 60 frames per second make about 24 frames. Overlapping
        // shakes would give about 12.
        if (shaker->isShake) ++framesShaking;
        if (p.x != start.x || p.y != start.y) {
            moved = true;
            EXPECT_LE(std::abs(p.x - start.x), 0.07f + 1e-5f);
            EXPECT_LE(std::abs(p.y - start.y), 0.07f + 1e-5f);
        }
        EXPECT_EQ(p.z, start.z);
    }
    EXPECT_TRUE(moved);
    // About 0.4 s at 60 frames per second.
    EXPECT_GE(framesShaking, 22);
    EXPECT_LE(framesShaking, 27);
    EXPECT_FALSE(shaker->isPlaying);
    EXPECT_EQ(shaker->transform()->position(), start);
}

TEST_F(ShakeCameraTest, ShortRequestsHaveNoEffect) {
    shaker->Play(0, 0.05f, 0.5f);
    for (int i = 0; i < 10; ++i) {
        driver.Frame();
        EXPECT_EQ(shaker->transform()->position(), start);
    }
    EXPECT_FALSE(shaker->isPlaying);
}

TEST_F(ShakeCameraTest, SwingsAlternateAlongTheAxis) {
    shaker->Play(1, 0.5f, 0.1f);
    driver.Frame();
    // The first swing is read after two frames. One more frame gives the opposite swing, for
    // example 0.1 and then -0.1, while y stays untouched.
    driver.Frame();
    const float x1 = shaker->transform()->position().x - start.x;
    driver.Frame();
    const float x2 = shaker->transform()->position().x - start.x;
    EXPECT_NEAR(std::abs(x1), 0.1f, 1e-5f);
    EXPECT_NEAR(x1, -x2, 1e-5f);
    EXPECT_EQ(shaker->transform()->position().y, start.y);
    // Only three frames of the 0.5 s shake have run, so Stop itself has to put the camera back and
    // empty the queue.
    shaker->Stop();
    EXPECT_EQ(shaker->transform()->position(), start);
    EXPECT_TRUE(shaker->paramQueue.empty());
}

TEST_F(ShakeCameraTest, DisablingAnIdleShakerLeavesTheCameraAlone) {
    // A shaker that never played has no start position to restore, so disabling it must not write
    // one.
    shaker->SetEnabled(false);
    EXPECT_EQ(shaker->transform()->position(), start);
}

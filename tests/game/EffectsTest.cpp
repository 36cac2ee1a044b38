/*
 * Runs the board's visual effects on real pooled objects, with a Driver supplying the frames. A
 * burst is taken from the pool by name, plays, deactivates itself and can be handed out again. The
 * trail instead hangs under a moving cell and shows its speed through its opacity.
 */
#include <gtest/gtest.h>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "framework/pool/PoolManager.h"
#include "game_ui/BurstEffect.h"

using namespace engine;

class EffectsTest : public ::testing::Test {
protected:
    void TearDown() override { World::Reset(); }
    Driver driver;
};

TEST_F(EffectsTest, EveryBoardEffectComesFromThePoolAndGoesBack) {
    const char* names[] = {"PS_BlockCrush_Blue",    "PS_BlockCrush_Green",  "PS_BlockCrush_Purple",  "PS_BlockCrush_Red",
                           "PS_BlockCrush_Yellow",  "PS_BlockCrush_Colour", "PS_SecondColor_Blue",   "PS_SecondColor_Green",
                           "PS_SecondColor_Purple", "PS_SecondColor_Red",   "PS_SecondColor_Yellow", "PS_ChangeToColour",
                           "PS_clear3row"};
    for (const char* n : names) {
        GameObject* fx = VektaFramework::PoolManager::Instance()->CreateObject(n, true, nullptr);
        ASSERT_NE(fx, nullptr) << n;
        ASSERT_NE(fx->GetComponent<BurstEffect>(), nullptr) << n;
        // One second must be enough for the burst to finish and go inactive, with no call from the
        // test to return it.
        driver.Seconds(1.0f);
        EXPECT_FALSE(fx->activeSelf()) << n << " should be back in the pool";
        // Taken again, the same object plays again.
        driver.Seconds(0.2f);
        GameObject* again = VektaFramework::PoolManager::Instance()->CreateObject(n, true, nullptr);
        // Pointer equality shows reuse: a second copy made by the pool would also be active, but
        // would be another object.
        EXPECT_EQ(again, fx) << n;
        EXPECT_TRUE(again->activeSelf());
    }
}

TEST_F(EffectsTest, TrailStretchesWhileItsCellMovesAndRestsWhenStill) {
    auto* cell = GameObject::Create("cell");
    GameObject* trail = VektaFramework::PoolManager::Instance()->CreateObject("PS_BlockGroupTrail", true, cell->transform());
    ASSERT_NE(trail, nullptr);
    auto* t = trail->GetComponent<BlockTrail>();
    ASSERT_NE(t, nullptr);
    driver.Frame();
    // The first pass sets the cell where it already stands, so ten passes make nine real steps of
    // 0.2 units.
    for (int i = 0; i < 10; ++i) {
        cell->transform()->SetPosition({0, 0.2f * static_cast<float>(i), 0});
        driver.Frame();
    }
    // Read straight after the last step, before standing still can fade the streak.
    const float moving = t->streak->color.a;
    EXPECT_GT(moving, 0.3f);
    driver.Seconds(1.0f);
    EXPECT_LT(t->streak->color.a, 0.05f);
}

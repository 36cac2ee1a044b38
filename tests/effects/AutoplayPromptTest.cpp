// The demo player in the real scenes is not stopped by a rating prompt: it declines it and plays on.
#include <gtest/gtest.h>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "platform/desktop/PluginSimulator.h"
#include "record/GameDataManager.h"

using namespace engine;

namespace {

// Runs the demo player in the real game scene, opens a rating prompt in its way, and waits until
// the popup has gone and play has moved on.
TEST(AutoplayPromptTest, TheDemoPlayerDeclinesARatingPromptAndPlaysOn) {
    Driver driver;
    VektaFramework::PluginSimOptions o;
    o.readOptionsFile = false;
    auto sim = VektaFramework::PluginSimulator::Install(o);
    GameDataManager::Instance()->data->tutorialStep = 7;
    SceneManager::LoadScene(0);
    ASSERT_TRUE(driver.RunUntil([] { return SceneManager::GetActiveScene().name == "Game" && GameField::inst; }, 400));
    auto* player = GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
    player->thinkTime = 0;
    // This handle turns false if the player object is destroyed, so the wait below stops short of
    // reading a dead pointer.
    Ptr<DemoPlayer> keep = player;

    ASSERT_TRUE(GameServices::OpenPopup("CommentPopup"));
    auto* pm = VektaFramework::PopupManager::Instance();
    ASSERT_TRUE(pm->IsShowing());
    const int movesBefore = player->moves;
    // More than movesBefore + 2 asks for at least three further moves, so a single one already
    // under way is not enough.
    ASSERT_TRUE(driver.RunUntil([&] { return keep && !pm->IsShowing() && keep->moves > movesBefore + 2; }, 3000));
    EXPECT_FALSE(GameDataManager::Instance()->data->isEvaluate);  // declined, not rated
}

}  // namespace

/*
 * Runs the application's start without a player: scene 0 brings up the Launcher, the services are
 * initialised, and after a counted wait the game scene opens. The Driver supplies frames and key
 * presses, and World::Reset clears the scene state between tests. The back key is checked through
 * the global appHooks.
 */
#include <gtest/gtest.h>

#include "app_ui/AppHooks.h"
#include "app_ui/AppInit.h"
#include "app_ui/Launcher.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/Lang.h"
#include "game_ui/SceneIndex.h"

using namespace engine;

class AppStartTest : public ::testing::Test {
protected:
    void TearDown() override { World::Reset(); }
    Driver driver;
};

TEST(LauncherLanguageTest, ChinaStartsInChineseOthersInEnglish) {
    EXPECT_STREQ(Launcher::LanguageForPlatform(0), "Chinese");
    EXPECT_STREQ(Launcher::LanguageForPlatform(1), "English");
    EXPECT_STREQ(Launcher::LanguageForPlatform(2), "English");
}

// The enum has to agree with the registered order, because the tests below load scenes by bare
// number.
TEST_F(AppStartTest, ScenesAreRegisteredByIndexAndName) {
    EXPECT_EQ(SceneManager::BuildIndexOf("Login"), static_cast<int>(SceneIndex::Login));
    EXPECT_EQ(SceneManager::BuildIndexOf("Game"), static_cast<int>(SceneIndex::Game));
}

TEST_F(AppStartTest, LaunchWaitsForTheCounterThenOpensTheGameScene) {
    SceneManager::LoadScene(0);
    driver.Frame();
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Login");
    auto* launcher = World::FindObjectOfType<Launcher>();
    ASSERT_NE(launcher, nullptr);
    driver.Frame();
    // Calling front or back on an empty list is undefined, so the test stops here if nothing was
    // initialised.
    ASSERT_FALSE(AppInit::initialised().empty());
    EXPECT_EQ(AppInit::initialised().front(), "AppInit");
    EXPECT_EQ(AppInit::initialised().back(), "GameDataManager");
    int frames = 0;
    // The limit of 300 turns a launch that never switches into a failed check instead of an
    // endless loop.
    while (SceneManager::GetActiveScene().name == "Login" && frames < 300) {
        driver.Frame();
        ++frames;
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    // The load itself is instant: only the counter holds the switch back.
    EXPECT_GE(frames, 99);
    EXPECT_LE(frames, 110);
}

TEST_F(AppStartTest, BackKeyReachesTheHandlerInEveryScene) {
    int pressed = 0;
    auto saved = appHooks.backPressed;
    // The lambda refers to a local counter, so the saved handler must be put back before the test
    // returns.
    appHooks.backPressed = [&] { ++pressed; };
    AppInit::InitApp();
    driver.Key(KeyCode::Escape);
    EXPECT_EQ(pressed, 1);
    SceneManager::LoadScene(1);
    driver.Frames(2);
    driver.Key(KeyCode::Escape);
    // Exactly 2: the handler survives the scene change and is not called twice for one press.
    EXPECT_EQ(pressed, 2);
    appHooks.backPressed = saved;
}

// Tally after tally, the game-over labels keep their counts right and the world tears down
// cleanly (the sanitizer build checks the memory).
#include <gtest/gtest.h>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GameServices.h"
#include "record/GameDataManager.h"

using namespace engine;

TEST(TallyTeardownTest, RepeatedTalliesCountUpAndTheWorldResetsCleanly) {
    Driver driver;
    GameDataManager::Instance()->data->tutorialStep = 7;
    SceneManager::LoadScene(1);
    driver.Frames(2);
    ASSERT_TRUE(GameField::inst);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Each round gives the three values numbers of their own, so a label left over from the
        // round before or fed from the wrong value fails. Round 0 expects 100, 2 and 5; round 7
        // expects 359, 9 and 12.
        GameField::inst->score = 100 + 37 * round;
        GameField::inst->maxCombo = 2 + round;
        GameField::inst->maxDestroyedBlocks = 5 + round;
        auto* over = VektaFramework::PopupManager::Instance()->Show<GameOverPopup>();
        ASSERT_NE(over, nullptr);
        over->Init();
        // The labels are read only after four seconds of frames, because the checks want the final
        // text and not a number on the way to it.
        driver.Seconds(4);
        ASSERT_TRUE(over->score && over->maxCombo && over->maxDestroyed);
        EXPECT_EQ(over->score->text, std::to_string(100 + 37 * round));
        EXPECT_EQ(over->maxCombo->text, std::to_string(2 + round));
        EXPECT_EQ(over->maxDestroyed->text, std::to_string(5 + round));
        ASSERT_TRUE(over->btnStart && over->btnStart->activeSelf());
        // The restart goes through the popup's own click handler and gets three frames to act
        // before the next round writes its values through GameField::inst, which is looked up
        // afresh each time.
        over->OnRestartClick();
        driver.Frames(3);
    }
    World::Reset();
    GameServices::Reset();
}

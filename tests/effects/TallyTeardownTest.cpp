// Tally after tally, the game-over labels keep their counts right and the world tears down
// cleanly (the sanitizer build checks the memory).
#include <gtest/gtest.h>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "record/GameDataManager.h"

using namespace engine;

// Plays the end of a game through the real popup, with results written straight into the field
// instead of played for. The first test runs eight tallies in one world, restarting between them,
// so whatever one tally leaves behind is still there for the next. The second builds a fresh world
// for each language and looks at the popup before and after the grade appears.
TEST(TallyTeardownTest, RepeatedTalliesCountUpAndTheWorldResetsCleanly) {
    Driver driver;
    GameDataManager::Instance()->data->tutorialStep = 7;
    SceneManager::LoadScene(1);
    driver.Frames(2);
    ASSERT_TRUE(GameField::inst);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Each round has its own numbers, so a label left over from the round before fails: round
        // 0 expects 100, 2 and 5, round 7 expects 359, 9 and 12.
        GameField::inst->score = 100 + 37 * round;
        GameField::inst->maxCombo = 2 + round;
        GameField::inst->maxDestroyedBlocks = 5 + round;
        auto* over = VektaFramework::PopupManager::Instance()->Show<GameOverPopup>();
        ASSERT_NE(over, nullptr);
        over->Init();
        driver.Seconds(4);
        ASSERT_TRUE(over->score && over->maxCombo && over->maxDestroyed);
        EXPECT_EQ(over->score->text, std::to_string(100 + 37 * round));
        EXPECT_EQ(over->maxCombo->text, std::to_string(2 + round));
        EXPECT_EQ(over->maxDestroyed->text, std::to_string(5 + round));
        ASSERT_TRUE(over->btnStart && over->btnStart->activeSelf());
        over->OnRestartClick();
        // The next round reads GameField::inst again after these frames; no pointer to the field
        // is held across the restart.
        driver.Frames(3);
    }
    World::Reset();
    GameServices::Reset();
}

// The grade comes with a line that says what it measures, in the player's language, within its
// box; it is hidden until the grade shows.
TEST(TallyTeardownTest, TheGradeSaysWhatItMeasures) {
    // Kept as a copy, because the language set in the loop outlasts World::Reset and is put back
    // at the end.
    const std::string before = GameLang::Current();
    for (const std::string language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        Driver driver;
        GameLang::Set(language);
        GameDataManager::Instance()->data->tutorialStep = 7;
        SceneManager::LoadScene(1);
        driver.Frames(2);
        ASSERT_TRUE(GameField::inst);
        GameField::inst->maxCombo = 5;
        GameField::inst->maxDestroyedBlocks = 10;
        auto* over = VektaFramework::PopupManager::Instance()->Show<GameOverPopup>();
        ASSERT_NE(over, nullptr);
        over->Init();
        driver.Seconds(1);
        ASSERT_TRUE(over->gradeNote);
        EXPECT_FALSE(over->gradeNote->activeInHierarchy()) << "not before the grade";
        // Four seconds in all since Init, the same wait as in the tally test.
        driver.Seconds(3);
        ASSERT_TRUE(over->grade->gameObject()->activeInHierarchy());
        EXPECT_TRUE(over->gradeNote->activeInHierarchy());
        auto* note = over->gradeNote->GetComponent<engine::Text>();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text, GameLang::Translate("gradeExplained"));
        // The check above would also pass if Translate returned the key itself; this one rules
        // that out.
        EXPECT_NE(note->text, "gradeExplained") << "the term has a text";
        auto* box = engine::ComponentAs<engine::RectTransform>(note->transform());
        EXPECT_LE(note->preferredHeight(), box->sizeDelta().y) << "the whole line fits its box";
        World::Reset();
        GameServices::Reset();
    }
    GameLang::Set(before);
}

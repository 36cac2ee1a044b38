// What the revival popup tells the player, pressed with the pointer in the real game scene: what
// a revival does, a "No thanks" that ends the game, and a revival video closed before its end,
// which pays nothing and says so.
#include "EconomyFixture.h"

#include "board/GameField.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/RevivalPopup.h"
#include "game_ui/Tips.h"
#include "support/TapUi.h"

using VektaFramework::PopupManager;

namespace {

// Drives the revival popup by simulated pointer taps in the game scene. LoseTheGame loads the
// scene, fills the board and returns the popup that the loss opens; the tests then tap its
// buttons, answer the video with CloseEarly or Watch, and read the texts, GameField::reviveTimes
// and the record's round. LoseTheGame and ShownTip hand back null when nothing was found, so
// callers check the result before using it.
struct RevivalFeedbackTest : AppScreensFixture {
    void SetUp() override {
        AppScreensFixture::SetUp();
        // Step 7 starts a returning player's game, so no tutorial gets between the taps and the
        // popup.
        data().tutorialStep = 7;
    }
    void TearDown() override {
        // The scene's objects go before the base fixture takes down what it set up.
        engine::World::Reset();
        AppScreensFixture::TearDown();
    }
    RevivalPopup* LoseTheGame() {
        engine::SceneManager::LoadScene(1);
        d.Seconds(1.5f);
        GameField* f = GameField::inst.get();
        if (!f || !f->hooks.showPopup) return nullptr;
        // No room left for any piece: the game is lost as the step would find it.
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 9; ++c)
                if (!f->CellAt({r, c})) f->PlaceCell({r, c}, (r + c) % 2 ? ColorType::Blue : ColorType::Red, ColorType::None);
        // GameLost runs only once the board itself agrees that no move is left, so a wrong fill
        // shows up as a null popup.
        if (!f->LoseIfStuck()) return nullptr;
        f->GameLost();
        d.Seconds(0.5f);
        auto all = engine::World::FindObjectsOfType<RevivalPopup>();
        return all.empty() ? nullptr : all.front();
    }
    static engine::GameObject* Child(engine::Component* c, const std::string& path) {
        engine::Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static Tips* ShownTip() {
        auto all = engine::World::FindObjectsOfType<Tips>();
        return all.empty() ? nullptr : all.front();
    }
};

struct RevivalWordsTest : RevivalFeedbackTest, ::testing::WithParamInterface<const char*> {};

TEST_P(RevivalWordsTest, ThePopupSaysWhatRevivingDoesAndNoThanksEndsTheGame) {
    GameLang::Set(GetParam());
    // Taken before the loss, since ending the game raises the round by one.
    const int round = data().round;
    RevivalPopup* revival = LoseTheGame();
    ASSERT_NE(revival, nullptr);
    engine::GameObject* explain = Child(revival, "panel/reviveTips");
    ASSERT_NE(explain, nullptr);
    EXPECT_EQ(explain->GetComponent<engine::Text>()->text, GameLang::Translate("reviveTips"));
    engine::GameObject* noThanks = Child(revival, "panel/btnNoThanks");
    ASSERT_NE(noThanks, nullptr);
    EXPECT_EQ(Child(revival, "panel/btnNoThanks/label")->GetComponent<engine::Text>()->text, GameLang::Translate("noThanks"));
    TapUi(d, noThanks);
    d.Seconds(0.5f);
    EXPECT_FALSE(revival->gameObject()->activeSelf());
    EXPECT_FALSE(engine::World::FindObjectsOfType<GameOverPopup>().empty()) << "the tally follows";
    EXPECT_EQ(data().round, round + 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, RevivalWordsTest, ::testing::Values("English", "Chinese"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(RevivalFeedbackTest, AVideoClosedBeforeItsEndRevivesNothingAndSaysItMustBeWatched) {
    GameLang::Set("Chinese");
    RevivalPopup* revival = LoseTheGame();
    ASSERT_NE(revival, nullptr);
    ASSERT_TRUE(revival->btnRestart && revival->btnRestart->activeInHierarchy());
    ASSERT_TRUE(GameServices::IsVideoReady());
    // reviveTimes counts down: it holds through the closed video and falls by one after the
    // watched one.
    const int revivals = GameField::inst->reviveTimes;
    TapUi(d, revival->btnRestart.get());
    CloseEarly();
    Tips* tip = ShownTip();
    ASSERT_NE(tip, nullptr) << "closing early is explained";
    EXPECT_EQ(tip->tipsText->text, GameLang::Translate("videoNotFinished"));
    EXPECT_TRUE(revival->gameObject()->activeSelf()) << "no revival";
    EXPECT_EQ(GameField::inst->reviveTimes, revivals);

    // Watched to its end, the next video revives and tells nothing of the kind.
    d.Seconds(3.0f);
    // The first tip must have gone by now, or the check after the second video could not tell an
    // old tip from a new one.
    ASSERT_EQ(ShownTip(), nullptr);
    ASSERT_TRUE(GameServices::IsVideoReady());
    TapUi(d, revival->btnRestart.get());
    Watch();
    EXPECT_EQ(ShownTip(), nullptr);
    EXPECT_FALSE(revival->gameObject()->activeSelf());
    EXPECT_EQ(GameField::inst->reviveTimes, revivals - 1);
}

}  // namespace

// The game's own tip box in the real game scene: shown by the screens that tell the player
// something, replaced at once by a newer tip, faded out and closed after its time.
#include <gtest/gtest.h>

#include "app_ui/AppTips.h"
#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/Tips.h"
#include "record/GameDataManager.h"
#include "support/GameStart.h"
#include "support/TapUi.h"

using namespace engine;

namespace {

class TipBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
        AppTips::Clear();
    }
    GameData* Data() { return GameDataManager::Instance()->data.get(); }
    GameField* Start() {
        Data()->tutorialStep = 7;
        Data()->round = 1;
        return StartGameScene(driver);
    }
    // The tip popups made so far, shown or not (the popup manager keeps each by class name).
    static int TipObjects() {
        int n = 0;
        for (auto& [name, popup] : VektaFramework::PopupManager::Instance()->_dialogPool)
            if (popup && dynamic_cast<Tips*>(popup.get())) ++n;
        return n;
    }
    static Tips* Showing() {
        auto tips = World::FindObjectsOfType<Tips>();
        return tips.empty() ? nullptr : tips.front();
    }
    Driver driver;
};

TEST_F(TipBoxTest, RefreshPastTheLimitShowsTheTipInTheGamesOwnBoxForItsTime) {
    Data()->SetRefreshTimes(3);
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    Data()->nowRefreshTimes = 2;  // both refreshes of this game are spent
    ASSERT_EQ(Showing(), nullptr);
    Transform* refresh = MainUI::inst->transform()->Find("refreshBtn");
    ASSERT_NE(refresh, nullptr);
    TapUi(driver, refresh->gameObject());

    Tips* tip = Showing();
    ASSERT_NE(tip, nullptr) << "the refresh limit is told in the tip box";
    ASSERT_TRUE(tip->tipsText && tip->bgImage);
    EXPECT_EQ(tip->tipsText->text, GameLang::Translate("propLimitTips"));
    EXPECT_NE(tip->tipsText->text, "propLimitTips");
    EXPECT_TRUE(tip->isShowing);
    EXPECT_FLOAT_EQ(tip->bgImage->color.a, 1.0f);
    EXPECT_FALSE(VektaFramework::PopupManager::Instance()->IsShowing()) << "a tip does not hold the game";
    EXPECT_EQ(Data()->RefreshTimes(), 3) << "nothing was spent";

    // Up to its 2.5 s it stays fully shown; a 0.1 s fade later it is closed.
    driver.Seconds(2.3f);
    EXPECT_EQ(Showing(), tip);
    EXPECT_FLOAT_EQ(tip->tipsText->color.a, 1.0f);
    driver.Seconds(0.5f);
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_FALSE(tip->isShowing);
}

TEST_F(TipBoxTest, ANewTipReplacesTheOldOneAtOnceAndGetsItsFullTime) {
    ASSERT_NE(Start(), nullptr);
    Tips* first = Tips::ShowText("Purchase cancelled", 2.5f);
    ASSERT_NE(first, nullptr);
    driver.Seconds(2.0f);
    // The second tip comes while the first is still up, and again while the first would fade.
    Tips* second = Tips::ShowText("Purchase failed", 2.5f);
    EXPECT_EQ(second, first) << "one tip box, reused";
    EXPECT_EQ(second->tipsText->text, "Purchase failed");
    EXPECT_EQ(TipObjects(), 1);
    EXPECT_EQ(World::FindObjectsOfType<Tips>().size(), 1u);
    driver.Seconds(2.3f);  // past the first tip's end: the second keeps its own 2.5 s
    ASSERT_EQ(Showing(), second);
    EXPECT_FLOAT_EQ(second->tipsText->color.a, 1.0f);
    EXPECT_FLOAT_EQ(second->bgImage->color.a, 1.0f);

    // A tip that comes in the middle of the fade is shown opaque and for its full time too.
    driver.Seconds(0.25f);
    ASSERT_EQ(Showing(), second);
    ASSERT_FALSE(second->isShowing) << "fading out";
    Tips::Show(2);
    EXPECT_EQ(second->tipsText->text, GameLang::Translate("dailyTimesLimitTips"));
    driver.Seconds(0.2f);
    ASSERT_EQ(Showing(), second) << "the old fade does not close the new tip";
    EXPECT_FLOAT_EQ(second->tipsText->color.a, 1.0f);
    EXPECT_FLOAT_EQ(second->bgImage->color.a, 1.0f);
    driver.Seconds(2.6f);
    EXPECT_EQ(Showing(), nullptr);

    // Out of range and unusual durations: nothing shown, or the usual time.
    EXPECT_EQ(Tips::Show(3), nullptr);
    EXPECT_EQ(Tips::Show(-1), nullptr);
    EXPECT_EQ(Showing(), nullptr);
    Tips::ShowText("x", 0);
    driver.Seconds(2.3f);
    EXPECT_NE(Showing(), nullptr);
    driver.Seconds(0.5f);
    EXPECT_EQ(Showing(), nullptr);
}

TEST_F(TipBoxTest, TheShopsTipsGoToTheTipBox) {
    ASSERT_NE(Start(), nullptr);
    AppTips::ShowIndex(AppTips::kCdLimit);
    Tips* tip = Showing();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->tipsText->text, GameLang::Translate("cdLimitTips"));
    AppTips::ShowText("Already Sold Out!", 2.5f);
    EXPECT_EQ(tip->tipsText->text, "Already Sold Out!");
    EXPECT_EQ(Showing(), tip);
}

}  // namespace

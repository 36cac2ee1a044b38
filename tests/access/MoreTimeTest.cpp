// More time: the revival offer's countdown lasts three times as long and the player can stop it
// (and go on); it never runs out while the settings are open over it; tips stay three times as
// long. Without the setting the countdown keeps its ten seconds and has no stop button.
#include "access/AccessFixture.h"
#include "app_ui/SettingPopup.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/RevivalPopup.h"
#include "game_ui/Tips.h"

namespace {

struct MoreTimeTest : AccessFixture {
    RevivalPopup* OpenRevival() {
        auto* p = VektaFramework::PopupManager::Instance()->Show<RevivalPopup>();
        d.Frames(2);
        return p;
    }
    static bool Over() {
        for (auto* p : engine::World::FindObjectsOfType<GameOverPopup>())
            if (p->gameObject()->activeInHierarchy()) return true;
        return false;
    }
    // Seconds of play until the offer runs out (at most `limit`).
    float SecondsUntilOver(float limit) {
        float t = 0;
        while (!Over() && t < limit) {
            d.Frame();
            t += d.dt();
        }
        return t;
    }
};

TEST_F(MoreTimeTest, TheCountdownIsTenSecondsOrThirtyWithMoreTime) {
    struct Case {
        bool moreTime;
        float seconds;
    } cases[] = {{false, 10}, {true, 30}};
    for (const Case& c : cases) {
        data().moreTime = c.moreTime;
        StartGame();
        RevivalPopup* p = OpenRevival();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->timeCountTxt->text, std::to_string(static_cast<int>(c.seconds)));
        EXPECT_EQ(p->btnStopClock->activeSelf(), c.moreTime);
        const float took = SecondsUntilOver(c.seconds + 5);
        EXPECT_NEAR(took, c.seconds, 0.2f) << (c.moreTime ? "more time" : "default");
        VektaFramework::PopupManager::Instance()->HideAllDialog();
    }
}

TEST_F(MoreTimeTest, TheStopButtonStopsTheCountdownAndStartsItAgain) {
    data().moreTime = true;
    StartGame();
    RevivalPopup* p = OpenRevival();
    ASSERT_TRUE(p);
    d.Seconds(5);
    TapControl(Control("btnStopClock"));
    const float left = p->time;
    d.Seconds(60);
    EXPECT_FALSE(Over());
    EXPECT_FLOAT_EQ(p->time, left);
    EXPECT_EQ(p->stopClockTxt->text, "Go on");
    TapControl(Control("btnStopClock"));
    EXPECT_NEAR(SecondsUntilOver(60), left, 0.2f);
}

TEST_F(MoreTimeTest, TheCountdownWaitsWhileTheSettingsAreOpen) {
    StartGame();
    RevivalPopup* p = OpenRevival();
    ASSERT_TRUE(p);
    d.Seconds(3);
    const float left = p->time;
    auto* settings = VektaFramework::PopupManager::Instance()->Show<SettingPopup>();
    ASSERT_TRUE(settings);
    d.Seconds(30);
    EXPECT_FALSE(Over());
    EXPECT_FLOAT_EQ(p->time, left);
    settings->ClickClose();
    d.Seconds(1);
    EXPECT_LT(p->time, left);
}

TEST_F(MoreTimeTest, ATipStaysThreeTimesAsLong) {
    StartGame();
    for (const bool more : {false, true}) {
        data().moreTime = more;
        Tips* tip = Tips::ShowText("A tip", 2.0f);
        ASSERT_TRUE(tip);
        d.Seconds(more ? 5.5f : 1.5f);
        EXPECT_TRUE(tip->isShowing);
        d.Seconds(1.0f);
        EXPECT_FALSE(tip->isShowing) << (more ? "more time" : "default");
    }
}

}  // namespace

// The app screens' popups on the popup manager: the shop's widgets follow its rules, the shop
// opened by the revival popup resumes it when closed, rewards replace each other, the settings'
// grey sliders and platform rows, the rank tabs, and the frame-rate label.
#include "EconomyFixture.h"

#include "app_ui/AppScreens.h"
#include "app_ui/AppUi.h"
#include "app_ui/RankUI.h"
#include "app_ui/RewardPopup.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/ShopPopup.h"
#include "app_ui/SmallPopups.h"
#include "engine/World.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "platform/PlatformDataHelper.h"
#include "record/GameSetting.h"
#include "services/audio/AudioManager.h"
#include "services/ui/UIFps.h"
#include "support/TapUi.h"

using VektaFramework::PopupManager;

namespace {

// The helpers look widgets up by their path under a popup or item. Active is false for a missing
// child as well as for a hidden one, so a false result alone does not prove that the path exists.
struct PopupsTest : AppScreensFixture {
    bool Active(engine::GameObject* go, const std::string& path) {
        engine::GameObject* c = AppUi::Child(go, path);
        return c && c->activeInHierarchy();
    }
    std::string TextAt(engine::GameObject* go, const std::string& path) {
        engine::GameObject* c = AppUi::Child(go, path);
        auto* t = c ? c->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST_F(PopupsTest, TheShopShowsPricesBadgesAndSoldOutStates) {
    ShopPopup* shop = PopupManager::Instance()->Show<ShopPopup>();
    ASSERT_TRUE(shop);
    d.Frames(2);
    ASSERT_EQ(shop->diamondList.size(), 5u);
    EXPECT_EQ(TextAt(shop->diamondList[1].get(), "mask/Cost"), "$4.99");
    EXPECT_EQ(TextAt(shop->starterPack.get(), "mask/DiamondCount"), "x60");
    EXPECT_TRUE(Active(shop->diamondList[1].get(), "mask/ExtraBgImage"));
    // One purchase changes two items: the pack loses its first-purchase badge, and the advert
    // removal counts as owned because a diamond pack includes it. The badge was checked as visible
    // just before, so its absence afterwards comes from the purchase.
    shop->OnDiamondItemClick(1);
    Buy();
    EXPECT_FALSE(Active(shop->diamondList[1].get(), "mask/ExtraBgImage"));
    EXPECT_TRUE(Active(shop->removeAD.get(), "mask/SoldOut"));
    EXPECT_FALSE(Active(shop->removeAD.get(), "mask/Cost"));
    // The reward popup shows what was bought, on top.
    auto* reward = PopupManager::Instance()->Show<RewardPopup>();
    // A single entry is expected: the advert removal that came with the pack is not listed beside
    // the diamonds.
    ASSERT_EQ(reward->Shown().size(), 1u);
    EXPECT_EQ(TextAt(reward->Shown()[0], "count"), "x660");
}

TEST_F(PopupsTest, TheShopClockRunsWhileOpenAndResumesFromTheStoredTime) {
    ShopPopup* shop = PopupManager::Instance()->Show<ShopPopup>();
    d.Frames(2);
    // The free diamonds are paid for with a video, so the cooldown label replaces the video button
    // only once Watch has seen the advert through.
    shop->OnDiamondFreeClick();
    Watch();
    EXPECT_FALSE(shop->diamondFreeVideo->activeSelf());
    EXPECT_TRUE(shop->diamondFreeCD->gameObject()->activeSelf());
    const std::string first = shop->diamondFreeCD->text;
    // Two values are accepted because the frames run around the video may already have carried the
    // countdown past its first second.
    EXPECT_TRUE(first == "05:00" || first == "04:59") << first;
    d.Seconds(3.0f);
    EXPECT_NE(shop->diamondFreeCD->text, first);
    shop->ClickClose();
    d.Seconds(1.0f);
    // The cooldown is 300 seconds; moving the clock on by 120 leaves 180, shown as 03:00. The
    // popup is closed meanwhile, so the value has to come from the stored time and not from a
    // counter kept by the open shop. The seconds of frames run above do not show in the result.
    Later(120);
    shop = PopupManager::Instance()->Show<ShopPopup>();
    d.Frame();
    EXPECT_EQ(shop->diamondFreeCD->text, "03:00");
}

TEST_F(PopupsTest, AShopOpenedByTheRevivalResumesItWhenClosedWhateverWasBought) {
    // Counts the calls of the close callback. It is captured by reference, and the checks compare
    // running totals: 0 while the shop is open, 1 after it closes, 2 after the free-diamond popup.
    int resumed = 0;
    ASSERT_TRUE(GameServices::OpenPopup("ShopPopup", [&] { ++resumed; }));
    ShopPopup* shop = PopupManager::Instance()->Show<ShopPopup>();
    d.Frames(2);
    shop->OnDiamondItemClick(0);
    Buy();
    EXPECT_EQ(resumed, 0);
    shop->ClickClose();
    d.Seconds(1.0f);
    EXPECT_EQ(resumed, 1);
    // A later shop opened from the main screen resumes nothing.
    ASSERT_TRUE(GameServices::OpenPopup("ShopPopup"));
    // This shop was opened without a callback. A total still at 1 shows that the callback of the
    // earlier opening was dropped after use and not kept with the popup.
    d.Frames(2);
    PopupManager::Instance()->Show<ShopPopup>()->ClickClose();
    d.Seconds(1.0f);
    EXPECT_EQ(resumed, 1);
    // The same for the free-diamond popup.
    ASSERT_TRUE(GameServices::OpenPopup("FreeDiamondPopup", [&] { ++resumed; }));
    d.Frames(2);
    PopupManager::Instance()->Show<FreeDiamondPopup>()->ClickClose();
    d.Seconds(1.0f);
    EXPECT_EQ(resumed, 2);
}

TEST_F(PopupsTest, ShowRewardTwiceShowsOnlyTheSecondSet) {
    auto* reward = PopupManager::Instance()->Show<RewardPopup>();
    ASSERT_TRUE(reward);
    // The two sets differ in size and in diamond count, so both kinds of leftover would show:
    // appending would give four entries, and a stale diamond entry would read x60 instead of x10.
    reward->ShowReward(std::vector<RewardItem>{{"removeAD", ""}, {"diamond", "x60"}, {"refresh", "x5"}});
    reward->ShowReward(std::vector<RewardItem>{{"diamond", "x10"}});
    d.Frame();
    ASSERT_EQ(reward->Shown().size(), 1u);
    EXPECT_EQ(TextAt(reward->Shown()[0], "count"), "x10");
    EXPECT_EQ(reward->dicImg.at("diamond"), "icon_diamond");
    // The template itself stays hidden and unfilled.
    engine::GameObject* templ = reward->rewardContent->transform()->GetChild(0)->gameObject();
    // The template is the first child of the content, and filled entries are listed apart from it
    // in Shown. Writing a reward into the template itself would leave text in its count label.
    EXPECT_FALSE(templ->activeSelf());
    EXPECT_EQ(TextAt(templ, "count"), "");
}

TEST_F(PopupsTest, TheSettingsGreyASwitchedOffSliderAndPickTheRowsOfThePlatform) {
    auto* audio = VektaFramework::AudioManager::Instance();
    audio->SetIsSoundOn(true);
    audio->SetIsMusicOn(true);
    // The platform is set before the popup is shown, so the rows checked below are the ones picked
    // for it: no vibration row, but a row for deleting the data.
    GameSetting::Instance()->platform = ReleasePlatform::Facebook;
    auto* s = PopupManager::Instance()->Show<SettingPopup>();
    ASSERT_TRUE(s);
    d.Frame();
    EXPECT_FALSE(s->shake->activeSelf());
    EXPECT_TRUE(s->deleteData->activeSelf());
    EXPECT_FALSE(SettingPopup::IsGrey(s->soundSlider.get()));
    // Changing the toggle has to reach both the audio manager and the look of its own slider; the
    // music slider must keep its colour.
    s->soundActivate->SetIsOn(false);
    EXPECT_FALSE(audio->IsSoundOn());
    EXPECT_TRUE(SettingPopup::IsGrey(s->soundSlider.get()));
    EXPECT_FALSE(SettingPopup::IsGrey(s->musicSlider.get()));
    // Moving a greyed slider still stores the volume, but it neither switches the sound back on
    // nor removes the grey.
    s->soundSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(audio->SoundVolume(), 0.25f);
    EXPECT_TRUE(SettingPopup::IsGrey(s->soundSlider.get()));
    // Reopened: the toggles follow the stored switches.
    s->ClickClose();
    d.Seconds(1.0f);
    s = PopupManager::Instance()->Show<SettingPopup>();
    d.Frame();
    EXPECT_FALSE(s->soundActivate->isOn());
    EXPECT_TRUE(s->musicActivate->isOn());
}

TEST_F(PopupsTest, DeletingTheDataThroughTheConfirmationStartsAFreshRecord) {
    // Both values differ from those of a fresh record (0 diamonds, tutorial step 1), so the checks
    // at the end can pass only if the record was really reset.
    data().SetDiamond(40);
    data().tutorialStep = 8;
    auto* s = PopupManager::Instance()->Show<SettingPopup>();
    d.Frame();
    // The button in the settings only asks; the deletion itself happens in the confirmation popup,
    // which also closes itself afterwards.
    s->OnDeleteUserDataClick();
    auto* confirm = PopupManager::Instance()->Show<DeleteUserDataPopup>();
    ASSERT_TRUE(confirm);
    confirm->OnDeleteClick();
    d.Seconds(1.0f);
    EXPECT_EQ(data().Diamond(), 0);
    EXPECT_EQ(data().tutorialStep, 1);
    EXPECT_FALSE(confirm->gameObject()->activeSelf());
}

TEST_F(PopupsTest, TheRankScreenAlwaysOpensOnTheWeeklyTabAtTheTop) {
    auto* rank = PopupManager::Instance()->Show<RankUI>();
    ASSERT_TRUE(rank);
    d.Frames(2);
    EXPECT_TRUE(rank->weeklyRank->activeSelf());
    EXPECT_FALSE(rank->topScore->activeSelf());
    // No game server here: the weekly page says the ranking cannot be loaded, with an empty list.
    EXPECT_EQ(rank->logic.weekly.state, RankBoard::State::Offline);
    EXPECT_EQ(rank->weeklyRankList->totalCount, 0);
    rank->topTab->SetIsOn(true);
    d.Frames(2);
    EXPECT_TRUE(rank->topScore->activeSelf());
    // Taken after the tab's first load, so that selecting the tab again can be compared with it.
    const int topLoads = rank->topLoads;
    rank->topTab->SetIsOn(true);  // the open tab again: no reload
    EXPECT_EQ(rank->topLoads, topLoads);
    // The popup is closed while the top tab is selected, so opening on the weekly tab again shows
    // that the last selection is not remembered.
    rank->ClickClose();
    d.Seconds(1.0f);
    rank = PopupManager::Instance()->Show<RankUI>();
    d.Frames(2);
    EXPECT_EQ(rank->nowSelectTab(), "weekly");
    EXPECT_TRUE(rank->weeklyRank->activeSelf());
    EXPECT_FALSE(rank->topScore->activeSelf());
}

// The rating request: the store builds' settings pay nothing for a rating (store policies forbid
// it) and the popups say nothing of a reward; a build whose settings turn the reward on shows and
// pays it once.
TEST_F(PopupsTest, TheRatingPopupsPayOnlyWhereTheBuildRewardsRatings) {
    // The setting is shared by the whole process, so the shipped value is kept here and put back
    // after the loop.
    const bool shipped = GameSetting::Instance()->rewardRating;
    EXPECT_FALSE(shipped) << "the shipped settings reward ratings";
    for (const bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded);
        // Popups are kept once made, and the reward label exists only in a popup built with
        // rewards on. Each round therefore starts from an empty world, and sets the flag before
        // the popup is first opened.
        engine::World::Reset();
        SetUp();
        GameSetting::Instance()->rewardRating = rewarded;
        data().isEvaluate = false;
        const int before = data().RefreshTimes();
        ASSERT_TRUE(GameServices::OpenPopup("CommentPopup"));
        auto* c = PopupManager::Instance()->Show<CommentPopup>();
        d.Frame();
        if (rewarded) {
            ASSERT_TRUE(c->rewardCount);
            EXPECT_EQ(c->rewardCount->text, "x" + std::to_string(GameSetting::Instance()->Evaluate));
        } else {
            EXPECT_FALSE(c->rewardCount);
            EXPECT_TRUE(AppUi::Child(c->gameObject(), "Panel/Ask"));
        }
        TapUi(d, AppUi::Child(c->gameObject(), "Panel/Rate"));
        d.Seconds(1.0f);
        EXPECT_TRUE(data().isEvaluate);
        // Compared with the count taken before the popup opened, so the check does not depend on
        // how many refreshes a new record holds.
        EXPECT_EQ(data().RefreshTimes(), before + (rewarded ? GameSetting::Instance()->Evaluate : 0));
        EXPECT_EQ(track->Named("prop_refresh").size(), rewarded ? 1u : 0u);
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(sim->pagesOpened().size(), 1u) << "the store page opens either way";
        auto* thanks = PopupManager::Instance()->Show<CommentRewardPopup>();
        EXPECT_TRUE(thanks->gameObject()->activeSelf());
        EXPECT_EQ(static_cast<bool>(thanks->rewardCount), rewarded);
        EXPECT_EQ(track->Named("comment_reward").size(), 1u);
        // Emptied so that the second round counts its own events alone.
        track->events.clear();
    }
    GameSetting::Instance()->rewardRating = shipped;
}

TEST_F(PopupsTest, TheFrameRateLabelTakesTheColourOfTheMeanRate) {
    auto* fps = VektaFramework::UIFps::Instance();
    fps->Init();
    d.Frames(40);  // 60 frames per second
    ASSERT_TRUE(fps->label());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the number free.
    EXPECT_EQ(fps->label()->text.rfind("FPS:", 0), 0u);
    EXPECT_EQ(fps->label()->color, (engine::Color{0, 1, 0, 1}));
    // Twenty frames of 1/22 second last about 0.91 seconds, enough for the mean to leave the green
    // range and turn the label yellow.
    for (int i = 0; i < 20; ++i) d.Frame(1.0f / 22);
    EXPECT_EQ(fps->label()->color, (engine::Color{1, 0.92f, 0.016f, 1}));
}

}  // namespace

namespace {

TEST_F(PopupsTest, TheLanguageChoiceOfTheSettingsRetitlesTheOpenScreens) {
    GameLang::Set("English");
    auto* s = PopupManager::Instance()->Show<SettingPopup>();
    d.Frame();
    // Reads the label anew at each call, since the same open popup is retitled in place without
    // being shown again.
    auto title = [&] { return TextAt(s->gameObject(), "Panel/Title"); };
    EXPECT_EQ(title(), "Settings");
    s->chinese->SetIsOn(true);
    EXPECT_EQ(GameLang::Current(), "Chinese");
    EXPECT_EQ(title(), "设置");
    // Choosing the language that is on already changes nothing.
    s->chinese->SetIsOn(true);
    EXPECT_EQ(GameLang::Current(), "Chinese");
    s->english->SetIsOn(true);
    EXPECT_EQ(title(), "Settings");
}

}  // namespace

#include "services/ui/RedPackGUI.h"

namespace {

TEST_F(PopupsTest, CashRewardObjectsHideOutsideTheCashRewardEdition) {
    // The desktop plugin's device data say this is not the cash-reward edition.
    ASSERT_FALSE(VektaFramework::PlatformDataHelper::IsRedVersion());
    engine::GameObject* a = engine::GameObject::Create("cash");
    engine::GameObject* b = engine::GameObject::Create("withdraw");
    engine::GameObject* host = engine::GameObject::Create("host");
    // The host stays inactive until its list is filled, so the component first becomes active with
    // both objects already in it.
    host->SetActive(false);
    auto* red = host->AddComponent<VektaFramework::RedPackGUI>();
    red->guis = {a, b};
    host->SetActive(true);
    d.Frame();
    // Neither object is a child of the host, and activeSelf reads an object's own flag, so each
    // must have been switched off individually.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

}  // namespace

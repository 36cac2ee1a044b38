/*
 * Plays both ends of the advert traffic: a test asks the manager or the mask for something, and a
 * fake bridge records the calls that would go to the Java plugin. The plugin's answers are played
 * by posting reports to the object named AdManager and running a frame, which delivers them. What
 * follows is read from counters in the fixture, from the helper's list of forwarded reports and
 * from the manager's own flags. Each test needs a live engine::Driver before it touches a manager,
 * a bridge or the mask. The mask and the advert settings are also tested alone, without any
 * report.
 */
#include <gtest/gtest.h>

#include "FakeBridge.h"
#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "platform/ADSetting.h"
#include "platform/AdManager.h"
#include "platform/AdMask.h"

using namespace VektaFramework;
using platform_test::FakeBridge;

namespace {

// Records the reports the manager forwards to its helper.
class RecordingAdHelper : public AdHelper {
public:
    // One "method:type" entry per report in order of arrival, so a single vector comparison checks
    // which reports came and in what order.
    std::vector<std::string> forwarded;
    void OnAdShow(const std::string& t) override { forwarded.push_back("OnAdShow:" + t); }
    void OnAdShowEnd(const std::string& t) override { forwarded.push_back("OnAdShowEnd:" + t); }
    void OnAdClose(const std::string& t) override { forwarded.push_back("OnAdClose:" + t); }
    void OnAdClick(const std::string& t) override { forwarded.push_back("OnAdClick:" + t); }
    void OnAdLoadFailed(const std::string& t) override { forwarded.push_back("OnAdLoadFailed:" + t); }
};

// Members are initialised in the order they are declared, so the driver is running before the fake
// bridge is installed and before AdManager::Instance() is asked for. Keep the driver first; it is
// then also the last to be destroyed.
struct AdFixture : ::testing::Test {
    engine::Driver d;
    std::shared_ptr<FakeBridge> bridge = platform_test::InstallFake();
    std::shared_ptr<RecordingAdHelper> helper = std::make_shared<RecordingAdHelper>();
    AdManager* ads = AdManager::Instance();
    int rewards = 0, starts = 0, closes = 0;
    void SetUp() override {
        // The recording helper overrides the report methods alone, so the Show, Hide and readiness
        // calls it inherits still reach the fake bridge.
        ads->Init(helper);
        AdManager::videoStartEvent += engine::Delegate<void()>::Lambda([this] { ++starts; });
        AdManager::videoCloseEvent += engine::Delegate<void()>::Lambda([this] { ++closes; });
    }
    // The editor test switches the platform through a static call. Putting it back here works even
    // when a failed ASSERT has ended the test early.
    void TearDown() override { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); }
    // Post only queues the report; the frame after it delivers it. When this returns, the manager
    // has handled the report, and one frame of game time has passed too.
    void Report(const char* method, const char* type) {
        engine::PluginMessages::Post("AdManager", method, type);
        d.Frame();
    }
    std::function<void()> Reward() {
        return [this] { ++rewards; };
    }
};

// The reward hangs on OnAdShowEnd alone. In the first round the counter is 0 after the show report
// and 1 after the end report, and the close adds nothing. The start event comes with the show
// report.
TEST_F(AdFixture, AVideoWatchedToItsEndPaysOnceAndAnEarlyCloseNothing) {
    ads->ShowVideo("AddRefresh", Reward());
    EXPECT_EQ(bridge->Count("showVideo"), 1);
    Report("OnAdShow", "Video");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(rewards, 0);
    Report("OnAdShowEnd", "Video");
    Report("OnAdClose", "Video");
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 2);  // at its end and at its close

    // This video gets no end report, so neither its close nor the load failure after it may run
    // the new callback: the total stays at the 1 earned above.
    ads->ShowVideo("Restart", Reward());
    Report("OnAdShow", "Video");
    Report("OnAdClose", "Video");
    Report("OnAdLoadFailed", "Video");
    EXPECT_EQ(rewards, 1);
}

// The manager keeps one reward callback, and a later ShowVideo replaces it. Of the two requests
// here the end report therefore pays only the second, and the first callback is lost without being
// run.
TEST_F(AdFixture, TheNewestShowVideoDecidesWhatAnEndReportPays) {
    int first = 0, second = 0;
    ads->ShowVideo("ShopFree", [&] { ++first; });
    ads->ShowVideo("FreeDiamond", [&] { ++second; });
    Report("OnAdShowEnd", "Video");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Report("OnAdShowEnd", "Interstitial");  // other types pay nothing
    EXPECT_EQ(second, 1);
}

// On the editor platform ShowVideo takes a short way: it runs the reward and the close event
// itself and leaves the plugin alone. No frame is run before the checks, so a callback put off to
// the next frame would fail here.
TEST_F(AdFixture, InTheEditorTheRewardRunsBeforeShowVideoReturns) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    ads->ShowVideo("AddRefresh", Reward());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(bridge->Count("showVideo"), 0);
}

TEST_F(AdFixture, TwoShowBannerCallsMakeOnePluginCall) {
    ads->ShowBanner(false);
    ads->ShowBanner(true);
    EXPECT_EQ(bridge->Count("showBanner"), 1);
    // The int 0 comes from the first request, which passed false. The second request, with true,
    // is dropped because a banner is already up.
    EXPECT_EQ(bridge->calls.back().args, (engine::JavaArgs{std::int32_t{0}}));
    EXPECT_TRUE(ads->IsBannerShowing());
    // Hiding clears the showing flag, and that lets the next ShowBanner through: the count goes
    // from 1 to 2.
    ads->HideBanner();
    EXPECT_FALSE(ads->IsBannerShowing());
    ads->ShowBanner(true);
    EXPECT_EQ(bridge->Count("showBanner"), 2);
}

TEST_F(AdFixture, WithAdvertsRemovedOnlyRewardedVideosReachThePlugin) {
    ads->ShowBanner(false);
    ASSERT_EQ(bridge->Count("showBanner"), 1);
    bool removed = true;
    // The hook reads the local variable by reference and is asked again at each request. Setting
    // removed to false further down therefore brings adverts back without installing another hook.
    platformHooks.advertsRemoved = [&removed] { return removed; };
    ads->OnAdvertsRemoved();
    EXPECT_EQ(bridge->Count("hideBanner"), 1);  // the banner goes at the moment of purchase
    EXPECT_FALSE(ads->IsBannerShowing());

    ads->ShowBanner(false);
    ads->ShowSplash();
    ads->ShowOptimizedInter("");
    ads->ShowInterstitial("idle");
    ads->ShowVideoInterstitial("idle");
    ads->ShowNative("settings");
    // The delayed forms must be refused as well. Their delay of 0.5 seconds runs out within the
    // full second driven below, so a request that was only postponed would show up in the counts.
    ads->ShowInterstitial(0.5f, "later");
    ads->ShowNative(0.5f, "later");
    d.Seconds(1.0f);
    // A return to the app that would show a hot splash.
    ads->isHotSplashValid = true;
    // Sixty seconds away with the flag set is well past the ten that a hot splash needs.
    d.Pause();
    d.AdvanceClock(std::chrono::seconds(60));
    d.Resume();
    // showBanner is expected once because of the banner shown before the removal; the other calls
    // must not appear at all. The comparison goes through std::string since == on two char
    // pointers would compare addresses, not text.
    for (const char* call : {"showBanner", "showSplash", "showHotSplash", "showOptimizedInter", "showInterstitial",
                             "showVideoInterstitial", "showNative"})
        EXPECT_EQ(bridge->Count(call), call == std::string("showBanner") ? 1 : 0) << call;
    EXPECT_FALSE(ads->IsBannerShowing());

    // Rewarded videos are exempt from the removal: the player asks for them, and both the plugin
    // call and the payment must still work.
    ads->ShowVideo("AddRefresh", Reward());
    EXPECT_EQ(bridge->Count("showVideo"), 1);
    Report("OnAdShowEnd", "Video");
    EXPECT_EQ(rewards, 1);

    // A second removal report hides nothing more; without the removal adverts come again.
    ads->OnAdvertsRemoved();
    // The banner is already gone, so the count stays at the 1 from the first removal report.
    EXPECT_EQ(bridge->Count("hideBanner"), 1);
    removed = false;
    ads->ShowBanner(false);
    ads->ShowOptimizedInter("");
    // Two calls in all: the banner before the removal and the one just requested.
    EXPECT_EQ(bridge->Count("showBanner"), 2);
    EXPECT_EQ(bridge->Count("showOptimizedInter"), 1);
}

// The fake answers by method name. isVideoReady turns true once its answer is set, while
// isBannerReady, which has been given none, stays false.
TEST_F(AdFixture, ReadinessComesFromThePluginAndIsTrueWithoutAHelper) {
    EXPECT_FALSE(ads->IsVideoReady());
    bridge->answers["isVideoReady"].boolean = true;
    EXPECT_TRUE(ads->IsVideoReady());
    EXPECT_FALSE(ads->IsBannerReady());
    // Without a helper both checks answer true by themselves. The bridge would still say false for
    // the banner, so the result cannot have come from the plugin.
    ads->Init(nullptr);
    EXPECT_TRUE(ads->IsBannerReady());
    EXPECT_TRUE(ads->IsVideoReady());
}

TEST_F(AdFixture, ANativeAdvertBlocksInputUntilItClosesOrIsClicked) {
    // Three ways to lift the mask: the native advert closes, it is clicked, or an advert of
    // another type is clicked. The rounds share one manager, so each begins with a fresh show
    // report that sets mask and flag again.
    for (const auto& [method, type] : std::vector<std::pair<const char*, const char*>>{
             {"OnAdClose", "Native"}, {"OnAdClick", "Native"}, {"OnAdClick", "Interstitial"}}) {
        Report("OnAdShow", "Native");
        EXPECT_TRUE(AdMask::isMasking);
        EXPECT_TRUE(ads->isShowNative);
        // Masking and visibility are separate: the overlay is up and blocks input, but at opacity
        // 0.
        EXPECT_FLOAT_EQ(AdMask::Instance()->Opacity(), 0.0f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // the invisible form does not stop the game
        Report(method, type);
        EXPECT_FALSE(AdMask::isMasking) << method << " " << type;
        EXPECT_FALSE(AdMask::Instance()->IsOverlayShown());
    }
    // A click keeps the native flag until the close report.
    EXPECT_TRUE(ads->isShowNative);
    // The last round ended in a click, so the mask is off while the flag is still set. Only this
    // close report clears it; code that reads isShowNative must allow for that gap.
    Report("OnAdClose", "Native");
    EXPECT_FALSE(ads->isShowNative);
}

TEST_F(AdFixture, ReportsAreForwardedToTheHelper) {
    Report("OnAdShow", "Banner");
    Report("OnAdClick", "Banner");
    Report("OnAdLoadFailed", "Splash");
    // Banner and splash reports are forwarded too, not just those of full-screen adverts that
    // change the manager's state.
    EXPECT_EQ(helper->forwarded, (std::vector<std::string>{"OnAdShow:Banner", "OnAdClick:Banner", "OnAdLoadFailed:Splash"}));
}

TEST_F(AdFixture, UnknownAdvertTypesChangeNothing) {
    ads->isHotSplashValid = true;
    ads->ShowVideo("AddRefresh", Reward());
    // Type names are matched exactly: wrong case, an empty text, a trailing space and an unknown
    // word are all refused. A reward is waiting during the 24 reports, so a loose match on
    // OnAdShowEnd would pay it.
    for (const char* m : {"OnAdShow", "OnAdShowEnd", "OnAdClose", "OnAdClick", "OnAdLoadFailed", "OnAdLoadStart"})
        for (const char* t : {"video", "", "Native ", "Reward"}) Report(m, t);
    EXPECT_EQ(rewards, 0);
    // Neither counter can go below zero, so a sum of 0 means that both are 0.
    EXPECT_EQ(starts + closes, 0);
    EXPECT_TRUE(ads->isHotSplashValid);
    EXPECT_FALSE(AdMask::isMasking);
    EXPECT_TRUE(helper->forwarded.empty());
}

TEST_F(AdFixture, FullScreenShowsAndClicksInvalidateTheHotSplash) {
    for (const auto& [method, type] : std::vector<std::pair<const char*, const char*>>{{"OnAdShow", "Video"},
                                                                                       {"OnAdShow", "Interstitial"},
                                                                                       {"OnAdShow", "VideoInterstitial"},
                                                                                       {"OnAdShowEnd", "Video"},
                                                                                       {"OnAdClick", "Banner"},
                                                                                       {"OnAdClick", "Splash"}}) {
        // Set again for each row, because the report of the row before has cleared it.
        ads->isHotSplashValid = true;
        Report(method, type);
        EXPECT_FALSE(ads->isHotSplashValid) << method << " " << type;
    }
    // The counterpart of the Banner row above: clicking a banner clears the flag, merely showing
    // one does not.
    ads->isHotSplashValid = true;
    Report("OnAdShow", "Banner");
    EXPECT_TRUE(ads->isHotSplashValid);
}

TEST_F(AdFixture, HotSplashNeedsAValidFlagAndTenSecondsAway) {
    // The very first resume never shows one.
    d.Pause();
    d.AdvanceClock(std::chrono::seconds(60));
    d.Resume();
    EXPECT_EQ(bridge->Count("showHotSplash"), 0);
    // The first return sets the flag, and that is what lets the later rows show a splash.
    EXPECT_TRUE(ads->isHotSplashValid);

    struct Away {
        int ms;
        bool shows;
    };
    // The limit is inclusive: 9,000 ms is too short and 10,000 ms is enough. The rows run on one
    // manager, so 45,000 ms also checks that a splash can follow another, and 500 ms that a short
    // absence after a shown splash stays quiet.
    for (const auto& a : std::vector<Away>{{9000, false}, {10000, true}, {45000, true}, {500, false}}) {
        // Pause on a whole second so that the stored second is the pause instant.
        d.SetClock(engine::Clock::time_point(std::chrono::seconds(1781496000)));
        // The bridge keeps its calls across rows, so each row is judged by the difference and not
        // by the total.
        const int before = bridge->Count("showHotSplash");
        d.Pause();
        d.AdvanceClock(std::chrono::milliseconds(a.ms));
        d.Resume();
        EXPECT_EQ(bridge->Count("showHotSplash") - before, a.shows ? 1 : 0) << a.ms;
    }
}

TEST_F(AdFixture, TheStoredPauseTimeIsLocalTextToTheSecond) {
    d.SetClock(engine::Clock::time_point(std::chrono::milliseconds(1781496000750LL)));
    d.Pause();
    ASSERT_TRUE(engine::Prefs::HasKey(AdManager::kPauseTime));
    const std::string stored = engine::Prefs::GetString(AdManager::kPauseTime);
    // Ten characters of date, a space and eight of time make 19, which leaves no room for the 750
    // ms of the clock. The first slash is at index 4 and the first colon at 13 (10 + 1 + 2). Only
    // the layout is checked, so the result does not depend on the machine's time zone.
    EXPECT_EQ(stored.size(), 19u);  // yyyy/MM/dd HH:mm:ss
    EXPECT_EQ(stored[4], '/');
    EXPECT_EQ(stored[13], ':');
}

TEST_F(AdFixture, AnUnreadableStoredPauseTimeShowsNoSplash) {
    ads->isHotSplashValid = true;
    d.Pause();
    // Pausing writes this key, so the bad text has to be planted between pause and resume. The 30
    // seconds and the set flag would otherwise be enough for a splash. A text that cannot be read
    // counts as no known pause, and the flag survives.
    engine::Prefs::SetString(AdManager::kPauseTime, "yesterday-ish");
    d.AdvanceClock(std::chrono::seconds(30));
    d.Resume();
    EXPECT_EQ(bridge->Count("showHotSplash"), 0);
    EXPECT_TRUE(ads->isHotSplashValid);
}

TEST_F(AdFixture, DelayedInterstitialRunsAfterGameTime) {
    ads->ShowInterstitial(1.0f, "idle");
    d.Seconds(0.5f);
    EXPECT_EQ(bridge->Count("showInterstitial"), 0);
    // Brings the game time to 1.1 seconds, clearly past the delay of 1.0, so rounding in the frame
    // steps cannot decide the result.
    d.Seconds(0.6f);
    ASSERT_EQ(bridge->Count("showInterstitial"), 1);
    EXPECT_EQ(bridge->calls.back().args, (engine::JavaArgs{std::string("idle")}));
}

TEST(AdMaskTest, HideRestoresTheTimeScaleOfTheLastShowOrOne) {
    engine::Driver d;
    auto* mask = AdMask::Instance();
    engine::Time::SetTimeScale(0.5f);
    // ShowEmpty saves no time scale. As no Show came before it, Hide falls back to 1 and not to
    // the 0.5 set above.
    mask->ShowEmpty();
    mask->Hide();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    engine::Time::SetTimeScale(0.5f);
    mask->Show();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(AdMask::isMasking);
    EXPECT_FLOAT_EQ(mask->Opacity(), 1.0f);
    // Were the 0 set by the first Show saved here, Hide would leave the game stopped.
    mask->Show();  // a second Show must not save the stopped scale
    mask->Hide();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    engine::Time::SetTimeScale(2.0f);
    // Hide gives back 0.5, the scale saved by the last full Show, and not the 2.0 in force when
    // ShowEmpty was called. The saved value thus outlives the Hide that used it.
    mask->ShowEmpty();
    mask->Hide();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST(AdMaskTest, TipTextFollowsTheSystemLanguage) {
    engine::Driver d;
    // All three Chinese settings share one text; Japanese below stands for the languages that fall
    // back to English.
    for (auto l : {engine::SystemLanguage::Chinese, engine::SystemLanguage::ChineseSimplified,
                   engine::SystemLanguage::ChineseTraditional}) {
        engine::Application::SetSystemLanguage(l);
        EXPECT_EQ(AdMask::TipText(), "广告加载中...");
    }
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Japanese);
    EXPECT_EQ(AdMask::TipText(), "Ad is loading...");
    // The language is set through a static call, so it is put back to English for the tests that
    // follow.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
}

// Init is not called, so the manager has no helper to pass requests to. It still records that a
// banner is showing, so IsBannerShowing tells what was asked for, not what is on the screen. The
// reward stays unpaid, since no end report comes.
TEST(AdManagerNoHelper, StateChangesHappenButNothingIsShown) {
    engine::Driver d;
    auto bridge = platform_test::InstallFake();
    auto* ads = AdManager::Instance();
    int rewards = 0;
    ads->ShowVideo("AddRefresh", [&] { ++rewards; });
    ads->ShowBanner(false);
    ads->ShowSplash();
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_TRUE(ads->IsBannerShowing());
    EXPECT_EQ(rewards, 0);
}

}  // namespace

namespace {
TEST(ADSettingTest, TheCatalogueAssetGivesTheIdleTime) {
    engine::Driver d;
    // The test has no loading step: the first use of Instance() must already give filled settings.
    EXPECT_EQ(ADSetting::Instance()->noActionTime, 30);
    EXPECT_FALSE(ADSetting::Instance()->scoreList.empty());
}
}  // namespace

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
namespace {
TEST(AdMaskTest, TheOverlayIsACanvasAboveEverythingWithTheTip) {
    engine::Driver d;
    engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
    auto* mask = AdMask::Instance();
    EXPECT_EQ(mask->MaskCanvas(), nullptr);  // built on first use
    mask->Show();
    auto* canvasGo = mask->MaskCanvas();
    ASSERT_NE(canvasGo, nullptr);
    EXPECT_EQ(canvasGo->name(), "Canvas");
    auto* canvas = canvasGo->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 32765);
    EXPECT_NE(canvasGo->GetComponent<engine::GraphicRaycaster>(), nullptr);
    // The overlay is found by position: Mask is the first child of Canvas, and Tip the first child
    // of Mask. Putting another child in front of either breaks these lookups.
    auto* maskGo = canvasGo->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(maskGo->name(), "Mask");
    auto* tip = maskGo->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(tip->name(), "Tip");
    EXPECT_EQ(tip->GetComponent<engine::Text>()->text, "广告加载中...");
    EXPECT_EQ(tip->GetComponent<engine::Text>()->fontSize, 45);
    EXPECT_TRUE(mask->IsOverlayShown());
    mask->Hide();
    EXPECT_FALSE(mask->IsOverlayShown());
    mask->ShowEmpty();
    // The same object comes back after Hide and ShowEmpty, so hiding only switches the overlay
    // off. The invisible form uses the same objects with the group's alpha at 0.
    EXPECT_EQ(mask->MaskCanvas(), canvasGo);  // built once
    EXPECT_FLOAT_EQ(maskGo->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
}
}  // namespace

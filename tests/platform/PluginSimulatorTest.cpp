// The desktop plugin answers the real managers with the plugin's reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/AdManager.h"
#include "platform/AdMask.h"
#include "platform/AndroidHelper.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformManager.h"
#include "platform/TrackHelper.h"
#include "platform/TrackManager.h"
#include "platform/desktop/PluginSimulator.h"

using namespace VektaFramework;
using Sheet = PluginSimulator::Sheet;
using Reports = std::vector<std::string>;

namespace {

// The reports AdManager hands on to its helper, in order, while the calls reach the simulator.
class ListeningAdHelper : public AdHelper {
public:
    std::vector<std::string> reports;
    void OnAdLoadFailed(const std::string& t) override { reports.push_back("OnAdLoadFailed:" + t); }
    void OnAdShow(const std::string& t) override { reports.push_back("OnAdShow:" + t); }
    void OnAdShowEnd(const std::string& t) override { reports.push_back("OnAdShowEnd:" + t); }
    void OnAdClose(const std::string& t) override { reports.push_back("OnAdClose:" + t); }
    void OnAdClick(const std::string& t) override { reports.push_back("OnAdClick:" + t); }
};

// Binary mode writes the bytes just as given, and an existing file is replaced. The temporary
// stream closes at the end of the statement, so the text can be read back as soon as this returns.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Parses each line by itself. nlohmann::json::parse throws on a line that is cut off or empty, so
// reading a file this way also checks that it holds whole records only.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Runs the real managers against the simulator instead of a recorder: a request goes from manager
// to simulator, and the simulator's reports come back through the frame loop. The driver is
// declared first because the others need a running engine.
struct SimFixture : ::testing::Test {
    engine::Driver d;
    std::shared_ptr<PluginSimulator> sim;
    std::shared_ptr<ListeningAdHelper> ads = std::make_shared<ListeningAdHelper>();
    int rewards = 0;
    std::vector<std::string> bought, failed;

    // May be called again within a test. It then acts as a new run of the program on the same data
    // directory, since the driver is kept and only the simulator is replaced.
    void Start(PluginSimOptions o = {}) {
        // An options file in the data directory must not change the timings or answers that a test
        // relies on.
        o.readOptionsFile = false;
        // The simulator goes in before the managers start, so whatever they ask the plugin while
        // starting is answered by this one.
        sim = PluginSimulator::Install(o);
        PlatformManager::Instance()->Init();
        AdManager::Instance()->Init(ads);
        TrackManager::Instance()->Init();
    }
    void SetUp() override { Start(); }
    // Undoes the switch to Android made by the login test.
    void TearDown() override { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); }
    // Only opens the store sheet. Neither list changes until the test presses Buy or Cancel and
    // runs another frame.
    void Buy(const std::string& id) {
        PlatformManager::Instance()->DoBilling(
            id, [this](const std::string& i) { bought.push_back(i); }, [this](const std::string& i) { failed.push_back(i); });
        d.Frame();
    }
};

TEST_F(SimFixture, AVideoWatchedToTheEndReportsShowEndAndPays) {
    AdManager::Instance()->ShowVideo("AddRefresh", [this] { ++rewards; });
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, Sheet::Advert);
    EXPECT_EQ(sim->screen().advertType, "Video");
    EXPECT_EQ(sim->screen().situation, "AddRefresh");
    // Stops half a second short of the end, where the countdown must still be running. The full
    // second below goes past the end by about as much, so the length of a frame cannot tip the
    // result.
    d.Seconds(sim->options().videoSeconds - 0.5f);
    EXPECT_GT(sim->screen().remaining, 0.0f);
    EXPECT_EQ(rewards, 0);
    d.Seconds(1.0f);
    EXPECT_TRUE(sim->screen().finished);
    // The reward is paid when the video ends, while its sheet is still up. It is checked again
    // after the close, which must not pay a second time.
    EXPECT_EQ(rewards, 1);
    sim->PressClose();
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, Sheet::None);
    EXPECT_EQ(ads->reports, (Reports{"OnAdShow:Video", "OnAdShowEnd:Video", "OnAdClose:Video"}));
    EXPECT_EQ(rewards, 1);
}

TEST_F(SimFixture, AVideoClosedEarlyPaysNothing) {
    AdManager::Instance()->ShowVideo("Restart", [this] { ++rewards; });
    d.Seconds(1.0f);
    sim->PressClose();
    // Long enough for the video to have ended had it gone on. A closed video must not send a late
    // OnAdShowEnd, since that would pay the reward.
    d.Seconds(10.0f);
    EXPECT_EQ(ads->reports, (Reports{"OnAdShow:Video", "OnAdClose:Video"}));
    EXPECT_EQ(rewards, 0);
}

TEST_F(SimFixture, WithoutAVideoTheLoadFails) {
    // Affects both the readiness answer and the show itself. A caller that asks for a video
    // without checking first gets OnAdLoadFailed in place of a sheet.
    sim->SetVideoReady(false);
    EXPECT_FALSE(AdManager::Instance()->IsVideoReady());
    AdManager::Instance()->ShowVideo("Restart", [this] { ++rewards; });
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, Sheet::None);
    EXPECT_EQ(ads->reports, (Reports{"OnAdLoadFailed:Video"}));
    EXPECT_EQ(rewards, 0);
}

// type is what the sheet and the reports call the advert, which can differ from the name of the
// method that asks for it. With closesItself the test presses nothing and expects the sheet to go
// on its own.
struct AdvertCase {
    std::function<void()> show;
    const char* type;
    bool closesItself;
    Reports reports;
};

TEST_F(SimFixture, EveryFullScreenAdvertSendsItsReports) {
    auto* am = AdManager::Instance();
    // The optimized form appears as a plain Interstitial, and both splashes as Splash. Only the
    // video form sends a show-end report here, and its type is VideoInterstitial, so it cannot pay
    // for a rewarded video.
    const std::vector<AdvertCase> cases = {
        {[am] { am->ShowInterstitial("idle"); }, "Interstitial", false, {"OnAdShow:Interstitial", "OnAdClose:Interstitial"}},
        {[am] { am->ShowOptimizedInter(""); }, "Interstitial", false, {"OnAdShow:Interstitial", "OnAdClose:Interstitial"}},
        {[am] { am->ShowVideoInterstitial("x"); },
         "VideoInterstitial",
         false,
         {"OnAdShow:VideoInterstitial", "OnAdShowEnd:VideoInterstitial", "OnAdClose:VideoInterstitial"}},
        {[am] { am->ShowNative("settings"); }, "Native", false, {"OnAdShow:Native", "OnAdClose:Native"}},
        {[am] { am->ShowSplash(); }, "Splash", true, {"OnAdShow:Splash", "OnAdClose:Splash"}},
        {[am] { am->ShowHotSplash(); }, "Splash", true, {"OnAdShow:Splash", "OnAdClose:Splash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ads->reports.clear();
        c.show();
        d.Frame();
        EXPECT_EQ(sim->screen().advertType, c.type);
        // Six seconds covers the longest wait in the table: by then splashes have left by
        // themselves and the others allow closing.
        d.Seconds(6.0f);
        if (!c.closesItself) {
            EXPECT_EQ(sim->screen().sheet, Sheet::Advert);
            EXPECT_TRUE(sim->screen().canClose);
            sim->PressClose();
            d.Frame();
        }
        EXPECT_EQ(sim->screen().sheet, Sheet::None);
        EXPECT_EQ(ads->reports, c.reports);
    }
    // The native row put up the mask and set the flag, so both must have been cleared by its close
    // report.
    EXPECT_FALSE(AdMask::isMasking);
    EXPECT_FALSE(am->isShowNative);
}

TEST_F(SimFixture, AnInterstitialCannotBeClosedBeforeItsCountdown) {
    AdManager::Instance()->ShowInterstitial("idle");
    d.Frame();
    // Pressed one frame after the show: the press is ignored, not remembered for when the
    // countdown ends. A rewarded video differs, as it can be closed early at the price of the
    // reward.
    sim->PressClose();
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, Sheet::Advert);
    EXPECT_FALSE(sim->screen().canClose);
}

TEST_F(SimFixture, ANativeAdvertMasksTheGameUntilClicked) {
    AdManager::Instance()->ShowNative("settings");
    d.Frame();
    EXPECT_TRUE(AdMask::isMasking);
    EXPECT_TRUE(AdManager::Instance()->isShowNative);
    // Sends a click and no close report. The mask must lift on the click alone, or a player coming
    // back from the advertised page would find the game blocked.
    sim->PressAdvert();
    d.Frame();
    EXPECT_FALSE(AdMask::isMasking);
    EXPECT_EQ(ads->reports, (Reports{"OnAdShow:Native", "OnAdClick:Native"}));
}

TEST_F(SimFixture, ASecondFullScreenAdvertFailsWhileOneIsUp) {
    AdManager::Instance()->ShowInterstitial("a");
    // Both requests are made before a frame runs. The first keeps the screen, and the second is
    // answered at once with a failure of its own type and is not queued for later.
    AdManager::Instance()->ShowVideo("b", [this] { ++rewards; });
    d.Frame();
    EXPECT_EQ(sim->screen().advertType, "Interstitial");
    EXPECT_EQ(ads->reports, (Reports{"OnAdShow:Interstitial", "OnAdLoadFailed:Video"}));
}

TEST_F(SimFixture, TheBannerIsAStripThatComesAndGoes) {
    AdManager::Instance()->ShowBanner(false);
    d.Frame();
    EXPECT_TRUE(sim->screen().bannerShown);
    EXPECT_EQ(ads->reports, (Reports{"OnAdShow:Banner"}));
    AdManager::Instance()->HideBanner();
    // No frame is needed: the strip is gone as soon as HideBanner returns.
    EXPECT_FALSE(sim->screen().bannerShown);
    const auto r = PluginSimulator::BannerRect(1080, 1920);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.width, 1080.0f);
}

TEST_F(SimFixture, TheStoreSheetAnswersBuyAndCancel) {
    Buy("diamond_2");
    EXPECT_EQ(sim->screen().sheet, Sheet::Store);
    EXPECT_EQ(sim->screen().productId, "diamond_2");
    sim->PressBuy();
    d.Frame();
    EXPECT_EQ(bought, std::vector<std::string>{"diamond_2"});
    Buy("ad_remove");
    sim->PressCancel();
    d.Frame();
    // A cancelled purchase goes to the failure callback with its product id. The list of bought
    // products keeps the single entry from the first purchase.
    EXPECT_EQ(failed, std::vector<std::string>{"ad_remove"});
    EXPECT_EQ(bought.size(), 1u);
    EXPECT_EQ(sim->screen().sheet, Sheet::None);
}

TEST_F(SimFixture, PressesAtScreenPointsHitTheSheetButtons) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    Buy("diamond_1");
    // While a sheet is up, PressAt also returns true for a point that hits no button. The game
    // underneath must not react to that press.
    EXPECT_TRUE(sim->PressAt({1, static_cast<float>(h) - 1}));  // outside the buttons: swallowed
    EXPECT_EQ(sim->screen().sheet, Sheet::Store);
    EXPECT_TRUE(sim->PressAt(PluginSimulator::BuyButtonRect(w, h).center()));
    d.Frame();
    EXPECT_EQ(bought, std::vector<std::string>{"diamond_1"});
    // With no sheet up the answer is false, which leaves the press to the game.
    EXPECT_FALSE(sim->PressAt({10, 10}));  // nothing up

    AdManager::Instance()->ShowVideo("AddRefresh", [this] { ++rewards; });
    d.Frame();
    // Closed after a frame or two, long before the end, so the reward checked below stays at 0.
    d.Tap(PluginSimulator::CloseButtonRect(w, h).center());  // a real pointer press in the frame loop
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, Sheet::None);
    EXPECT_EQ(rewards, 0);
}

TEST_F(SimFixture, DeviceDataHasDesktopDefaults) {
    EXPECT_TRUE(PlatformDataHelper::IsPurchaseValid());
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "desktop");
    // rfind with start position 0 matches only at the beginning, so this asks whether the id
    // starts with "desktop-". The rest is left open.
    EXPECT_EQ(PlatformDataHelper::GetPid().rfind("desktop-", 0), 0u);
    EXPECT_EQ(PlatformDataHelper::GetCurrencyCode(), CurrencyCode::USD);
}

TEST_F(SimFixture, DeviceDataFileOverridesDefaultsAndSetDataIsKept) {
    WriteFile(sim->DeviceDataPath(), R"({"kChannel":"qa","kPurchaseValid":false})");
    // The file is read when a simulator starts, so planting it is not enough: a new start has to
    // follow.
    Start();
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "qa");
    EXPECT_FALSE(PlatformDataHelper::IsPurchaseValid());
    EXPECT_EQ(PlatformDataHelper::GetOpenAdLevel(), 1);  // default kept for keys the file does not name
    PlatformManager::Instance()->SetData("kRealName", 1);
    PlatformManager::Instance()->SetData("kAdConfig", std::string("cfg"));
    Start();  // a new run reads what was written
    // Values keep their JSON type through the save: the number comes back as 1 and not as "1". The
    // channel checked last shows that saving also keeps the keys that came from the file.
    EXPECT_EQ(PlatformManager::Instance()->GetData("kRealName", true), nlohmann::ordered_json(1));
    EXPECT_EQ(PlatformManager::Instance()->GetData("kAdConfig", true), nlohmann::ordered_json("cfg"));
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "qa");
}

TEST_F(SimFixture, ADamagedOrHostileDeviceDataFileGivesDefaults) {
    // Valid JSON, but 50,000 arrays deep. A parser that calls itself for each level could use up
    // the stack on it.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // Lies beside the data directory and not in it, as the target for the link planted below.
    const std::string outside = d.dataDir() + "-outside.json";
    WriteFile(outside, R"({"kChannel":"outside"})");
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> plant;
    };
    // Where a row has readable content it names a channel of its own (deep, huge, outside), so a
    // file accepted by mistake shows in GetChannel. The fifo has no writer, and simply opening it
    // for reading would block the program.
    const Case cases[] = {
        {"truncated", [](const std::string& p) { WriteFile(p, "{\"kChannel\":"); }},
        {"nested 50,000 deep", [&](const std::string& p) { WriteFile(p, "{\"kChannel\":\"deep\",\"x\":" + deep + "}"); }},
        {"huge",
         [](const std::string& p) {
             // The filler alone is as long as the limit, so with the braces and keys around it the
             // file is over it, although the JSON is well formed.
             WriteFile(p, "{\"kChannel\":\"huge\",\"x\":\"" + std::string(engine::kMaxRecordJsonBytes, 'x') + "\"}");
         }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link out", [&](const std::string& p) { std::filesystem::create_symlink(outside, p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // mkfifo and create_symlink both fail when the path exists. Removing a link takes away the
        // link itself and leaves its target.
        std::filesystem::remove(sim->DeviceDataPath());
        c.plant(sim->DeviceDataPath());
        Start();  // neither hangs nor overflows the stack
        EXPECT_EQ(PlatformDataHelper::GetChannel(), "desktop");
        PlatformManager::Instance()->SetData("kRealName", 1);  // written as a file of its own
        // symlink_status does not follow links, so a regular file here means that the save
        // replaced the fifo or link instead of writing into it.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(sim->DeviceDataPath())));
    }
    std::ifstream in(outside);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Unchanged text shows that no save went through the link into the file outside.
    EXPECT_EQ(kept, R"({"kChannel":"outside"})");
    std::filesystem::remove(outside);
}

// A damaged device-data file or device id is kept aside (with one line in the log), never
// overwritten by the next save nor silently replaced.
TEST_F(SimFixture, ADamagedDeviceDataFileOrDeviceIdIsKeptAside) {
    namespace fs = std::filesystem;
    // use is the step that makes the program read the planted file, since the device data and the
    // device id are read by different code.
    struct Case {
        const char* file;
        const char* text;
        std::function<void()> use;
    };
    // The second row is valid JSON of the wrong kind, an array where an object is needed. It must
    // be treated as damaged just like the text that breaks off.
    const Case cases[] = {
        {"plugin_data.json", "{\"kChannel\":\"qa\",", [this] { Start(); }},
        {"plugin_data.json", "[\"kChannel\"]", [this] { Start(); }},
        {"device-id", "not an id\n", [] { engine::Application::deviceUniqueIdentifier(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A driver for each row gives it a data directory of its own, so the files counted below
        // come from this row alone.
        engine::Driver fresh;
        const fs::path dir = fresh.dataDir();
        WriteFile((dir / c.file).string(), c.text);
        std::vector<std::string> errors;
        const int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
            if (l >= engine::LogLevel::Error) errors.emplace_back(m);
        });
        engine::Log::SetConsole(false);
        c.use();
        PlatformManager::Instance()->SetData("kRealName", 1);  // the simulator writes its file again
        engine::Log::RemoveSink(sink);
        engine::Log::SetConsole(true);
        // One line in all: the save that follows the damage must not report it again.
        EXPECT_EQ(errors.size(), 1u);
        std::vector<fs::path> aside;
        // Accepts the marker after the full file name, as in "device-id.damaged-", or after
        // plugin_data without its extension. What follows the marker is left open.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(std::string(c.file) + ".damaged-", 0) == 0 ||
                e.path().filename().string().rfind("plugin_data.damaged-", 0) == 0)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream in(aside[0]);
        // The copy must hold the original bytes, so a player's data can still be recovered by
        // hand.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.text);
    }
}

TEST_F(SimFixture, TheAnalyticsLogStartsAfreshAtItsSizeAndKeepsTheOneBefore) {
    namespace fs = std::filesystem;
    PluginSimOptions o;
    // Small enough for the 40 reports below to pass the limit, so that the log has to change
    // files.
    o.analyticsMaxBytes = 300;
    Start(o);
    fs::remove(sim->AnalyticsPath());
    // replace_extension swaps the last extension only: a path ending in ".jsonl" becomes one
    // ending in ".1.jsonl" in the same directory.
    const fs::path older = fs::path(sim->AnalyticsPath()).replace_extension(".1.jsonl");
    fs::remove(older);
    // The leading :: picks the global TrackHelper; VektaFramework has one too, and the using
    // directive above would make the bare name ambiguous.
    for (int i = 0; i < 40; ++i) ::TrackHelper::Guide(i);
    // Both files stay near the size; the newest report is in the current one, whole lines only.
    EXPECT_LE(fs::file_size(sim->AnalyticsPath()), 300u + 200u);
    EXPECT_LE(fs::file_size(older), 300u + 200u);
    const auto lines = ReadLines(sim->AnalyticsPath());
    ASSERT_FALSE(lines.empty());
    // The loop counts from 0 to 39, so 39 is the newest step and must stand last in the current
    // file.
    EXPECT_EQ(lines.back()["data"][1]["guide_step"], 39);
    EXPECT_FALSE(ReadLines(older.string()).empty());
}

TEST_F(SimFixture, OptionsFileCanTakeTheVideoAway) {
    WriteFile((std::filesystem::path(engine::Application::persistentDataPath()) / "plugin_sim.json").string(),
              R"({"videoReady":false,"videoSeconds":1})");
    // Built directly, because Start() turns the reading of this file off. The values must already
    // be in place once the constructor is done.
    auto s = std::make_shared<PluginSimulator>();
    EXPECT_FALSE(s->options().videoReady);
    EXPECT_EQ(s->options().videoSeconds, 1.0f);
}

TEST_F(SimFixture, LoginAnswersWithTheTypeAndThePlayerId) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    std::vector<std::pair<LoginType, std::string>> got;
    PlatformEvent::loginEvent +=
        engine::Delegate<void(LoginType, std::string)>::Lambda([&](LoginType t, std::string id) { got.emplace_back(t, id); });
    // The answer travels as a report, so the event fires in the frame below and not inside Login.
    PlatformManager::Instance()->Login(LoginType::WECHAT);
    d.Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, LoginType::WECHAT);
    // The same id that the device data gives, so a login and later lookups agree on the player.
    EXPECT_EQ(got[0].second, PlatformDataHelper::GetPid());
}

TEST_F(SimFixture, ToastsShowForAWhileAndVibrationsAreCounted) {
    PlatformManager::Instance()->ShowToast("Saved");
    EXPECT_EQ(sim->screen().toasts, std::vector<std::string>{"Saved"});
    // Goes 0.1 seconds past the toast's time. Showing it needed no frame, but taking it down
    // depends on time passing.
    d.Seconds(sim->options().toastSeconds + 0.1f);
    EXPECT_TRUE(sim->screen().toasts.empty());
    AndroidHelper::CallActivityMethod("StartVibrator", {std::vector<std::int64_t>{0, 40}, std::int32_t{-1}});
    EXPECT_EQ(sim->vibrations(), 1);
    EXPECT_TRUE(sim->screen().pulsing);
    d.Seconds(1.0f);
    EXPECT_FALSE(sim->screen().pulsing);
}

TEST_F(SimFixture, AnalyticsAppendOneJsonLinePerCall) {
    // Reports sent while starting up would add lines of their own; the count of 4 below relies on
    // an empty log.
    std::filesystem::remove(sim->AnalyticsPath());
    ::TrackHelper::GameStart();
    ::TrackHelper::Guide(2);
    ::TrackHelper::DiamondTotal(5);
    ::TrackHelper::Diamond(25);
    auto lines = ReadLines(sim->AnalyticsPath());
    ASSERT_EQ(lines.size(), 4u);
    // Guide and GameStart are events, with the name at index 0 of an array and the properties at
    // index 1. DiamondTotal adds to a stored value (userAdd) and Diamond sets one (userSet), whose
    // data is an object read by key.
    EXPECT_EQ(lines[0]["call"], "track");
    EXPECT_EQ(lines[0]["data"], nlohmann::json::parse(R"(["game_start"])"));
    EXPECT_EQ(lines[1]["data"][1]["guide_step"], 2);
    EXPECT_EQ(lines[2]["call"], "userAdd");
    EXPECT_EQ(lines[3]["call"], "userSet");
    EXPECT_EQ(lines[3]["data"]["diamond"], 25);
}

TEST_F(SimFixture, CallsThePluginDoesNotHaveThrowLikeTheJvm) {
    // A method is found only if class, name and signature all fit. Here showVideo lacks its text,
    // and the cases below have an unknown class, an argument too many, and an int where the
    // vibrator takes an array and an int. A wrong helper call thus fails on the desktop as well.
    EXPECT_THROW(AndroidHelper::CallAndroidStatic("com.vekta.plugin.mgr.AdManager", "showVideo"), engine::JavaException);
    EXPECT_THROW(AndroidHelper::CallAndroidStatic("com.vekta.plugin.mgr.Nope", "x"), engine::JavaException);
    EXPECT_THROW(AndroidHelper::CallAndroidStatic<bool>("com.vekta.plugin.mgr.AdManager", "isVideoReady", {1}),
                 engine::JavaException);
    EXPECT_THROW(AndroidHelper::CallActivityMethod("StartVibrator", {std::int32_t{5}}), engine::JavaException);
}

}  // namespace

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/desktop/PluginOverlay.h"
namespace {
TEST_F(SimFixture, TheOverlayShowsTheSheetsAndItsButtonsAnswerTheSimulator) {
    auto* overlay = PluginOverlay::Create(sim);
    // Searches afresh at each use instead of keeping pointers, so it also finds children that were
    // rebuilt after the window changed size. An unknown name gives null.
    auto child = [&](const char* name) -> engine::GameObject* {
        for (int i = 0; i < overlay->transform()->childCount(); ++i)
            if (overlay->transform()->GetChild(i)->gameObject()->name() == name)
                return overlay->transform()->GetChild(i)->gameObject();
        return nullptr;
    };
    d.Frame();
    EXPECT_FALSE(child("Advert")->activeSelf());
    EXPECT_FALSE(child("Store")->activeSelf());
    const int w = engine::Screen::width(), h = engine::Screen::height();

    // A vibration is counted, not drawn: nothing of the overlay comes over the game for it.
    auto shown = [&] {
        // Collects the names of the active children in order. Comparing the list before and after
        // the vibration shows whether anything came up or went away.
        std::vector<std::string> out;
        for (int i = 0; i < overlay->transform()->childCount(); ++i)
            if (overlay->transform()->GetChild(i)->gameObject()->activeSelf())
                out.push_back(overlay->transform()->GetChild(i)->gameObject()->name());
        return out;
    };
    const auto quiet = shown();
    AndroidHelper::CallActivityMethod("StartVibrator", {std::vector<std::int64_t>{0, 60}, std::int32_t{-1}});
    d.Frame();
    EXPECT_TRUE(sim->screen().pulsing);
    EXPECT_EQ(shown(), quiet);

    Buy("diamond_3");
    d.Frame();
    EXPECT_TRUE(child("Store")->activeSelf());
    // The tap lands where the simulator says its button is, so this also checks that a press over
    // the overlay's drawing still reaches the simulator.
    d.Tap(PluginSimulator::BuyButtonRect(w, h).center());
    d.Frame();
    EXPECT_EQ(bought, std::vector<std::string>{"diamond_3"});
    EXPECT_FALSE(child("Store")->activeSelf());

    AdManager::Instance()->ShowVideo("AddRefresh", [this] { ++rewards; });
    d.Frame();
    EXPECT_TRUE(child("Advert")->activeSelf());
    // Half a second past the end, so the tap closes a finished video and the reward counts 1.
    d.Seconds(sim->options().videoSeconds + 0.5f);
    d.Tap(PluginSimulator::CloseButtonRect(w, h).center());
    d.Frame();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(child("Advert")->activeSelf());
    EXPECT_EQ(ads->reports, (Reports{"OnAdShow:Video", "OnAdShowEnd:Video", "OnAdClose:Video"}));

    AdManager::Instance()->ShowBanner(false);
    d.Frame();
    EXPECT_TRUE(child("Banner")->activeSelf());

    // A resized window: the screens are laid out for the new size, and the close button answers
    // where the simulator now puts it.
    engine::Screen::SetSize(w / 2, h / 2);
    // Gives the overlay time to notice the new size and lay itself out again before its children
    // are looked up.
    d.Frames(2);
    ASSERT_NE(child("Banner"), nullptr);
    EXPECT_TRUE(child("Banner")->activeSelf());
    auto* banner = child("Banner")->GetComponent<engine::RectTransform>();
    ASSERT_NE(banner, nullptr);
    // Worked out by the simulator for the halved window. The overlay must use the same rectangle,
    // or what is drawn and what answers a press would drift apart.
    const auto br = PluginSimulator::BannerRect(w / 2, h / 2);
    EXPECT_FLOAT_EQ(banner->sizeDelta().x, br.width);
    EXPECT_FLOAT_EQ(banner->sizeDelta().y, br.height);
    AdManager::Instance()->ShowVideo("AddRefresh", [this] { ++rewards; });
    d.Seconds(sim->options().videoSeconds + 0.5f);
    d.Tap(PluginSimulator::CloseButtonRect(w / 2, h / 2).center());
    d.Frame();
    // The second video was also watched to its end, so the total goes from 1 to 2.
    EXPECT_EQ(rewards, 2);
    EXPECT_FALSE(child("Advert")->activeSelf());
}
}  // namespace

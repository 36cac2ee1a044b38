// Every plugin call of the helpers reaches the right class and method with the right Java types.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "FakeBridge.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/AdHelperBase.h"
#include "platform/AdManager.h"
#include "platform/AndroidHelper.h"
#include "platform/PlatformHelperBase.h"
#include "platform/PlatformManager.h"
#include "platform/PluginReports.h"
#include "platform/TrackManager.h"
#include "platform/fbig/FbIgManager.h"

using namespace VektaFramework;
using platform_test::FakeBridge;

namespace {

// The class names the helpers must hand to the bridge. The table compares them as text, so a class
// moved on the Java side needs a change both here and in the helpers.
constexpr const char* kAd = "com.vekta.plugin.mgr.AdManager";
constexpr const char* kPm = "com.vekta.plugin.mgr.PlatformManager";
constexpr const char* kTm = "com.vekta.plugin.mgr.TrackManager";

// One row of the table: call is run, and cls, method, signature and args are what the bridge must
// have recorded for it. The what field only labels a failure.
struct CallCase {
    const char* what;
    std::function<void()> call;
    const char* cls;
    const char* method;
    const char* signature;
    engine::JavaArgs args;
};

// Runs each helper operation against an emptied recorder and compares the single record left
// behind. The Java side finds a method by its name and signature together, so a wrong argument
// type is as bad as a wrong name.
TEST(BridgeCalls, EachHelperOperationIsOneStaticCallWithItsJavaTypes) {
    engine::Driver d;
    auto bridge = platform_test::InstallFake();
    // The helpers are created directly, without their managers, so none of a manager's own rules
    // can hold back or add a call.
    PlatformHelper ph;
    AdHelper ah;
    VektaFramework::TrackHelper th;
    const std::string s = "AddRefresh";
    // In a signature the brackets hold the argument types and the last code is the result:
    // "(Ljava/lang/String;I)V" takes a String and an int and returns nothing. Some rows are not
    // one-to-one: Logout sends no login type, ShowVideoInterstitial drops its text, and
    // ShowColdSplash calls showSplash. The two setData rows differ only in signature, which is how
    // Java picks the overload.
    const std::vector<CallCase> cases = {
        {"login", [&] { ph.Login(LoginType::WECHAT); }, kPm, "login", "(I)V", {std::int32_t{1}}},
        {"logout", [&] { ph.Logout(LoginType::ALIPAY); }, kPm, "logout", "()V", {}},
        {"doBilling", [&] { ph.DoBilling("diamond_3"); }, kPm, "doBilling", "(Ljava/lang/String;)V", {std::string("diamond_3")}},
        {"getData", [&] { ph.GetData(); }, kPm, "getData", "()Ljava/lang/String;", {}},
        {"setData int",
         [&] { ph.SetData("kRealName", 2); },
         kPm,
         "setData",
         "(Ljava/lang/String;I)V",
         {std::string("kRealName"), std::int32_t{2}}},
        {"setData text",
         [&] { ph.SetData("kAdConfig", std::string("{}")); },
         kPm,
         "setData",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("kAdConfig"), std::string("{}")}},
        {"goGameCenter", [&] { ph.GoGameCenter(); }, kPm, "goGameCenter", "()V", {}},
        {"goComment", [&] { ph.GoComment(); }, kPm, "goComment", "()V", {}},
        {"showUserAgreement", [&] { ph.ShowUserAgreement(); }, kPm, "showUserAgreement", "()V", {}},
        {"showPrivacyPolicy", [&] { ph.ShowPrivacyPolicy(); }, kPm, "showPrivacyPolicy", "()V", {}},
        {"onBackPressed", [&] { ph.OnBackPressed(); }, kPm, "onBackPressed", "()V", {}},
        {"showToast", [&] { ph.ShowToast("hi"); }, kPm, "showToast", "(Ljava/lang/String;)V", {std::string("hi")}},
        {"hideLoadingView", [&] { ph.HideLoadingView(); }, kPm, "hideLoadingView", "()V", {}},
        {"isBannerReady", [&] { ah.IsBannerReady(); }, kAd, "isBannerReady", "()Z", {}},
        {"isVideoReady", [&] { ah.IsVideoReady(); }, kAd, "isVideoReady", "()Z", {}},
        {"showSplash", [&] { ah.ShowColdSplash(); }, kAd, "showSplash", "()V", {}},
        {"showHotSplash", [&] { ah.ShowHotSplash(); }, kAd, "showHotSplash", "()V", {}},
        {"showBanner", [&] { ah.ShowBanner(0); }, kAd, "showBanner", "(I)V", {std::int32_t{0}}},
        {"hideBanner", [&] { ah.HideBanner(); }, kAd, "hideBanner", "()V", {}},
        {"showVideo", [&] { ah.ShowVideo(s); }, kAd, "showVideo", "(Ljava/lang/String;)V", {s}},
        {"showInterstitial", [&] { ah.ShowInterstitial(s); }, kAd, "showInterstitial", "(Ljava/lang/String;)V", {s}},
        {"showOptimizedInter", [&] { ah.ShowOptimizedInter(s); }, kAd, "showOptimizedInter", "(Ljava/lang/String;)V", {s}},
        {"showVideoInterstitial", [&] { ah.ShowVideoInterstitial(s); }, kAd, "showVideoInterstitial", "()V", {}},
        {"showNative", [&] { ah.ShowNative(s); }, kAd, "showNative", "(Ljava/lang/String;)V", {s}},
        {"track",
         [&] { th.Track("[\"game_start\"]"); },
         kTm,
         "track",
         "(Ljava/lang/String;)V",
         {std::string("[\"game_start\"]")}},
        {"userSet", [&] { th.UserSet("{\"a\":1}"); }, kTm, "userSet", "(Ljava/lang/String;)V", {std::string("{\"a\":1}")}},
        {"userAdd", [&] { th.UserAdd("{\"a\":1}"); }, kTm, "userAdd", "(Ljava/lang/String;)V", {std::string("{\"a\":1}")}},
    };
    for (const auto& c : cases) {
        // Leaves this row's call at index 0. The size check below is an ASSERT because the lines
        // after it read that entry.
        bridge->calls.clear();
        c.call();
        ASSERT_EQ(bridge->calls.size(), 1u) << c.what;
        EXPECT_EQ(bridge->calls[0].cls, c.cls) << c.what;
        EXPECT_EQ(bridge->calls[0].method, c.method) << c.what;
        EXPECT_EQ(bridge->calls[0].signature, c.signature) << c.what;
        EXPECT_EQ(bridge->calls[0].args, c.args) << c.what;
    }
}

TEST(BridgeCalls, VibratorGoesToTheActivityWithALongArrayAndAnInt) {
    engine::Driver d;
    auto bridge = platform_test::InstallFake();
    // The C++ types decide the signature: a vector of 64-bit integers becomes "[J" and a 32-bit
    // integer "I". A plain vector of int or a 64-bit second argument would not give the "([JI)V"
    // expected here.
    AndroidHelper::CallActivityMethod("StartVibrator", {std::vector<std::int64_t>{0, 40}, std::int32_t{-1}});
    ASSERT_EQ(bridge->activityCalls.size(), 1u);
    EXPECT_EQ(bridge->activityCalls[0].method, "StartVibrator");
    EXPECT_EQ(bridge->activityCalls[0].signature, "([JI)V");
    // Without an activity the call is dropped quietly: nothing is thrown, and the count stays at
    // the 1 from before.
    bridge->hasActivity = false;
    AndroidHelper::CallActivityMethod("StartVibrator", {std::vector<std::int64_t>{0, 40}, std::int32_t{-1}});
    EXPECT_EQ(bridge->activityCalls.size(), 1u);
}

// No fake is installed here. Calls with a result must give false, an empty text or a null map, and
// the two calls without a result merely have to return, so callers need no check for the platform.
TEST(BridgeCalls, WithoutABridgeNothingIsCalledAndResultsAreDefaults) {
    engine::Driver d;
    EXPECT_FALSE(AndroidHelper::CallAndroidStatic<bool>(kAd, "isVideoReady"));
    EXPECT_EQ(AndroidHelper::CallAndroidStatic<std::string>(kPm, "getData"), "");
    AndroidHelper::CallAndroidStatic(kAd, "showSplash");
    AndroidHelper::CallActivityMethod("StartVibrator");
    EXPECT_EQ(AndroidHelper::ToJavaHashMap({{"a", "b"}}), nullptr);
}

TEST(BridgeCalls, ResultsAndExceptionsComeBackToTheCaller) {
    engine::Driver d;
    auto bridge = platform_test::InstallFake();
    bridge->answers["isVideoReady"].boolean = true;
    bridge->answers["getData"].text = "{\"kPid\":\"7\"}";
    EXPECT_TRUE(AndroidHelper::CallAndroidStatic<bool>(kAd, "isVideoReady"));
    EXPECT_EQ(AndroidHelper::CallAndroidStatic<std::string>(kPm, "getData"), "{\"kPid\":\"7\"}");
    // A null String from Java reaches the caller as an empty text, so callers cannot tell the two
    // apart.
    bridge->answers["getData"].text.reset();  // a Java null
    EXPECT_EQ(AndroidHelper::CallAndroidStatic<std::string>(kPm, "getData"), "");
    // From here on each recorded call throws. The exception must pass through AndroidHelper
    // unchanged, so the caller is the one who has to handle it.
    bridge->onCall = [](const platform_test::RecordedCall&) {
        throw engine::JavaException("java.lang.IllegalStateException", "not ready");
    };
    EXPECT_THROW(AndroidHelper::CallAndroidStatic(kAd, "showSplash"), engine::JavaException);
    // With a bridge in place the map is a real Java object, in contrast to the null pointer given
    // without one.
    auto map = AndroidHelper::ToJavaHashMap({{"k", "v"}});
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ClassName(), "java.util.HashMap");
}

TEST(JavaSignatureTest, EveryArgumentKindHasItsTypeCode) {
    using engine::JavaReturn;
    EXPECT_EQ(engine::JavaSignature({}, JavaReturn::Void), "()V");
    EXPECT_EQ(engine::JavaSignature({true, std::int32_t{1}, std::int64_t{2}, std::string("x"), std::vector<std::int64_t>{},
                                     engine::JavaObjectRef{}},
                                    JavaReturn::Boolean),
              "(ZIJLjava/lang/String;[JLjava/lang/Object;)Z");
    EXPECT_EQ(engine::JavaSignature({}, JavaReturn::String), "()Ljava/lang/String;");
}

// A component standing in for a manager that receives reports.
class Receiver : public engine::Component {
public:
    std::vector<std::pair<std::string, std::string>> got;
    std::vector<std::thread::id> threads;
    // The return value tells the message queue whether the component knew the method. A false
    // makes the report count as unhandled, and it is then logged and dropped.
    bool OnMessage(const std::string& method, const std::string& argument) override {
        if (method != "OnPing") return false;
        got.emplace_back(method, argument);
        // Kept so that the test can compare the delivering thread with its own.
        threads.push_back(std::this_thread::get_id());
        return true;
    }
};

TEST(PluginMessagesTest, ReportsFromAnyThreadArriveOnTheMainThreadAtTheNextFrame) {
    engine::Driver d;
    // The object's name is the address of a report: Post looks for "AdManager" by that text, and
    // the component on it receives the message.
    auto* r = engine::GameObject::Create("AdManager")->AddComponent<Receiver>();
    std::thread t([] {
        for (int i = 0; i < 50; ++i) engine::PluginMessages::Post("AdManager", "OnPing", std::to_string(i));
    });
    // After the join all 50 reports are surely queued. The empty list checked next therefore means
    // that they are being held back, not that the thread was slow.
    t.join();
    EXPECT_TRUE(r->got.empty());  // nothing is delivered outside the frame loop
    // One frame empties the whole queue. The checks below also fix the order: reports arrive as
    // they were posted, so a show can never overtake its close.
    d.Frame();
    ASSERT_EQ(r->got.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r->got[static_cast<size_t>(i)].second, std::to_string(i));
    for (auto id : r->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(PluginMessagesTest, UnknownObjectsAndMethodsAreLoggedAndDropped) {
    engine::Driver d;
    auto* r = engine::GameObject::Create("AdManager")->AddComponent<Receiver>();
    std::vector<std::string> lines;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    // The two bad reports go in first, which shows that a report nobody takes does not stop those
    // behind it.
    engine::PluginMessages::Post("NoSuchObject", "OnPing", "x");
    engine::PluginMessages::Post("AdManager", "OnNoSuchReport", "y");
    engine::PluginMessages::Post("AdManager", "OnPing", "z");
    d.Frame();
    // Taken out before the first ASSERT, which would leave the test on failure while the sink
    // still refers to the local list.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(r->got.size(), 1u);
    EXPECT_EQ(r->got[0].second, "z");
    // Dropped reports are not kept for another attempt, even if an object of that name should
    // appear later.
    EXPECT_EQ(engine::PluginMessages::Pending(), 0u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("NoSuchObject"), std::string::npos);
    EXPECT_NE(lines[1].find("OnNoSuchReport"), std::string::npos);
}

TEST(PluginMessagesTest, AWorldResetDropsQueuedReports) {
    {
        engine::Driver d;
        // No frame is run in this block, so the report is still waiting when its driver is
        // destroyed. It must not reach a manager of the next world.
        engine::PluginMessages::Post("AdManager", "OnPing", "stale");
    }
    engine::Driver d;
    EXPECT_EQ(engine::PluginMessages::Pending(), 0u);
}

}  // namespace

namespace {

// The reports' table: one row per report, its wire name unique, found again by that name, and
// every report handled by the real manager its object names (none falls through unhandled).
TEST(PluginReportsTest, EveryReportHasOneNameAndItsManagerTakesIt) {
    engine::Driver d;
    auto bridge = platform_test::InstallFake();
    // The objects named in the table have to exist before anything is delivered to them, so the
    // three managers are brought up first.
    PlatformManager::Instance()->Init();
    AdManager::Instance()->Init();
    FbIg::FbIgManager::Instance();
    // Handlers are about to get empty arguments and may log that they refuse them. The console is
    // switched on again at the end.
    engine::Log::SetConsole(false);
    std::set<std::pair<std::string, std::string>> names;
    // Together with the set of names this makes the table one-to-one: insert gives false in second
    // when the entry is already there, so a repeated name or a repeated report fails at its row.
    std::set<PluginReport> reports;
    for (const auto& row : kPluginReports) {
        SCOPED_TRACE(std::string(row.object) + "." + row.method);
        EXPECT_TRUE(names.emplace(row.object, row.method).second) << "a wire name used twice";
        EXPECT_TRUE(reports.insert(row.report).second) << "a report with two rows";
        // The two lookups must undo each other: the name leads to the report, and the report leads
        // back to the same method name.
        EXPECT_EQ(FindPluginReport(row.object, row.method), row.report);
        EXPECT_EQ(NameOf(row.report).method, std::string(row.method));
        // The manager takes it (with an argument its handler refuses softly at worst).
        EXPECT_TRUE(engine::PluginMessages::DeliverOne({row.object, row.method, ""}));
    }
    // The object is part of the key: OnAdShow is known, but only under AdManager.
    EXPECT_EQ(FindPluginReport("PlatformManager", "OnAdShow"), std::nullopt) << "another object's report";
    EXPECT_EQ(FindPluginReport("AdManager", "OnNoSuchReport"), std::nullopt);
    engine::Log::SetConsole(true);
}

}  // namespace

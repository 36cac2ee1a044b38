// The JNI bridge against a real JVM: every plugin call reaches the Java test doubles with its
// arguments, and reports sent from Java threads arrive on the main thread at the managers.
#include <gtest/gtest.h>

#include <jni.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "app/PlatformBridge.h"
#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/jni/JniBridge.h"
#include "platform/AdManager.h"
#include "platform/AndroidHelper.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformManager.h"
#include "platform/TrackHelper.h"
#include "platform/TrackManager.h"
#include "platform/desktop/PluginSimulator.h"

using namespace VektaFramework;

namespace {

// Drives the game's platform managers through a JNI bridge into a JVM started inside the test
// process. A global environment creates that JVM once and binds the native report method; the
// fixture then installs a fresh bridge for each of its tests, initialises the managers and empties
// the Java call log. A manager's call goes through the installed bridge to a Java double, which
// logs a line that Drain reads back. Reports travel the other way: they wait in a queue until
// Driver::Frame hands them to the managers and the listening helper. The last tests cover library
// loading and the choice of bridge at start-up.
JavaVM* g_vm = nullptr;

// One JVM for the whole program (a process can start only one).
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The option stores only a pointer into cp, so the string has to live until
        // JNI_CreateJavaVM has returned.
        std::string cp = std::string("-Djava.class.path=") + TS_JAVA_TEST_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = cp.data();
        options[1].optionString = const_cast<char*>("-Xss1m");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the JVM does not know makes creation fail instead of being skipped in silence.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // Creating the JVM also attaches the calling thread to it, which is why env can be used
        // right away and why later tests on this thread need no attach.
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        // JNI_OnLoad does not run by itself in a program that creates its own JVM, so the report
        // method is bound by hand.
        ASSERT_TRUE(engine::JniBridge::RegisterReports(env));
    }
};
// Registration happens during static initialisation, before the tests run. GoogleTest owns the
// object and deletes it; the variable exists only to make the call happen.
[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Records each ad callback together with the thread it ran on. Note appends to both lists, so
// reports[i] and threads[i] describe the same callback.
class ListeningAdHelper : public AdHelper {
public:
    std::vector<std::string> reports;
    std::vector<std::thread::id> threads;
    void OnAdShow(const std::string& t) override { Note("OnAdShow:" + t); }
    void OnAdShowEnd(const std::string& t) override { Note("OnAdShowEnd:" + t); }
    void OnAdClose(const std::string& t) override { Note("OnAdClose:" + t); }
    void Note(std::string s) {
        reports.push_back(std::move(s));
        threads.push_back(std::this_thread::get_id());
    }
};

// Members are built in order, so the Driver exists before SetUp touches a manager and is destroyed
// after the fixture's own pointers to the bridge and the helper.
struct JniFixture : ::testing::Test {
    engine::Driver d;
    std::shared_ptr<engine::JniBridge> bridge;
    std::shared_ptr<ListeningAdHelper> ads = std::make_shared<ListeningAdHelper>();

    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        engine::JniOptions o;
        // JNI wants two spellings of the same class: the slash form to find the class, and the
        // type descriptor with L and a semicolon to find a field of that type.
        o.activityClass = "com/vekta/test/GameActivity";
        o.activityFieldType = "Lcom/vekta/test/GameActivity;";
        bridge = std::make_shared<engine::JniBridge>(g_vm, o);
        engine::JavaBridge::Install(bridge);
        PlatformManager::Instance()->Init();
        AdManager::Instance()->Init(ads);
        TrackManager::Instance()->Init();
        // Drops whatever was logged so far, the Init calls included, so that a test's first Drain
        // shows only its own calls.
        Drain();
    }
    // Some tests switch the platform to Android. It is set through a static call and would
    // otherwise carry over into the next test.
    void TearDown() override { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); }

    // Calls through the fixture's own bridge, not the installed one, so the log stays readable
    // after a test uninstalls or replaces that one. A missing text becomes "<null>", which keeps
    // it distinct from an empty string.
    std::string Java(const char* method, const engine::JavaArgs& args = {}) {
        return bridge->CallStatic("com.vekta.test.CallLog", method, args, engine::JavaReturn::String).text.value_or("<null>");
    }
    void JavaVoid(const char* method, const engine::JavaArgs& args) {
        bridge->CallStatic("com.vekta.test.CallLog", method, args, engine::JavaReturn::Void);
    }
    std::string Drain() { return Java("drain"); }
};

// The expected line is compared whole. It may carry the Java type too: "int 1" and "String {...}"
// show which kind of value setData received.
struct JavaCallCase {
    std::function<void()> call;
    const char* logged;
};

TEST_F(JniFixture, EveryPluginCallReachesItsJavaMethodWithItsArguments) {
    auto* pm = PlatformManager::Instance();
    auto* am = AdManager::Instance();
    // Some C++ arguments change or stop before Java: ALIPAY arrives as 2, ShowBanner(true) as 0,
    // while Logout, GetData and ShowVideoInterstitial pass none of theirs. Tracking data arrives
    // as JSON text.
    const std::vector<JavaCallCase> cases = {
        {[] { PlatformHelper().Login(LoginType::ALIPAY); }, "PlatformManager.login(2)"},
        {[pm] { pm->Logout(LoginType::WECHAT); }, "PlatformManager.logout()"},
        {[pm] { pm->DoBilling("diamond_4", nullptr, nullptr); }, "PlatformManager.doBilling(diamond_4)"},
        {[pm] { pm->GetData("kPid", true); }, "PlatformManager.getData()"},
        {[pm] { pm->SetData("kRealName", 1); }, "PlatformManager.setData(kRealName,int 1)"},
        {[pm] { pm->SetData("kAdConfig", std::string("{\"a\":1}")); }, "PlatformManager.setData(kAdConfig,String {\"a\":1})"},
        {[pm] { pm->GoGameCenter(); }, "PlatformManager.goGameCenter()"},
        {[pm] { pm->GoGameComment(); }, "PlatformManager.goComment()"},
        {[pm] { pm->ShowUserAgreement(); }, "PlatformManager.showUserAgreement()"},
        {[pm] { pm->ShowPrivacyPolicy(); }, "PlatformManager.showPrivacyPolicy()"},
        {[pm] { pm->OnBackPressed(); }, "PlatformManager.onBackPressed()"},
        {[pm] { pm->ShowToast("已保存"); }, "PlatformManager.showToast(已保存)"},
        {[pm] { pm->HideLoadingView(); }, "PlatformManager.hideLoadingView()"},
        {[am] { am->IsBannerReady(); }, "AdManager.isBannerReady()"},
        {[am] { am->IsVideoReady(); }, "AdManager.isVideoReady()"},
        {[am] { am->ShowSplash(); }, "AdManager.showSplash()"},
        {[am] { am->ShowHotSplash(); }, "AdManager.showHotSplash()"},
        {[am] { am->ShowBanner(true); }, "AdManager.showBanner(0)"},
        {[am] { am->HideBanner(); }, "AdManager.hideBanner()"},
        {[am] { am->ShowInterstitial("idle"); }, "AdManager.showInterstitial(idle)"},
        {[am] { am->ShowOptimizedInter(""); }, "AdManager.showOptimizedInter()"},
        {[am] { am->ShowVideoInterstitial("x"); }, "AdManager.showVideoInterstitial()"},
        {[am] { am->ShowNative("settings"); }, "AdManager.showNative(settings)"},
        {[] { ::TrackHelper::GameStart(); }, "TrackManager.track([\"game_start\"])"},
        {[] { ::TrackHelper::Record(900); }, "TrackManager.userSet({\"record\":900})"},
        {[] { ::TrackHelper::TotalVideo(1); }, "TrackManager.userAdd({\"total_video\":1})"},
    };
    for (const auto& c : cases) {
        c.call();
        // Draining after every case means an extra Java call fails the comparison just as a
        // missing one does.
        EXPECT_EQ(Drain(), c.logged);
    }
    d.Frame();  // the billing double answered; nothing else is pending
}

TEST_F(JniFixture, AVideoWatchedInJavaPaysOnTheMainThread) {
    int rewards = 0;
    std::thread::id rewardThread;
    // The callback captures locals by reference, which works because the frame that runs it comes
    // before the end of this test.
    AdManager::Instance()->ShowVideo("AddRefresh", [&] {
        ++rewards;
        rewardThread = std::this_thread::get_id();
    });
    EXPECT_EQ(Drain(), "AdManager.showVideo(AddRefresh)");
    EXPECT_EQ(rewards, 0);  // reports wait for the frame
    // The Java double has sent show, show end and close by now: three queued reports, none
    // delivered yet.
    EXPECT_EQ(engine::PluginMessages::Pending(), 3u);
    d.Frame();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewardThread, std::this_thread::get_id());
    EXPECT_EQ(ads->reports, (std::vector<std::string>{"OnAdShow:Video", "OnAdShowEnd:Video", "OnAdClose:Video"}));
    for (auto id : ads->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JniFixture, PurchaseAndLoginAnswersReachThePlatformManager) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    std::vector<std::string> got;
    // Each purchase gets its own frame, so its answer arrives before the next one starts. Both
    // callbacks write to one list, which exposes a wrong callback, a repeated one or a wrong
    // order.
    PlatformManager::Instance()->DoBilling(
        "diamond_1", [&](const std::string& id) { got.push_back("ok " + id); },
        [&](const std::string& id) { got.push_back("fail " + id); });
    d.Frame();
    PlatformManager::Instance()->DoBilling(
        "fail_pack", [&](const std::string& id) { got.push_back("ok " + id); },
        [&](const std::string& id) { got.push_back("fail " + id); });
    d.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"ok diamond_1", "fail fail_pack"}));

    std::vector<std::pair<LoginType, std::string>> logins;
    PlatformEvent::loginEvent +=
        engine::Delegate<void(LoginType, std::string)>::Lambda([&](LoginType t, std::string id) { logins.emplace_back(t, id); });
    PlatformManager::Instance()->Login(LoginType::WECHAT);
    d.Frame();
    // Must be fatal, because the lines below index the first element.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].first, LoginType::WECHAT);
    EXPECT_EQ(logins[0].second, "wx-小明");
}

TEST_F(JniFixture, DeviceDataCrossesWithEveryCharacter) {
    // The emoji lies outside the 16-bit range and the nickname is Chinese, so a conversion that
    // handles only ASCII or single UTF-16 units would show here.
    JavaVoid("setDeviceData", {std::string(R"({"kPid":"p-😀","kNickname":"小明","kPurchaseValid":true})")});
    EXPECT_EQ(PlatformDataHelper::GetPid(), "p-😀");
    EXPECT_EQ(PlatformDataHelper::GetNickname(), "小明");
    EXPECT_TRUE(PlatformDataHelper::IsPurchaseValid());
    // The JVM and its classes outlive this test, so the device data is overwritten before another
    // test can read it.
    JavaVoid("setDeviceData", {std::string("")});
}

TEST_F(JniFixture, TextsRoundTripAsUtf16) {
    // The explicit length 10 counts 3 + 1 + 6 characters; without it the string would end at the
    // embedded NUL and hold just "nul".
    for (const std::string& s : {std::string("plain"), std::string("广告加载中..."), std::string("😀 mixed é"),
                                 std::string("nul\0inside", 10), std::string()}) {
        EXPECT_EQ(Java("echo", {s}), s);
    }
    // U+1F600 minus 0x10000 is 0xF600. Its upper ten bits, 0x3D, give d83d and its lower ten,
    // 0x200, give de00.
    EXPECT_EQ(Java("units", {std::string("😀")}), "d83d de00");  // a surrogate pair, not modified UTF-8
    // The literal is split because b is a hex digit: written together, the escape would swallow
    // it.
    EXPECT_EQ(Java("units", {std::string("a\xff"
                                         "b")}),
              "61 fffd 62");                                                       // invalid input becomes U+FFFD
    // Each undecodable byte gets its own U+FFFD: two bytes of a three-byte character give two, and
    // the three bytes that would encode U+D800 give three.
    EXPECT_EQ(Java("units", {std::string("\xe4\xb8")}), "fffd fffd");              // a cut-off sequence too
    EXPECT_EQ(Java("echo", {std::string("\xed\xa0\x80")}), "\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

TEST_F(JniFixture, VibratorReachesTheCurrentActivityWhenThereIsOne) {
    // Without a current activity the call is dropped quietly: no exception and no log line. The
    // identical call below then succeeds, so the activity is the only difference.
    JavaVoid("setActivity", {false});
    AndroidHelper::CallActivityMethod("StartVibrator", {std::vector<std::int64_t>{0, 40}, std::int32_t{-1}});
    EXPECT_EQ(Drain(), "");
    JavaVoid("setActivity", {true});
    AndroidHelper::CallActivityMethod("StartVibrator", {std::vector<std::int64_t>{0, 40}, std::int32_t{-1}});
    EXPECT_EQ(Drain(), "activity.StartVibrator([0, 40],-1)");
}

TEST_F(JniFixture, HashMapsAreBuiltWithStringKeysAndValues) {
    auto map = AndroidHelper::ToJavaHashMap({{"b", "2"}, {"a", "一"}});
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ClassName(), "java.util.HashMap");
    // The map goes back to Java as an argument, which shows that the returned handle is a usable
    // object. The order differs from the input because HashMap keeps no insertion order.
    EXPECT_EQ(Java("describe", {map}), "java.util.HashMap{a=一, b=2}");
}

TEST_F(JniFixture, JavaExceptionsAndMissingMethodsReachTheCaller) {
    try {
        // This text makes the Java double throw; the bridge has to turn that into a C++ exception
        // carrying the Java class name and message.
        PlatformManager::Instance()->ShowToast("boom");
        FAIL() << "no exception";
    } catch (const engine::JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.IllegalStateException");
        EXPECT_NE(std::string(e.what()).find("toast failed"), std::string::npos);
    }
    EXPECT_THROW(AndroidHelper::CallAndroidStatic("com.vekta.plugin.mgr.NoSuchClass", "x"), engine::JavaException);
    // The class and method exist, but showVideo takes a text, so an int argument finds no matching
    // signature.
    EXPECT_THROW(AndroidHelper::CallAndroidStatic("com.vekta.plugin.mgr.AdManager", "showVideo", {std::int32_t{1}}),
                 engine::JavaException);
    // After a failed call the bridge works as before.
    PlatformManager::Instance()->ShowToast("fine");
    // A Java exception left pending would disturb the JNI calls that follow. The failed toast has
    // left no line of its own in the log.
    EXPECT_EQ(Drain(), "PlatformManager.showToast(fine)");
}

TEST_F(JniFixture, ReportsToUnknownObjectsAreDropped) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it is removed before the test ends. One line is
    // expected per dropped report: first an unknown object, then a known object with an unknown
    // method.
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    JavaVoid("reportFromThread", {std::string("Nobody"), std::string("OnAdShow"), std::string("Video")});
    JavaVoid("reportFromThread", {std::string("AdManager"), std::string("OnNothing"), std::string("Video")});
    d.Frame();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(ads->reports.empty());
}

// ---- start-up: the bridge a platform gets ----

TEST(PlatformBridgeChoice, EachPlatformGetsItsBridge) {
    using engine::RuntimePlatform;
    struct Case {
        RuntimePlatform platform;
        bool noPlugin;
        app::BridgeKind expected;
    };
    // The noPlugin flag turns the bridge off everywhere in this table except on Android, where it
    // changes nothing.
    const Case cases[] = {
        {RuntimePlatform::Android, false, app::BridgeKind::Jni},
        {RuntimePlatform::Android, true, app::BridgeKind::Jni},  // the plugin is part of the phone app
        {RuntimePlatform::LinuxPlayer, false, app::BridgeKind::PluginSimulator},
        {RuntimePlatform::LinuxPlayer, true, app::BridgeKind::None},
        {RuntimePlatform::WebGLPlayer, false, app::BridgeKind::BrowserHost},
        {RuntimePlatform::WebGLPlayer, true, app::BridgeKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::BridgeFor(c.platform, c.noPlugin), c.expected)
            << static_cast<int>(c.platform) << " noPlugin=" << c.noPlugin;
}

TEST(JniStartup, LoadingTheLibraryKeepsTheVmAndBindsTheReportMethod) {
    ASSERT_NE(g_vm, nullptr);
    JNIEnv* env = nullptr;
    ASSERT_EQ(g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    jclass reports = env->FindClass(engine::JniBridge::kReportClass);
    ASSERT_NE(reports, nullptr);
    // Undoes the binding made by the global environment. Otherwise the report below could arrive
    // even if JNI_OnLoad bound nothing.
    ASSERT_EQ(env->UnregisterNatives(reports), 0);
    // No native method returns to Java here to release local references, so this one is deleted by
    // hand.
    env->DeleteLocalRef(reports);

    // What the Java runtime does when System.loadLibrary loads the game.
    EXPECT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(engine::JniBridge::LoadedVm(), g_vm);

    engine::Driver d;
    auto bridge = std::make_shared<engine::JniBridge>(g_vm);
    engine::JavaBridge::Install(bridge);
    auto ads = std::make_shared<ListeningAdHelper>();
    AdManager::Instance()->Init(ads);
    bridge->CallStatic("com.vekta.test.CallLog", "reportFromThread",
                       {std::string("AdManager"), std::string("OnAdShowEnd"), std::string("Video")}, engine::JavaReturn::Void);
    // The report comes from another thread and may miss the first frame, so frames are repeated
    // for about two seconds (200 times 10 ms) and stop once it arrives.
    for (int i = 0; i < 200 && ads->reports.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        d.Frame();
    }
    EXPECT_EQ(ads->reports, (std::vector<std::string>{"OnAdShowEnd:Video"}));
    // This test has no fixture to replace the installed bridge, so it removes its own.
    engine::JavaBridge::Uninstall();
}

TEST_F(JniFixture, OnAndroidStartUpInstallsTheJniBridgeAndTheGameKnowsItIsOnAPhone) {
    // With the fixture's bridge gone, the one found below can only come from start-up. JNI_OnLoad
    // comes first because it stores the VM that LoadedVm returns.
    engine::JavaBridge::Uninstall();
    ASSERT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_6);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_EQ(app::InstallPlatformBridge({}), app::BridgeKind::Jni);
    EXPECT_NE(dynamic_cast<engine::JniBridge*>(engine::JavaBridge::Current()), nullptr);
    EXPECT_TRUE(PlatformManager::IsMobile());
    // The plugin calls reach the Java classes through it.
    PlatformManager::Instance()->Init();
    Drain();
    PlatformManager::Instance()->ShowToast("on a phone");
    EXPECT_EQ(Drain(), "PlatformManager.showToast(on a phone)");
}

TEST_F(JniFixture, OnTheDesktopStartUpInstallsTheSimulatorUnlessThePluginIsLeftOut) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(app::InstallPlatformBridge({}), app::BridgeKind::PluginSimulator);
    EXPECT_NE(dynamic_cast<PluginSimulator*>(engine::JavaBridge::Current()), nullptr);
    EXPECT_FALSE(PlatformManager::IsMobile());

    // Starting from no bridge keeps the simulator installed above from hiding what the second
    // start-up does.
    engine::JavaBridge::Uninstall();
    EXPECT_EQ(app::InstallPlatformBridge({true, ""}), app::BridgeKind::None);
    EXPECT_EQ(engine::JavaBridge::Current(), nullptr);
}

}  // namespace

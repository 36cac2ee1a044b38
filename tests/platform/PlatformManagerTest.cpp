/*
 * These tests drive PlatformManager from both ends: game code calls the manager or the
 * PlatformDataHelper readers, and the fake bridge or a posted message plays the plugin. Device
 * data is one JSON text that the manager caches and the readers turn into typed values with
 * defaults. Login, billing and other reports travel the opposite way and come out as events, and
 * for purchases also as callbacks. Posted messages need a Frame call before their effect can be
 * checked.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeBridge.h"
#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/Screen.h"
#include "platform/AdManager.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformManager.h"

using namespace VektaFramework;
using platform_test::FakeBridge;

namespace {

// A fresh world with the platform manager on the Android helper over a recording bridge.
struct PlatformFixture : ::testing::Test {
    // Declaration order matters: the world must exist before the bridge is installed and the
    // manager is created in it.
    engine::Driver d;
    std::shared_ptr<FakeBridge> bridge = platform_test::InstallFake();
    PlatformManager* pm = PlatformManager::Instance();
    // Init gives the manager its helper; without it, reads return nothing and forwards reach no
    // plugin.
    void SetUp() override { pm->Init(); }
    // The platform is set through a static call, so it is put back here for the tests that follow.
    void TearDown() override { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); }
};

// SetUp has already run Init, so other values are set first; otherwise the checks would pass on
// the earlier run alone.
TEST_F(PlatformFixture, InitSetsSixtyFramesAndKeepsTheScreenAwake) {
    engine::Application::SetTargetFrameRate(30);
    engine::Screen::SetSleepTimeout(15);
    pm->Init();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
    EXPECT_NE(dynamic_cast<PlatformHelper*>(pm->GetHelper()), nullptr);
}

// The fake has no getData answer here, so each reader must produce its own fallback. Eleven
// readers make eleven requests, which shows that an empty answer is not stored as if it were data.
TEST_F(PlatformFixture, ReadersGiveTheirDefaultsBeforeThePluginAnswers) {
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "default");
    EXPECT_FALSE(PlatformDataHelper::IsPurchaseValid());
    EXPECT_EQ(PlatformDataHelper::GetPid(), "000");
    EXPECT_EQ(PlatformDataHelper::GetNickname(), std::nullopt);
    EXPECT_EQ(PlatformDataHelper::GetAvatarUrl(), "");
    EXPECT_EQ(PlatformDataHelper::GetCurrencyCode(), CurrencyCode::CNY);
    EXPECT_TRUE(PlatformDataHelper::IsRedVersion());
    EXPECT_TRUE(PlatformDataHelper::IsShowPrivacy());
    EXPECT_TRUE(PlatformDataHelper::IsNeedIdentity());
    EXPECT_TRUE(PlatformDataHelper::IsDebug());
    EXPECT_EQ(PlatformDataHelper::GetOpenAdLevel(), 1);
    // While the plugin answers with empty text, every read asks again.
    EXPECT_EQ(bridge->Count("getData"), 11);
}

// The order of reads is the test. After the device data changes, GetChannel still gives "huawei";
// IsPurchaseValid then fetches again and replaces the whole cache, and only after that does
// GetChannel give "oppo". Moving the IsPurchaseValid line up would break the check before it.
TEST_F(PlatformFixture, CachedKeysAskOnceAndReloadKeysAskEveryTime) {
    bridge->SetData(R"({"kChannel":"huawei","kPurchaseValid":true,"kNickname":"Ann"})");
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "huawei");
    bridge->SetData(R"({"kChannel":"oppo","kPurchaseValid":false,"kNickname":"Bob"})");
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "huawei");  // cached
    EXPECT_FALSE(PlatformDataHelper::IsPurchaseValid());    // reloaded
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "oppo");    // the reload refreshed the cache
    EXPECT_EQ(PlatformDataHelper::GetNickname(), "Bob");
}

TEST_F(PlatformFixture, DeviceDataThatIsNotJsonKeepsTheCache) {
    bridge->SetData(R"({"kPid":"42"})");
    EXPECT_EQ(PlatformDataHelper::GetPid(), "42");
    // Broken syntax, a cut-off array and bytes that are not valid UTF-8 must all leave "42" in
    // place. The second argument of GetData forces a new request, so the bad text really is
    // fetched.
    for (const char* bad : {"{not json", "[1,2", "\xff\xfe"}) {
        bridge->SetData(bad);
        EXPECT_EQ(pm->GetData("kPid", true), nlohmann::ordered_json("42")) << bad;
    }
    bridge->SetData("null");  // a JSON null counts as no data
    EXPECT_EQ(pm->GetData("kPid", true), nlohmann::ordered_json("42"));
    bridge->SetData("[1]");  // JSON, but holds no keys
    // Unlike the cases above, this text parses and replaces the cache, so the old "42" is gone and
    // the key is missing.
    EXPECT_EQ(pm->GetData("kPid", true), std::nullopt);
}

// A null falls back to the default, while its neighbour in the same object is still read.
TEST_F(PlatformFixture, NullMembersReadAsMissing) {
    bridge->SetData(R"({"kChannel":null,"kAdLevel":3})");
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "default");
    EXPECT_EQ(PlatformDataHelper::GetOpenAdLevel(), 3);
}

struct ValueCase {
    const char* data;
    // Captures nothing: the readers are static, so a row only needs the data pushed before it
    // runs.
    std::function<void()> check;
};

// Conversion is lenient but never rounds or cuts. The text "2" reads as level 2, while 2.5 and
// 99999999999, which is above the int32 limit of 2147483647, give the default 1. Currency codes
// are case-sensitive, so "hkd" falls back to CNY. The number 12345 becomes a text id, but an array
// gives "000".
TEST_F(PlatformFixture, ReadersTurnValuesIntoTypesAndFallBackOnWrongKinds) {
    const std::vector<ValueCase> cases = {
        {R"({"kCurrencyCode":"hkd"})", [] { EXPECT_EQ(PlatformDataHelper::GetCurrencyCode(), CurrencyCode::CNY); }},
        {R"({"kCurrencyCode":"HKD"})", [] { EXPECT_EQ(PlatformDataHelper::GetCurrencyCode(), CurrencyCode::HKD); }},
        {R"({"kCurrencyCode":"JPY"})", [] { EXPECT_EQ(PlatformDataHelper::GetCurrencyCode(), CurrencyCode::JPY); }},
        {R"({"kCurrencyCode":"EUR"})", [] { EXPECT_EQ(PlatformDataHelper::GetCurrencyCode(), CurrencyCode::CNY); }},
        {R"({"kCurrencyCode":1})", [] { EXPECT_EQ(PlatformDataHelper::GetCurrencyCode(), CurrencyCode::CNY); }},
        {R"({"kIsRedVersion":false})", [] { EXPECT_FALSE(PlatformDataHelper::IsRedVersion()); }},
        {R"({"kIsRedVersion":"False"})", [] { EXPECT_FALSE(PlatformDataHelper::IsRedVersion()); }},
        {R"({"kIsRedVersion":"maybe"})", [] { EXPECT_TRUE(PlatformDataHelper::IsRedVersion()); }},
        {R"({"kIsRedVersion":{}})", [] { EXPECT_TRUE(PlatformDataHelper::IsRedVersion()); }},
        {R"({"kPurchaseValid":1})", [] { EXPECT_TRUE(PlatformDataHelper::IsPurchaseValid()); }},
        {R"({"kAdLevel":"2"})", [] { EXPECT_EQ(PlatformDataHelper::GetOpenAdLevel(), 2); }},
        {R"({"kAdLevel":2.5})", [] { EXPECT_EQ(PlatformDataHelper::GetOpenAdLevel(), 1); }},
        {R"({"kAdLevel":99999999999})", [] { EXPECT_EQ(PlatformDataHelper::GetOpenAdLevel(), 1); }},
        {R"({"kPid":12345})", [] { EXPECT_EQ(PlatformDataHelper::GetPid(), "12345"); }},
        {R"({"kPid":["x"]})", [] { EXPECT_EQ(PlatformDataHelper::GetPid(), "000"); }},
    };
    for (const auto& c : cases) {
        // Failures are raised inside the row's lambda, so this adds the row's JSON to their
        // output.
        SCOPED_TRACE(c.data);
        // Each push replaces the cache, so no value leaks from the row before. A reader that
        // reloads, such as IsPurchaseValid, gets empty text from the fake and so keeps the pushed
        // data.
        pm->OnUpdateData(c.data);
        c.check();
    }
}

TEST(CurrencyHelperTest, SymbolsOfEveryCode) {
    EXPECT_EQ(CurrencyHelper::GetCurrencySymbol(CurrencyCode::USD), "$");
    EXPECT_EQ(CurrencyHelper::GetCurrencySymbol(CurrencyCode::HKD), "HK$");
    EXPECT_EQ(CurrencyHelper::GetCurrencySymbol(CurrencyCode::JPY), "J\uFFE5");
    EXPECT_EQ(CurrencyHelper::GetCurrencySymbol(CurrencyCode::CNY), "\uFFE5");
    // A value outside the listed codes gets the same sign as CNY. JPY uses that sign too and is
    // told apart by its leading J.
    EXPECT_EQ(CurrencyHelper::GetCurrencySymbol(static_cast<CurrencyCode>(9)), "\uFFE5");
}

TEST_F(PlatformFixture, UpdateDataReplacesTheCacheAndRaisesTheEventOnlyForJson) {
    int raised = 0;
    PlatformEvent::updateDataEvent += engine::Delegate<void()>::Lambda([&] { ++raised; });
    pm->OnUpdateData(R"({"kChannel":"vivo"})");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "vivo");
    // The pushed text filled the cache, so reading the channel needed no request to the plugin.
    EXPECT_EQ(bridge->Count("getData"), 0);
    pm->OnUpdateData("garbage");
    pm->OnUpdateData("");
    // Rejected text must do neither half of the work: no event is raised and "vivo" stays in the
    // cache.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "vivo");
}

struct LoginCase {
    const char* msg;
    LoginType type;
    const char* id;
};

// An object is read member by member, so a bad type still leaves its id usable: "oops" gives NONE
// with id "x". Anything that is not an object becomes the id as raw text, which is why the JSON
// string keeps its quotes. A missing id reads as empty, and the number 12 as "12".
TEST_F(PlatformFixture, LoginReportsBecomeLoginEvents) {
    const std::vector<LoginCase> cases = {
        {"not json", LoginType::NONE, "not json"},
        {R"({"type":1,"id":"wx-77"})", LoginType::WECHAT, "wx-77"},
        {R"({"type":2})", LoginType::ALIPAY, ""},
        {R"({"id":"x"})", LoginType::NONE, "x"},
        {R"({"type":"oops","id":"x"})", LoginType::NONE, "x"},
        {R"({"type":1,"id":12})", LoginType::WECHAT, "12"},
        {R"([1,2])", LoginType::NONE, "[1,2]"},
        {R"("text")", LoginType::NONE, "\"text\""},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<LoginType, std::string>> got;
        // The listener from the previous row refers to a vector that no longer exists, so it must
        // be removed before this row raises the event.
        PlatformEvent::loginEvent.Clear();
        PlatformEvent::loginEvent +=
            engine::Delegate<void(LoginType, std::string)>::Lambda([&](LoginType t, std::string id) { got.emplace_back(t, id); });
        engine::PluginMessages::Post("PlatformManager", "OnLogin", c.msg);
        d.Frame();
        ASSERT_EQ(got.size(), 1u) << c.msg;
        EXPECT_EQ(got[0].first, c.type) << c.msg;
        EXPECT_EQ(got[0].second, c.id) << c.msg;
    }
}

// Away from mobile, the requested WECHAT is ignored: the event carries NONE and the device
// identifier, and it is raised inside Login, so no frame is needed. On Android the same call goes
// to the plugin and raises nothing by itself, so the event count stays at 1 until a report
// arrives.
TEST_F(PlatformFixture, LoginOffMobileUsesTheDeviceIdentifierAtOnce) {
    std::vector<std::pair<LoginType, std::string>> got;
    PlatformEvent::loginEvent +=
        engine::Delegate<void(LoginType, std::string)>::Lambda([&](LoginType t, std::string id) { got.emplace_back(t, id); });
    pm->Login(LoginType::WECHAT);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, LoginType::NONE);
    EXPECT_EQ(got[0].second, engine::Application::deviceUniqueIdentifier());
    EXPECT_EQ(bridge->Count("login"), 0);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    pm->Login(LoginType::WECHAT);
    EXPECT_EQ(bridge->Count("login"), 1);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(PlatformFixture, WithdrawalAmountsMustBeNumbers) {
    std::vector<float> got;
    PlatformEvent::withdrawSuccessEvent += engine::Delegate<void(float)>::Lambda([&](float a) { got.push_back(a); });
    // The whole text has to be a finite decimal number. "1.5x" has a tail, 1e999 is too large even
    // for a double, and "0x10" is hexadecimal; none of them may raise the event.
    for (const char* bad : {"", "abc", "1.5x", "nan", "inf", "1e999", "0x10"}) pm->OnWithdrawSuccess(bad);
    EXPECT_TRUE(got.empty());
    pm->OnWithdrawSuccess("12.5");
    // Spaces around the number are accepted, and so is a negative amount.
    pm->OnWithdrawSuccess(" -3 ");
    EXPECT_EQ(got, (std::vector<float>{12.5f, -3.0f}));
}

TEST_F(PlatformFixture, LaunchFromGameCenterRaisesItsEvent) {
    int raised = 0;
    PlatformEvent::lunchFromGC += engine::Delegate<void()>::Lambda([&] { ++raised; });
    // The argument carries no meaning for this report, so arbitrary text must still raise the
    // event.
    engine::PluginMessages::Post("PlatformManager", "OnLaunchFromGameCenter", "whatever");
    d.Frame();
    EXPECT_EQ(raised, 1);
}

// Collects billing outcomes on both routes: the callbacks handed to one purchase, and the global
// events that report every outcome. Keeping them in separate lists lets a test show where the two
// differ.
struct Billing {
    std::vector<std::string> success, fail, successEvents, failEvents;
    // Needed only where events are checked. The listeners hold this object's address, so it must
    // stay in place while events can still be raised.
    void Listen() {
        PlatformEvent::billingSuccessEvent +=
            engine::Delegate<void(std::string)>::Lambda([this](std::string id) { successEvents.push_back(id); });
        PlatformEvent::billingFailEvent +=
            engine::Delegate<void(std::string)>::Lambda([this](std::string id) { failEvents.push_back(id); });
    }
    // The returned callback also holds this object's address, so the object must outlive the
    // purchase it is given to.
    PlatformManager::BillingCall S() {
        return [this](const std::string& id) { success.push_back(id); };
    }
    PlatformManager::BillingCall F() {
        return [this](const std::string& id) { fail.push_back(id); };
    }
};

// No Frame call appears before the checks, because in the editor the callback and the event both
// run inside DoBilling and the plugin is not asked.
TEST_F(PlatformFixture, InTheEditorAPurchaseSucceedsBeforeDoBillingReturns) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    Billing b;
    b.Listen();
    pm->DoBilling("ad_remove", b.S(), b.F());
    EXPECT_EQ(b.success, std::vector<std::string>{"ad_remove"});
    EXPECT_EQ(b.successEvents, std::vector<std::string>{"ad_remove"});
    EXPECT_EQ(bridge->Count("doBilling"), 0);
}

// The first report uses up the purchase's callbacks, so the repeated one finds none: one success
// call but two success events. Granting an item from the event would therefore grant it twice
// here. The second purchase shows that a failure takes the same two routes.
TEST_F(PlatformFixture, PurchaseOutcomesReachTheCallbacksOfThatPurchaseOnce) {
    Billing b;
    b.Listen();
    pm->DoBilling("diamond_1", b.S(), b.F());
    EXPECT_EQ(bridge->Count("doBilling"), 1);
    EXPECT_TRUE(b.success.empty());
    engine::PluginMessages::Post("PlatformManager", "OnBillingSuccess", "diamond_1");
    engine::PluginMessages::Post("PlatformManager", "OnBillingSuccess", "diamond_1");  // a repeated report
    d.Frame();
    EXPECT_EQ(b.success, std::vector<std::string>{"diamond_1"});
    EXPECT_EQ(b.successEvents.size(), 2u);

    pm->DoBilling("diamond_2", b.S(), b.F());
    engine::PluginMessages::Post("PlatformManager", "OnBillingFailed", "diamond_2");
    d.Frame();
    EXPECT_EQ(b.fail, std::vector<std::string>{"diamond_2"});
    EXPECT_EQ(b.failEvents, std::vector<std::string>{"diamond_2"});
}

TEST_F(PlatformFixture, AFailCallLearnsWhetherThePlayerCancelled) {
    Billing b;
    b.Listen();
    std::vector<bool> cancelled;
    // The flag is read inside the callback because it holds true only there; reading it after the
    // frame would give false for both purchases.
    auto fail = [&](const std::string& id) {
        b.fail.push_back(id);
        cancelled.push_back(pm->LastBillingCancelled());
    };
    pm->DoBilling("diamond_1", b.S(), fail);
    engine::PluginMessages::Post("PlatformManager", "OnBillingCancelled", "diamond_1");
    d.Frame();
    pm->DoBilling("diamond_2", b.S(), fail);
    engine::PluginMessages::Post("PlatformManager", "OnBillingFailed", "diamond_2");
    d.Frame();
    EXPECT_EQ(b.fail, (std::vector<std::string>{"diamond_1", "diamond_2"}));
    EXPECT_EQ(cancelled, (std::vector<bool>{true, false}));
    // A cancelled purchase raises the ordinary fail event, so event listeners cannot tell it from
    // a failure.
    EXPECT_EQ(b.failEvents, (std::vector<std::string>{"diamond_1", "diamond_2"}));
    EXPECT_FALSE(pm->LastBillingCancelled());  // only inside the fail call
    EXPECT_TRUE(b.success.empty());
}

// Answers are matched by product id, not by which purchase started last, so starting
// "starter_pack" must not displace the callbacks waiting for "diamond_1".
TEST_F(PlatformFixture, EachAnswerFindsItsOwnPurchaseWhenAnotherStartedMeanwhile) {
    Billing older, newer, again;
    pm->DoBilling("diamond_1", older.S(), older.F());
    pm->DoBilling("starter_pack", newer.S(), newer.F());
    pm->OnBillingSuccess("diamond_1");  // a late answer about the first purchase still grants it
    pm->OnBillingSuccess("starter_pack");
    EXPECT_EQ(older.success, std::vector<std::string>{"diamond_1"});
    EXPECT_EQ(newer.success, std::vector<std::string>{"starter_pack"});

    // A double tap: the store refuses the second sheet, the player pays on the first.
    pm->DoBilling("ad_remove", older.S(), older.F());
    // Two purchases now wait under one id, and answers are handed out oldest first: the failure
    // goes to the first and the success to the second. The third answer finds nobody waiting, so
    // the successes stay at one each, 2 in total.
    pm->DoBilling("ad_remove", again.S(), again.F());
    pm->OnBillingFailed("ad_remove");
    pm->OnBillingSuccess("ad_remove");
    pm->OnBillingSuccess("ad_remove");  // repeated: nothing left to grant
    EXPECT_EQ(older.fail, std::vector<std::string>{"ad_remove"});
    EXPECT_EQ(again.success, std::vector<std::string>{"ad_remove"});
    EXPECT_EQ(older.success.size() + again.success.size(), 2u);
    // An answer about a product nobody is buying grants nothing.
    pm->OnBillingSuccess("diamond_5");
    // The total is 1 for each of the three recorders; a fourth would mean the unknown product was
    // granted to somebody.
    EXPECT_EQ(older.success.size() + newer.success.size() + again.success.size(), 3u);
}

// This test skips the fixture on purpose, so Init never runs and the manager has no helper. The
// fake does hold a channel, which proves that the missing helper, not missing data, causes the
// empty results. Null billing callbacks must be accepted too.
TEST(PlatformManagerNoHelper, ReadsGiveNoneAndForwardsDoNothing) {
    engine::Driver d;
    auto bridge = platform_test::InstallFake();
    auto* pm = PlatformManager::Instance();
    bridge->SetData(R"({"kChannel":"x"})");
    EXPECT_EQ(pm->GetData("kChannel", true), std::nullopt);
    EXPECT_EQ(PlatformDataHelper::GetChannel(), "default");
    pm->ShowToast("x");
    pm->DoBilling("diamond_1", nullptr, nullptr);
    pm->SetData("k", 1);
    pm->Logout(LoginType::NONE);
    EXPECT_TRUE(bridge->calls.empty());
    // Raised by hand first, so the later check proves that GoGameComment clears the flag even when
    // there is no helper to forward to.
    AdManager::Instance()->isHotSplashValid = true;
    pm->GoGameComment();
    EXPECT_FALSE(AdManager::Instance()->isHotSplashValid);
}

TEST_F(PlatformFixture, SetDataGoesToThePluginAndLeavesTheCache) {
    bridge->SetData(R"({"kRealName":0})");
    EXPECT_EQ(pm->GetData("kRealName"), nlohmann::ordered_json(0));
    pm->SetData("kRealName", 1);
    pm->SetData("kAdConfig", std::string("cfg"));
    EXPECT_EQ(bridge->Count("setData"), 2);
    // Writing does not touch the cache, so the value read earlier is still returned. A caller that
    // needs the new value has to wait for a reload or a pushed update.
    EXPECT_EQ(pm->GetData("kRealName"), nlohmann::ordered_json(0));
}

TEST_F(PlatformFixture, PluginExceptionsReachTheCaller) {
    bridge->onCall = [](const platform_test::RecordedCall& c) {
        // Only this method throws, so other plugin calls in the fixture keep working. The
        // exception has to cross both the helper and the manager without being swallowed.
        if (c.method == "showToast") throw engine::JavaException("java.lang.RuntimeException", "boom");
    };
    EXPECT_THROW(pm->ShowToast("x"), engine::JavaException);
}

}  // namespace

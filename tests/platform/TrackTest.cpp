/*
 * Checks the exact text that each tracking call hands to the plugin, and the play time reported
 * when the app is paused or quits. Calls go through TrackHelper and TrackManager to a fake bridge,
 * which records the method and its arguments instead of running them. The recorded list is shared
 * by all steps of a test, so it is cleared before a step whose messages are counted. Expected
 * values are compared as plain text, which makes key order and number format part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeBridge.h"
#include "engine/Driver.h"
#include "engine/Time.h"
#include "platform/TrackHelper.h"
#include "platform/TrackManager.h"

using platform_test::FakeBridge;
using VektaFramework::TrackManager;

namespace {

struct TrackFixture : ::testing::Test {
    engine::Driver d;
    // Installed while the fixture is being built, after the driver and before SetUp, so the bridge
    // is already recording when TrackManager is initialised.
    std::shared_ptr<FakeBridge> bridge = platform_test::InstallFake();
    void SetUp() override { TrackManager::Instance()->Init(); }
    // The texts sent to the plugin, as "method text".
    std::vector<std::string> Sent() const {
        // Every recorded call must have a string as its first argument: at(0) throws on an empty
        // list and std::get throws on another type, so an unexpected call fails the test. Later
        // arguments are ignored.
        std::vector<std::string> out;
        for (auto& c : bridge->calls) out.push_back(c.method + " " + std::get<std::string>(c.args.at(0)));
        return out;
    }
};

struct TrackCase {
    std::function<void()> call;
    const char* sent;
};

TEST_F(TrackFixture, EveryOperationSendsItsFixedText) {
    // Amounts go in as floats but must come out as short decimals. Simply widening 0.99f to double
    // would print 0.9900000095367432, which would not match the 0.99 expected for Buy.
    const std::vector<TrackCase> cases = {
        {[] { TrackHelper::Guide(3); }, R"(track ["guide",{"guide_step":3}])"},
        {[] { TrackHelper::GameStart(); }, R"(track ["game_start"])"},
        {[] { TrackHelper::GameOver(125, 3400, 4, 9, "A", 2, 1, 37, true); },
         R"(track ["game_over",{"duration":125,"score":3400,"combo":4,"max_crush":9,"grade":"A","use_refresh":2,"use_colour":1,"step":37,"is_revival":true}])"},
        {[] { TrackHelper::Comment(); }, R"(track ["comment"])"},
        {[] { TrackHelper::CommentReward(); }, R"(track ["comment_reward"])"},
        {[] { TrackHelper::DiamondChange(30, "consume", "revival"); },
         R"(track ["diamond_change",{"change_num":30,"add_or_consume":"consume","situation":"revival"}])"},
        {[] { TrackHelper::Buy(0.99f, "diamond_1", false); },
         R"(track ["buy",{"amount":0.99,"item":"diamond_1","is_double":false}])"},
        {[] { TrackHelper::ShopTrigger(); }, R"(track ["shop_trigger"])"},
        {[] { TrackHelper::PropRefresh("Ad", 1); }, R"(track ["prop_refresh",{"situation":"Ad","count":1}])"},
        {[] { TrackHelper::AdShow("Video", "AddRefresh"); },
         R"(track ["ad_show",{"ad_type":"Video","ad_situation":"AddRefresh"}])"},
        {[] { TrackHelper::AdShowEnd("Video", "AddRefresh"); },
         R"(track ["ad_show_end",{"ad_type":"Video","ad_situation":"AddRefresh"}])"},
        {[] { TrackHelper::AdClose("Banner"); }, R"(track ["ad_close",{"ad_type":"Banner"}])"},
        {[] { TrackHelper::AdClick("Banner"); }, R"(track ["ad_click",{"ad_type":"Banner"}])"},
        {[] { TrackHelper::AdLoadStart("Splash"); }, R"(track ["ad_load_start",{"ad_type":"Splash"}])"},
        {[] { TrackHelper::AdLoadSuccess("Splash"); }, R"(track ["ad_load_success",{"ad_type":"Splash"}])"},
        {[] { TrackHelper::AdLoadFail("Splash"); }, R"(track ["ad_load_fail",{"ad_type":"Splash"}])"},
        {[] { TrackHelper::TotalGames(12); }, R"(userSet {"total_games":12})"},
        {[] { TrackHelper::Record(5000); }, R"(userSet {"record":5000})"},
        {[] { TrackHelper::TotalVideo(1); }, R"(userAdd {"total_video":1})"},
        {[] { TrackHelper::Diamond(80); }, R"(userSet {"diamond":80})"},
        {[] { TrackHelper::DiamondTotal(5); }, R"(userAdd {"diamond_total":5})"},
        {[] { TrackHelper::IsRemoveAd(true); }, R"(userSet {"is_removeAd":true})"},
        {[] { TrackHelper::Pay(4.99f); }, R"(userAdd {"pay":4.99})"},
        {[] { TrackHelper::GtLatestTime("t1"); }, R"(userSet {"gt_latest_time":"t1"})"},
        {[] { TrackHelper::GtFirstTime("t0"); }, R"(userSet {"gt_first_time":"t0"})"},
        {[] { TrackHelper::Channel("google"); }, R"(userSet {"channel":"google"})"},
        {[] { TrackHelper::ReportActivate(true); }, R"(userSet {"report_activate":true})"},
        {[] { TrackHelper::ReportRetention(false); }, R"(userSet {"report_retention":false})"},
        {[] { TrackHelper::InitialVersion("1.0.0"); }, R"(userSet {"initial_version":"1.0.0"})"},
        {[] { TrackHelper::CurrentVersion("1.0.1"); }, R"(userSet {"current_version":"1.0.1"})"},
        {[] { TrackHelper::CampaignId("c1"); }, R"(userSet {"campaign_id":"c1"})"},
        {[] { TrackHelper::CampaignName("spring"); }, R"(userSet {"campaign_name":"spring"})"},
        {[] { TrackHelper::AID("a1"); }, R"(userSet {"AID":"a1"})"},
        {[] { TrackHelper::AIDName("n1"); }, R"(userSet {"AID_name":"n1"})"},
    };
    for (const auto& c : cases) {
        bridge->calls.clear();
        c.call();
        // Exactly one message is required, so an operation that sends nothing or sends twice stops
        // here, before the first entry is read. The expected text is printed because the loop
        // gives no other hint of the case.
        ASSERT_EQ(Sent().size(), 1u) << c.sent;
        EXPECT_EQ(Sent()[0], c.sent);
    }
}

TEST_F(TrackFixture, EventTextsHoldTheNameAndOptionalProperties) {
    EXPECT_EQ(TrackManager::EventText("game_start", nullptr), R"(["game_start"])");
    nlohmann::ordered_json null;
    // A pointer to a JSON null counts as no properties, just like a null pointer: the array keeps
    // the name alone and gains no null element.
    EXPECT_EQ(TrackManager::EventText("game_start", &null), R"(["game_start"])");
    nlohmann::ordered_json props = {{"z", 1}, {"a", 2}};
    EXPECT_EQ(TrackManager::EventText("e", &props), R"(["e",{"z":1,"a":2}])");  // insertion order kept
    // Text that is not valid UTF-8 is replaced rather than lost or thrown on.
    nlohmann::ordered_json bad = {{"item", std::string("diamond_\xff")}};
    // The byte FF cannot occur in UTF-8. It comes out as EF BF BD, the encoding of the replacement
    // character U+FFFD, and the text before it is kept.
    EXPECT_EQ(TrackManager::EventText("buy", &bad), "[\"buy\",{\"item\":\"diamond_\xEF\xBF\xBD\"}]");
}

// A plain TEST, so the fixture's SetUp does not run and TrackManager is not initialised here. The
// fake bridge is still installed, so a message that got through would be recorded.
TEST(TrackManagerNoHelper, NothingIsSent) {
    engine::Driver d;
    auto bridge = platform_test::InstallFake();
    TrackHelper::GameStart();
    TrackHelper::Diamond(3);
    EXPECT_TRUE(bridge->calls.empty());
}

TEST_F(TrackFixture, ForegroundPeriodsReportWholeSecondsOfGameTime) {
    TrackHelper::Initialize();
    d.SetDt(0.1f);
    d.Frame();  // the helper's first frame: the period starts
    const float start = engine::Time::time();
    EXPECT_FLOAT_EQ(TrackHelper::Instance()->StartTime(), start);
    while (engine::Time::time() - start < 90.65f) d.Frame();
    // The loop ends on the first frame at or past 90.65 seconds. The report must say 90, so the
    // fraction is cut off; rounding would give 91. Clearing here leaves only what the pause sends.
    bridge->calls.clear();
    d.Pause();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], R"(track ["app_end",{"duration":90}])");

    // Resuming starts a new period, so the 90 seconds already reported must not appear in the next
    // duration.
    d.Resume();
    engine::Time::SetTimeScale(0);  // game time stands still under the advert overlay
    // Fifty frames of 0.1 would add 5 seconds if they counted, and the final report would say 8
    // instead of 3.
    for (int i = 0; i < 50; ++i) d.Frame();
    engine::Time::SetTimeScale(1);
    d.Seconds(3.05f);
    bridge->calls.clear();
    // Quitting closes the open period as a pause does, with one app_end; the 3.05 seconds of
    // running time come out as 3.
    d.Quit();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], R"(track ["app_end",{"duration":3}])");
}

}  // namespace

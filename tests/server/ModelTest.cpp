// The server player model: parsers, remote configuration, eligibility queries, the stored record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakePlatform.h"
#include "engine/Driver.h"
#include "server/GxDataHelper.h"
#include "server/GxDataManager.h"
#include "server/GxHttpRequest.h"
#include "server/GxHttpResponseEvent.h"

using namespace Gxtech;
// The same alias as the other server tests' (they may share a translation unit).
namespace servertest {
using Json = nlohmann::ordered_json;
}  // namespace servertest
using servertest::Json;

namespace {

// Gives each test a new engine driver, a fake platform and the data manager, in that order,
// because members are initialised as declared. The query tests write tiers, withdraw records and
// player counters straight into the manager and then ask it about them. The parser tests hand JSON
// to the static GxDataHelper functions and compare whole structs, defaults included. The event
// tests raise GxHttpResponseEvent events and look at what the manager stored, and the last test
// checks that player data outlives a world reset.
struct ModelTest : ::testing::Test {
    engine::Driver driver;
    std::shared_ptr<servertest::FakePlatform> platform = servertest::FakePlatform::Install();
    GxDataManager* m = GxDataManager::Instance();
    void Tiers(std::vector<GxWithdrawConfig> tiers) { m->withdrawConfigs = std::move(tiers); }
};

TEST_F(ModelTest, WithdrawnAndVideoLimitLookUpsStayInRange) {
    m->data->withdrawRecord = {1, 0, 2};
    // Tier fields run id, cash, login-day limit, video limit, level limit, so 10 and 30 are the
    // limits expected for indexes 1 and 2. Only a record value of 1 counts as withdrawn: index 2
    // holds 2 and is still open. Indexes outside the lists give false and 0.
    Tiers({{"a", 30, 1, 0, 0}, {"b", 100, 3, 10, 5}, {"c", 500, 7, 30, 20}});
    struct Case {
        int index;
        bool withdrawn;
        int videoLimit;
    };
    const Case cases[] = {{-1, false, 0}, {0, true, 0}, {1, false, 10}, {2, false, 30}, {3, false, 0}, {5, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(m->IsWithdrawn(c.index), c.withdrawn) << c.index;
        EXPECT_EQ(m->GetWithdrawVideoLimit(c.index), c.videoLimit) << c.index;
    }
}

TEST_F(ModelTest, WithdrawStatusLooksAtTheVideoLimitOnly) {
    // Neither tier's login-day or level limit is met by anything the test sets up, yet tier b
    // opens as soon as videoNum goes from 9 to 10. Tier b also lies past the end of the one-entry
    // record, which counts as not withdrawn.
    Tiers({{"a", 30, 99, 0, 99}, {"b", 100, 3, 10, 5}});
    m->data->withdrawRecord = {1};
    m->data->videoNum = 9;
    EXPECT_EQ(m->GetWithdrawStatus(-1), -1);
    EXPECT_EQ(m->GetWithdrawStatus(0), 0);   // done
    EXPECT_EQ(m->GetWithdrawStatus(1), -1);  // 9 < 10 videos
    EXPECT_EQ(m->GetWithdrawStatus(2), -1);  // no such tier
    m->data->videoNum = 10;
    EXPECT_EQ(m->GetWithdrawStatus(1), 1);
}

TEST_F(ModelTest, CurrentTierIsTheFirstNotWithdrawn) {
    Tiers({{"a", 1, 0, 0, 0}, {"b", 2, 0, 0, 0}, {"c", 3, 0, 0, 0}});
    struct Case {
        std::vector<std::int32_t> record;
        const char* want;
    };
    // A tier without a record entry is open, so {1} leads to b and an empty record to a. {1, 0, 1}
    // stops at the gap, and a record longer than the tier list still ends in no tier.
    const Case cases[] = {{{1, 1, 1}, nullptr}, {{1}, "b"}, {{}, "a"}, {{1, 0, 1}, "b"}, {{1, 1, 1, 1}, nullptr}};
    for (const auto& c : cases) {
        m->data->withdrawRecord = c.record;
        auto cur = m->GetCurWithdrawConfig();
        if (c.want) {
            ASSERT_TRUE(cur.has_value());
            EXPECT_EQ(cur->id, c.want);
        } else {
            EXPECT_FALSE(cur.has_value());
        }
    }
    // The record still holds four ones from the last case, so this also covers a record with no
    // tiers behind it.
    Tiers({});
    EXPECT_FALSE(m->GetCurWithdrawConfig().has_value());
}

TEST_F(ModelTest, AnyValidWithdrawNeedsAnOpenTierWithEveryLimitMet) {
    Tiers({{"a", 30, 2, 5, 3}, {"b", 100, 4, 10, 6}});
    struct Case {
        std::vector<std::int32_t> record;
        int loginDay, videoNum, level;
        bool want;
    };
    // Reaching a limit exactly is enough: tier a opens at 2 days, 5 videos, level 3. The next
    // three cases each fall one short in a single value. In the last case both tiers are
    // withdrawn, so high counters do not help.
    const Case cases[] = {
        {{}, 2, 5, 3, true},   {{}, 1, 5, 3, false},       {{}, 2, 4, 3, false},
        {{}, 2, 5, 2, false},  {{1}, 2, 5, 3, false},  // the open tier b needs more
        {{1}, 4, 10, 6, true}, {{1, 1}, 9, 99, 99, false},
    };
    for (const auto& c : cases) {
        m->data->withdrawRecord = c.record;
        m->data->loginDay = c.loginDay;
        m->data->videoNum = c.videoNum;
        EXPECT_EQ(m->AnyValidWithdraw(c.level), c.want) << c.loginDay << "/" << c.videoNum << "/" << c.level;
    }
}

TEST_F(ModelTest, ParsersReadMembersByNameWithDefaults) {
    // The member name becomes the tier id and the order of the JSON text is kept. The string "5"
    // is read as the number 5, and t2, whose value is not an object, still yields a tier with zero
    // limits.
    auto configs = GxDataHelper::MakeWithdrawConfigs(
        Json::parse(R"({"t1":{"cash":30,"logindaylimit":1,"videonumlimit":"5","levellimit":2},"t0":{},"t2":7})"));
    EXPECT_EQ(configs, (std::vector<GxWithdrawConfig>{{"t1", 30, 1, 5, 2}, {"t0", 0, 0, 0, 0}, {"t2", 0, 0, 0, 0}}));

    auto records = GxDataHelper::MakeWithdrawRecords(
        Json::parse(R"([{"orderid":5,"status":1,"cash":30,"insertTime":"2026/06/15 04:00:00","type":"cash","degree":2},{},3])"));
    // The empty object and the bare 3 each still produce a record, so positions in the result
    // match positions in the answer.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (GxWithdrawRecord{5, 1, "", 30, 0, "2026/06/15 04:00:00"}));  // type, degree not read
    EXPECT_EQ(records[1], GxWithdrawRecord{});

    auto rankConfigs = GxDataHelper::MakeRankWithdrawConfigs(
        Json::parse(R"({"week":[{"degree":1,"startIndex":2,"endIndex":3,"cash":500,"title":"第2-3名"}],"day":"x"})"));
    EXPECT_EQ(rankConfigs["week"], (std::vector<GxRankWithdrawConfig>{{1, 2, 3, 500, "第2-3名"}}));
    // A value that is not an array gives an empty list for that rank name, not an error.
    EXPECT_TRUE(rankConfigs["day"].empty());

    auto rankRecords = GxDataHelper::MakeRankWithdrawRecords(Json::parse(
        R"([{"orderid":1,"status":1,"rankName":"week","rankIndex":2,"cash":500,"recordDate":"d","insertTime":"t"}])"));
    EXPECT_EQ(rankRecords, (std::vector<GxRankWithdrawRecord>{{1, 1, "week", 2, 500, "d", "t"}}));

    auto rewards = GxDataHelper::MakeRankRewardDatas(Json::parse(
        R"([{"rankName":"week","rankIndex":1,"rankValue":90,"cash":1000,"recordDate":"r","validDay":"v","isValid":1},
            {"isValid":2},{"isValid":"1"},{}])"));
    ASSERT_EQ(rewards.size(), 4u);
    EXPECT_EQ(rewards[0], (GxRankRewardData{"week", 1, 90, 1000, "r", "v", true}));
    // Only 1, as a number or as the text "1", makes a reward valid; 2 and a missing member both
    // give false.
    EXPECT_FALSE(rewards[1].isValid);
    EXPECT_TRUE(rewards[2].isValid);
    EXPECT_FALSE(rewards[3].isValid);
}

TEST_F(ModelTest, RankEntriesNameUnnamedPlayersByTheIdReadSoFar) {
    struct Case {
        const char* obj;
        const char* wantNick;
        int wantId;
    };
    // Members are handled in the order they appear, which is why Json must be the ordered type. A
    // null nickname takes the id known at that moment: 12 if playerid came first, 0 if it comes
    // later. A missing nickname stays empty and gets no substitute name.
    const Case cases[] = {
        {R"({"playerid":12,"nickname":null})", "游客12", 12},
        {R"({"nickname":null,"playerid":12})", "游客0", 12},
        {R"({"playerid":12,"nickname":"Ann"})", "Ann", 12},
        {R"({"playerid":12})", "", 12},
    };
    for (const auto& c : cases) {
        auto d = GxDataHelper::MakeRankData(Json::parse(c.obj));
        ASSERT_TRUE(d.has_value()) << c.obj;
        EXPECT_EQ(d->nickName, c.wantNick) << c.obj;
        EXPECT_EQ(d->playerId, c.wantId) << c.obj;
    }
    EXPECT_FALSE(GxDataHelper::MakeRankData(Json()).has_value());
    auto d = GxDataHelper::MakeRankData(Json::parse(R"({"rankIndex":3,"value":9,"avatarurl":"u"})"));
    // Validity depends on rank index and value, both of which must be non-zero. This entry has 3
    // and 9 and passes without a player id; the next two have a zero in one of them and fail.
    EXPECT_TRUE(d->IsValid());
    EXPECT_FALSE((GxRankData{1, "", "", 0, 5}).IsValid());
    EXPECT_FALSE((GxRankData{1, "", "", 3, 0}).IsValid());

    EXPECT_EQ(GxDataHelper::MakeMyRankData(Json::parse(R"({"ec":0})")), GxRankData{});
    EXPECT_EQ(GxDataHelper::MakeMyRankData(Json::parse(R"({"mine":null})")), GxRankData{});
    // The null element is skipped, so three elements give two rows.
    EXPECT_EQ(GxDataHelper::MakeRankDatas(Json::parse(R"({"data":[{"playerid":1},null,{"playerid":2}]})")).size(), 2u);
    EXPECT_TRUE(GxDataHelper::MakeRankDatas(Json()).empty());
}

TEST_F(ModelTest, RankAnswerReplacesOnlyItsOwnRankName) {
    m->rankDatas["day"] = {GxRankData{5, "x", "", 1, 1}};
    m->OnGetRankData(Json::parse(R"({"mine":{"playerid":1,"rankIndex":2,"value":3},"data":[{"playerid":1}]})"), "week", false);
    EXPECT_EQ(m->rankDatas["day"].size(), 1u);
    EXPECT_EQ(m->rankDatas["week"].size(), 1u);
    // With the flag set, the empty list leaves the one row already stored in place, while the
    // player's own entry is still overwritten and its index goes from 2 to 4.
    m->OnGetRankData(Json::parse(R"({"mine":{"playerid":1,"rankIndex":4,"value":3},"data":[]})"), "week", true);
    EXPECT_EQ(m->rankDatas["week"].size(), 1u);
    EXPECT_EQ(m->myRankDatas["week"].index, 4);
}

TEST_F(ModelTest, CustomDataGoesIntoTheDeviceData) {
    struct Case {
        const char* answer;
        Json want;
    };
    // The adid value is stored as JSON text, so the string abc keeps its quotes and an object
    // becomes its compact dump. A late value that is not a number, or that does not fit 32 bits,
    // such as 4294967296, writes nothing at all.
    const Case cases[] = {
        {R"({"ec":0,"late":2})", Json::parse(R"({"kNativePress":2})")},
        {R"({"ec":0,"adid":"abc","realname":1})", Json::parse(R"({"kAdConfig":"\"abc\"","kRealName":1})")},
        {R"({"ec":0,"adid":{"b":[1,2]}})", Json::parse(R"({"kAdConfig":"{\"b\":[1,2]}"})")},
        {R"({"ec":0,"late":"x","other":1})", Json::object()},
        {R"({"ec":0,"late":4294967296})", Json::object()},
        {"null", Json::object()},
    };
    for (const auto& c : cases) {
        // Emptied for each case, because keys written by an earlier answer would otherwise remain
        // and spoil the comparison.
        platform->data = Json::object();
        // Through the event the manager subscribes to while enabled.
        GxHttpResponseEvent::onGetCustomData(Json::parse(c.answer));
        EXPECT_EQ(platform->data, c.want) << c.answer;
    }
}

TEST_F(ModelTest, ManagerFollowsTheAnswerEventsWhileEnabled) {
    int configs = 0;
    GxDataManager::onWithdrawConfigs += engine::Event<>::Handler::Lambda([&] { ++configs; });
    GxHttpResponseEvent::onWithdrawConfig(Json::parse(R"({"a":{"cash":1}})"));
    EXPECT_EQ(configs, 1);
    EXPECT_EQ(m->withdrawConfigs.size(), 1u);
    m->SetEnabled(false);
    // If the manager still listened while disabled, this two-tier answer would raise the count to
    // 2 and leave two tiers stored.
    GxHttpResponseEvent::onWithdrawConfig(Json::parse(R"({"a":{},"b":{}})"));
    EXPECT_EQ(configs, 1);
    EXPECT_EQ(m->withdrawConfigs.size(), 1u);
    m->SetEnabled(true);
    GxHttpResponseEvent::onWithdrawRecord(Json::parse(R"([{"orderid":1}])"));
    GxHttpResponseEvent::onRankWithdrawRecord(Json::parse(R"([{"orderid":2}])"));
    GxHttpResponseEvent::onGetRankRewardData(Json::parse(R"([{"cash":3}])"));
    GxHttpResponseEvent::onRankWithdrawConfig(Json::parse(R"({"week":[{}]})"));
    EXPECT_EQ(m->withdrawRecords.size(), 1u);
    EXPECT_EQ(m->rankWithdrawRecords.size(), 1u);
    EXPECT_EQ(m->myRewards.at(0).reward, 3);
    EXPECT_EQ(m->rankWithdrawConfigs.count("week"), 1u);
}

TEST(GxUserDataTest, StoredUnderItsNameAndReadBackAfterARestart) {
    engine::Driver driver;
    EXPECT_EQ(GxDataManager::DataName(), "GxUserData");
    auto* m = GxDataManager::Instance();
    // Comparing the whole JSON text covers each stored member at once, without listing the
    // defaults here.
    EXPECT_EQ(m->data->ToJsonText(), GxUserData().ToJsonText());  // fresh install: defaults
    m->data->playerId = 77;
    m->data->nickname = "游客77";
    m->data->withdrawRecord = {1, 0};
    const std::string saved = m->data->ToJsonText();
    driver.Pause();  // the automatic save
    // The reset drops the running world, so the manager is fetched anew below and its data has to
    // come from what the pause wrote.
    engine::World::Reset();
    EXPECT_EQ(GxDataManager::Instance()->data->ToJsonText(), saved);
}

}  // namespace

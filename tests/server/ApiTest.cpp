// The game-server actions over real HTTP against the development server: request bodies, the
// login chain and its follow-ups, player data, withdrawals, rankings and remote configuration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "ServerFixture.h"
#include "platform/PlatformEvent.h"
#include "server/GxHttpResponseEvent.h"
#include "services/ui/GameTips.h"

using namespace servertest;
using namespace Gxtech;
using VektaFramework::GameTips;

namespace {

// Each test drives GxHttpRequest against the development server and then checks the requests the
// server recorded and what the answers did to the user, the model, the tips and the events. A test
// sets its user and device data and, where it needs a fixed answer, scripts it by action name; it
// then sends, waits for Settle and looks at the results. The server outlives NewWorld, which
// replaces only the client side, so looped cases that inspect requests also clear the server's
// record.
struct ApiTest : ServerFixture {
    // Action names in the order the server recorded them, repeats included, so a caller can
    // compare the whole sequence or drop the first entry.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (auto& r : server->Requests()) out.push_back(r.action);
        return out;
    }
};

// The members every expected body shares, without outer braces or a leading comma, so that it can
// be pasted in right after the action member. The values hold only while a test leaves player id,
// version and channel at their defaults; a test that changes one of them must spell out its own
// text.
const std::string kBase = R"("playerid":0,"packagename":"com.vekta.tumblestack","version":100,"channel":"default")";

// Bodies are compared as text, not as parsed JSON, so a changed member order or an added space
// fails here even though the server would read the same values.
TEST_F(ApiTest, RequestBodiesAreCompactJsonWithMembersInOrder) {
    UseHelper();
    // Set before anything is sent because bindWxOpenid, withdraw and weekRankWithdraw carry the
    // open id in their bodies. The login body must not contain it even though it is known.
    User().openId = "wx-1";
    struct Case {
        std::function<void()> send;
        const char* action;
        std::string body;
    };
    // Values under "info" and "rankInfo" are JSON text inside a JSON string, so they are escaped
    // twice: the quote in Bob "B" becomes \" in the inner text and \\\" in the body. The last
    // argument of RequestUploadData picks the member, false for "info" and true for "rankInfo".
    // For RequestRankData, true means only the player's own row, and the body then has no
    // beginIndex or length.
    const Case cases[] = {
        {[] { GxHttpRequest::RequestLogin(); }, "login", R"({"action":"login",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestBindWx(); }, "bindWxOpenid", R"({"action":"bindWxOpenid",)" + kBase + R"(,"openid":"wx-1"})"},
        {[] { GxHttpRequest::RequestPlayerData(); }, "getPlayerData",
         R"({"action":"getPlayerData",)" + kBase +
             R"(,"info":"[\"nickname\",\"avatarurl\",\"totalcash\",\"videonum\",\"loginday\",\"continuousloginday\",\"totalpay\",\"withdrawalrecord\",\"maxlevel\",\"openid\"]"})"},
        {[] { GxHttpRequest::RequestWithdraw(2); }, "withdraw",
         R"({"action":"withdraw",)" + kBase + R"(,"openid":"wx-1","degree":2,"type":"cash"})"},
        {[] { GxHttpRequest::RequestWithdrawConfig(); }, "getWithdrawConfig", R"({"action":"getWithdrawConfig",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestWithdrawRecord(); }, "withdrawRecord", R"({"action":"withdrawRecord",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestUploadData("nickname", "Bob \"B\"", false); }, "updatePlayerData",
         R"({"action":"updatePlayerData",)" + kBase + R"(,"info":"{\"nickname\":\"Bob \\\"B\\\"\"}"})"},
        {[] { GxHttpRequest::RequestUploadData("week", 120, true); }, "updatePlayerData",
         R"({"action":"updatePlayerData",)" + kBase + R"(,"rankInfo":"{\"week\":120}"})"},
        {[] {
             // maxlevel comes before avatarurl on purpose: the body has to keep the order of
             // insertion, and a JSON type that sorts its keys would put avatarurl first.
             GxHttpRequest::RequestUploadData(Json{{"maxlevel", 3}, {"avatarurl", "a"}});
         },
         "updatePlayerData", R"({"action":"updatePlayerData",)" + kBase + R"(,"info":"{\"maxlevel\":3,\"avatarurl\":\"a\"}"})"},
        {[] { GxHttpRequest::RequestUploadVideoEvent(); }, "updatePlayerData",
         R"({"action":"updatePlayerData",)" + kBase + R"(,"event":"videonum"})"},
        {[] { GxHttpRequest::RequestRankData("week", false); }, "rankGet",
         R"({"action":"rankGet",)" + kBase +
             R"(,"rankName":"week","info":"[\"nickname\",\"avatarurl\"]","beginIndex":1,"length":50})"},
        {[] { GxHttpRequest::RequestRankData("week", true); }, "rankGet",
         R"({"action":"rankGet",)" + kBase + R"(,"rankName":"week","info":"[\"nickname\",\"avatarurl\"]"})"},
        {[] { GxHttpRequest::RequestRankWithdrawConfig(); }, "getWeekRankWithdrawConfig",
         R"({"action":"getWeekRankWithdrawConfig",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestMyRankReward(); }, "getWeekRankCanWithdrawData",
         R"({"action":"getWeekRankCanWithdrawData",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestRankWithdrawRecord(); }, "weekRankWithdrawRecord",
         R"({"action":"weekRankWithdrawRecord",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestRankWithdraw("week", 3, "2026-06-08"); }, "weekRankWithdraw",
         R"({"action":"weekRankWithdraw",)" + kBase +
             R"(,"openid":"wx-1","rankName":"week","rankIndex":3,"recordDate":"2026-06-08"})"},
        {[] { GxHttpRequest::RequestCustomData("getLate"); }, "getLate", R"({"action":"getLate",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestCustomData("getAdId"); }, "getAdId", R"({"action":"getAdId",)" + kBase + "}"},
        {[] { GxHttpRequest::RequestGameConfig(); }, "getGameConfig", R"({"action":"getGameConfig",)" + kBase + "}"},
    };
    // Bare answers, so no request brings follow-ups.
    for (const auto& c : cases) server->Script(c.action, {R"({"ec":0})", 200, 0, 0});
    for (const auto& c : cases) {
        // Cleared for each case, so the count of one below proves both that the request went out
        // once and that its bare answer set off nothing else.
        server->ClearRequests();
        c.send();
        ASSERT_TRUE(Settle()) << c.action;
        auto got = server->Requests();
        ASSERT_EQ(got.size(), 1u) << c.action;
        EXPECT_EQ(got[0].action, c.action);
        EXPECT_EQ(got[0].body, c.body);
    }
}

// The values are changed after UseHelper, so the body has to take them when it is built, not when
// the helper is set up. The version text "1.0.3" becomes the number 103, where kBase has 100.
TEST_F(ApiTest, BaseMembersFollowVersionChannelAndPlayer) {
    UseHelper();
    engine::Application::SetVersion("1.0.3");
    platform->data["kChannel"] = "huawei";
    User().playerId = 42;
    EXPECT_EQ(GxHttpRequest::helper->MakeBasePostData("x").dump(),
              R"({"action":"x","playerid":42,"packagename":"com.vekta.tumblestack","version":103,"channel":"huawei"})");
}

TEST_F(ApiTest, NothingIsSentBeforeInit) {
    // SentCount is a running total that may not start at zero, so only the difference counts. The
    // test calls neither UseHelper nor Init, and the frames run below give a queued request the
    // chance to show itself.
    const auto before = engine::Http::SentCount();
    GxHttpRequest::RequestLogin();
    GxHttpRequest::RequestRankData("week", false);
    GxHttpRequest::RequestCustomData("getLate");
    driver->Frames(3);
    EXPECT_EQ(engine::Http::SentCount(), before);
}

// Covers a first start, where the server hands out the player id, and then a second start with the
// stored id and token.
TEST_F(ApiTest, LoginChainThenFollowUpsCarryTheNewPlayerId) {
    std::vector<int> logins;
    // Ids are collected in a list rather than a single variable, so a login announced twice would
    // show up as a second entry.
    GxHttpResponseEvent::onLoginSuccess +=
        engine::Event<std::int32_t>::Handler::Lambda([&](std::int32_t id) { logins.push_back(id); });
    const auto before = engine::Http::SentCount();
    GxHttpRequest::Init();
    // The four chain requests go out at once, without waiting for each other.
    EXPECT_EQ(engine::Http::SentCount() - before, 4);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(logins.size(), 1u);
    const int id = logins[0];
    EXPECT_GT(id, 0);
    EXPECT_EQ(User().playerId, id);

    // Grouping by action makes the check independent of the order in which requests arrive, while
    // a request sent twice still shows as a second id in its list.
    std::map<std::string, std::vector<int>> idsByAction;
    for (auto& r : server->Requests()) idsByAction[r.action].push_back(Body(r)["playerid"].get<int>());
    // No device nickname: the player-data answer names the player and uploads nothing.
    const std::map<std::string, std::vector<int>> want = {
        {"login", {0}},
        {"getLate", {0}},
        {"getAdId", {0}},
        {"getGameConfig", {0}},
        {"getPlayerData", {id}},
        {"getWithdrawConfig", {id}},
        {"getWeekRankWithdrawConfig", {id}},
        {"getWeekRankCanWithdrawData", {id}},
    };
    // The chain requests carry 0 because they leave before the login answer is in; the follow-ups
    // carry the new id. Comparing whole maps also rules out additional actions, such as an
    // updatePlayerData upload.
    EXPECT_EQ(idsByAction, want);
    EXPECT_EQ(User().nickname, "游客" + std::to_string(id));

    // Remote configuration reached the device data ("adid" as JSON text, with its quotes).
    const auto& dev = platform->data;
    EXPECT_EQ(dev["kNativePress"], 1);
    EXPECT_EQ(dev["kRealName"], 0);
    EXPECT_EQ(dev["kAdConfig"], "\"dev-ad-config\"");
    // Withdrawal tiers arrived in the model.
    auto* m = GxDataManager::Instance();
    // The sizes are asserted before indexing, since an empty list would otherwise be read out of
    // bounds.
    ASSERT_EQ(m->withdrawConfigs.size(), 3u);
    EXPECT_EQ(m->withdrawConfigs[0].id, "0");
    EXPECT_EQ(m->withdrawConfigs[1].videoNumLimit, 10);
    EXPECT_EQ(m->rankWithdrawConfigs.at("week").size(), 3u);

    // A later start with the stored id and token logs in as the same player.
    const std::string token = User().token;
    // The token is copied out before NewWorld, because User() afterwards belongs to the new world.
    // It has to be non-empty for the second start to show that a stored login is recognised; the
    // player count of 1 then proves that the server made no second player.
    ASSERT_FALSE(token.empty());
    NewWorld();
    User().playerId = id;
    User().token = token;
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().playerId, id);
    EXPECT_EQ(server->PlayerCount(), 1);
}

TEST_F(ApiTest, APlayerKilledAfterEachStartKeepsItsServerPlayer) {
    // Killed: the world ends without a pause or quit notification.
    const std::string dir = (std::filesystem::temp_directory_path() / ("ts-kill-login-" + std::to_string(::getpid()))).string();
    // The directory name holds the process id, so test processes running at the same time do not
    // share it. It is emptied first because an earlier process with the same id may have left a
    // save behind, which would make the first start look like a later one.
    std::filesystem::remove_all(dir);
    std::vector<int> ids;
    for (int start = 0; start < 4; ++start) {
        // The same directory is passed at each start and, unlike in the test above, id and token
        // are not handed over. The player can only be found again if the login was already saved
        // by the time the world was replaced.
        NewWorld(dir);
        GxHttpRequest::Init();
        ASSERT_TRUE(Settle());
        ids.push_back(User().playerId);
    }
    std::filesystem::remove_all(dir);
    EXPECT_GT(ids[0], 0);
    // Compares all the ids with copies of the first one. The check above that the first is
    // positive matters here: four failed logins would all leave 0 and would also be equal.
    EXPECT_EQ(ids, std::vector<int>(ids.size(), ids[0]));
    EXPECT_EQ(server->PlayerCount(), 1);
}

TEST_F(ApiTest, NoServerReachableLeavesEverythingAsItWas) {
    // Replaces the whole server list with port 1 on the local machine, where no server is expected
    // to listen, so connections fail without leaving the machine.
    GxServerSetting::Instance()->servers = {{"com.vekta.tumblestack", "http://127.0.0.1:1/game", 0, 0}};
    User().playerId = 4;
    // Taken after the player id is set and before Init, so that the later comparison covers every
    // field in the user's JSON text, not just the id.
    const std::string before = User().ToJsonText();
    int logins = 0;
    GxHttpResponseEvent::onLoginSuccess += engine::Event<std::int32_t>::Handler::Lambda([&](std::int32_t) { ++logins; });
    GxHttpRequest::Init();
    // Settle must still succeed: requests that fail have to come to an end rather than stay
    // pending.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().ToJsonText(), before);
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(GameTips::History().empty());
    EXPECT_TRUE(platform->toasts.empty());
    EXPECT_EQ(platform->data, Json::object());
}

// The answers lack a usable id in different ways: no member, text, a number beyond 32 bits (1e12
// against a maximum of 2147483647), an error code, a negative number and zero. An ec of 0 alone is
// therefore not enough to count as a login.
TEST_F(ApiTest, LoginAnswerWithoutPlayerIdSendsNoFollowUps) {
    for (const char* body : {R"({"ec":0})", R"({"ec":0,"playerid":"abc"})", R"({"ec":0,"playerid":1e12})", R"({"ec":3})",
                             R"({"ec":0,"playerid":-5})", R"({"ec":0,"playerid":0})"}) {
        NewWorld();
        server->ClearRequests();
        server->Script("login", {body});
        int events = 0;
        GxHttpResponseEvent::onLoginSuccess += engine::Event<std::int32_t>::Handler::Lambda([&](std::int32_t) { ++events; });
        UseHelper();
        // Starting from 7 rather than 0 tells an id that was left alone from one that was reset.
        User().playerId = 7;
        GxHttpRequest::RequestLogin();
        ASSERT_TRUE(Settle()) << body;
        EXPECT_EQ(Actions(), (std::vector<std::string>{"login"})) << body;
        EXPECT_EQ(events, 0) << body;
        EXPECT_EQ(User().playerId, 7) << body;
    }
}

TEST_F(ApiTest, BindAnswerMovesToTheOldPlayerAndAlwaysAnnounces) {
    struct Case {
        const char* body;
        int wantId;
        std::vector<std::string> wantFollowUps;
    };
    // Moving to another player fetches that player's data and the two configurations, but not
    // getWeekRankCanWithdrawData, which a login does fetch. A negative old id is treated like a
    // missing one: the player stays 5 and nothing is fetched, yet the event is still raised.
    const Case cases[] = {
        {R"({"ec":0,"oldPlayerid":12})", 12, {"getPlayerData", "getWithdrawConfig", "getWeekRankWithdrawConfig"}},
        {R"({"ec":0})", 5, {}},
        {R"({"ec":0,"oldPlayerid":-5})", 5, {}},
    };
    for (const auto& c : cases) {
        NewWorld();
        server->ClearRequests();
        server->Script("bindWxOpenid", {c.body});
        int events = 0;
        GxHttpResponseEvent::onBindWechatSuccess += engine::Event<>::Handler::Lambda([&] { ++events; });
        UseHelper();
        User().playerId = 5;
        GxHttpRequest::RequestBindWx();
        ASSERT_TRUE(Settle()) << c.body;
        EXPECT_EQ(events, 1) << c.body;
        EXPECT_EQ(User().playerId, c.wantId) << c.body;
        auto actions = Actions();
        // The bind is always recorded first, because the follow-ups are only sent once its answer
        // is in. What remains is sorted on both sides, as the order among the follow-ups is not
        // part of the rule.
        actions.erase(actions.begin());  // the bind itself
        std::sort(actions.begin(), actions.end());
        auto want = c.wantFollowUps;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(actions, want) << c.body;
        for (auto& r : server->Requests())
            if (r.action != "bindWxOpenid") {
                // The follow-ups must already carry the new id, 12 in the first case; with the old
                // 5 they would fetch the wrong player's data.
                EXPECT_EQ(Body(r)["playerid"], c.wantId);
            }
    }
}

// The device's name and picture take precedence over the server's, and a difference is uploaded,
// each in a request of its own. Without a device name the player is called 游客 plus the id, even if
// the server knows a name, and an absent or empty device picture leaves the stored one alone.
TEST_F(ApiTest, PlayerDataNicknameAndAvatarRules) {
    struct Case {
        const char* name;
        const char* deviceNick;  // nullptr: missing
        const char* deviceAvatar;
        const char* serverData;  // the "data" object
        std::string wantNick;
        std::string wantAvatar;
        std::vector<std::string> wantUploads;  // the "info" texts sent
    };
    const Case cases[] = {
        {"no device name", nullptr, nullptr, R"({"nickname":"Srv","avatarurl":"http://s/a.png"})", "游客9", "old-avatar", {}},
        {"same names",
         "Ann",
         "http://p/a.png",
         R"({"nickname":"Ann","avatarurl":"http://p/a.png"})",
         "Ann",
         "http://p/a.png",
         {}},
        {"device name wins",
         "Ann",
         "http://p/b.png",
         R"({"nickname":"Old","avatarurl":"http://s/a.png"})",
         "Ann",
         "http://p/b.png",
         {R"({"nickname":"Ann"})", R"({"avatarurl":"http://p/b.png"})"}},
        {"server has none", "Ann", "", R"({"nickname":null,"avatarurl":""})", "Ann", "old-avatar", {R"({"nickname":"Ann"})"}},
        {"both empty", "", "", R"({"nickname":"","avatarurl":""})", "游客9", "old-avatar", {}},
    };
    for (const auto& c : cases) {
        NewWorld();
        server->ClearRequests();
        server->Script("getPlayerData", {std::string(R"({"ec":0,"data":)") + c.serverData + "}"});
        // The key is written only when the case has a value, so a missing key and an empty text
        // are tested as two separate situations.
        if (c.deviceNick) platform->data["kNickname"] = c.deviceNick;
        if (c.deviceAvatar) platform->data["kAvatarUrl"] = c.deviceAvatar;
        UseHelper();
        User().playerId = 9;
        // A recognisable old value, so that "not touched" can be told apart from "set to empty" or
        // "taken from the server".
        User().avatarUrl = "old-avatar";
        GxHttpRequest::RequestPlayerData();
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_EQ(User().nickname, c.wantNick) << c.name;
        EXPECT_EQ(User().avatarUrl, c.wantAvatar) << c.name;
        std::vector<std::string> uploads;
        for (auto& r : RequestsOf("updatePlayerData")) uploads.push_back(Body(r)["info"].get<std::string>());
        // The name and the picture travel in separate requests whose order of arrival is not
        // checked, so both lists are sorted before they are compared.
        std::sort(uploads.begin(), uploads.end());
        auto want = c.wantUploads;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(uploads, want) << c.name;
    }
}

TEST_F(ApiTest, PlayerDataCountersAndWithdrawRecord) {
    server->Script("getPlayerData",
                   {R"({"ec":0,"data":{"maxlevel":4,"loginday":3,"totalcash":250,"videonum":11,"continuousloginday":2,)"
                    R"("withdrawalrecord":{"cash":[1,0,1]},"openid":"wx-9","totalpay":999,"extra":[1]}})"});
    std::vector<Json> events;
    GxHttpResponseEvent::onGetPlayerData +=
        engine::Event<const Json&>::Handler::Lambda([&](const Json& d) { events.push_back(d); });
    UseHelper();
    // Starts with four entries while the answer brings three, which shows that the record is
    // replaced as a whole, not overwritten entry by entry with the old tail left on.
    User().withdrawRecord = {0, 0, 0, 0};
    GxHttpRequest::RequestPlayerData();
    ASSERT_TRUE(Settle());
    const auto& u = User();
    EXPECT_EQ(u.maxLevel, 4);
    EXPECT_EQ(u.loginDay, 3);
    EXPECT_EQ(u.totalCash, 250);
    EXPECT_EQ(u.videoNum, 11);
    EXPECT_EQ(u.continuousLoginDay, 2);
    EXPECT_EQ(u.withdrawRecord, (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(u.openId, "wx-9");
    EXPECT_EQ(u.totalPay, 0);  // not read from player data
    ASSERT_EQ(events.size(), 1u);
    // maxlevel is found at the top level, so the event passes the "data" object and not the whole
    // answer.
    EXPECT_EQ(events[0]["maxlevel"], 4);
}

// Several of these answers put a good member next to a bad one, such as loginday 3 beside a record
// whose cash is text. Nothing of them may be kept, so every member has to be checked before the
// first is stored. Out-of-range numbers count as malformed too: 99999999999 does not fit 32 bits,
// videonum may not be -2, and a record entry may not be 7.
TEST_F(ApiTest, MalformedPlayerDataChangesNothing) {
    for (const char* data :
         {R"("text")", R"({"maxlevel":"high"})", R"({"loginday":3,"withdrawalrecord":{"cash":"1"}})",
          R"({"totalcash":5,"withdrawalrecord":[1]})", R"({"videonum":2,"nickname":{"a":1}})", R"({"loginday":99999999999})",
          R"({"nickname":"Ann","videonum":-2})", R"({"loginday":3,"withdrawalrecord":{"cash":[1,0,7]}})"}) {
        NewWorld();
        server->Script("getPlayerData", {std::string(R"({"ec":0,"data":)") + data + "}"});
        int events = 0;
        GxHttpResponseEvent::onGetPlayerData += engine::Event<const Json&>::Handler::Lambda([&](const Json&) { ++events; });
        UseHelper();
        User().playerId = 3;
        // The whole user is compared as text, which also catches a half-applied answer that
        // changed a field this test does not name.
        const std::string before = User().ToJsonText();
        GxHttpRequest::RequestPlayerData();
        ASSERT_TRUE(Settle()) << data;
        EXPECT_EQ(User().ToJsonText(), before) << data;
        EXPECT_EQ(events, 0) << data;
    }
}

TEST_F(ApiTest, WithdrawalTips) {
    struct Case {
        bool rank;
        const char* answer;
        const char* tip;
    };
    // The same status has a different meaning for the two kinds of withdrawal: "-5" is too small a
    // balance for cash but an unknown ranking for the weekly reward. An unlisted status is shown
    // as it is for cash, while the ranking gives an empty tip that still enters the history. With
    // no status at all, the cash tip is the ec number.
    const Case cases[] = {
        {false, R"({"ec":0,"totalcash":70,"totalpay":30})", "提现成功!"},
        {false, R"({"ec":1,"status":"-1"})", "超过该门槛提现次数上限!"},
        {false, R"({"ec":1,"status":"-2"})", "累计登录天数不够!"},
        {false, R"({"ec":1,"status":"-3"})", "观看视频次数不够!"},
        {false, R"({"ec":1,"status":"-4"})", "游戏等级不够!"},
        {false, R"({"ec":1,"status":"-5"})", "余额不足!"},
        {false, R"({"ec":1,"status":"-6"})", "超过该门槛提现总金额上限!"},
        {false, R"({"ec":1,"status":"-9"})", "-9"},
        {false, R"({"ec":4})", "4"},
        {true, R"({"ec":1,"status":"-1"})", "缺少参数"},
        {true, R"({"ec":1,"status":"-2"})", "该玩家不存在"},
        {true, R"({"ec":1,"status":"-3"})", "微信openid与绑定的openid不符合"},
        {true, R"({"ec":1,"status":"-4"})", "服务器出错"},
        {true, R"({"ec":1,"status":"-5"})", "该排行榜不存在"},
        {true, R"({"ec":1,"status":"-6"})", "该周排行榜记录已领取"},
        {true, R"({"ec":1,"status":"-7"})", "超过有效领取日期"},
        {true, R"({"ec":1,"status":"-8"})", "没有该周排行榜记录"},
        {true, R"({"ec":1,"status":"-9"})", ""},
    };
    for (const auto& c : cases) {
        // A new world per case keeps earlier tips out of the history, which is compared as a
        // whole: each answer must give exactly one tip.
        NewWorld();
        server->Script(c.rank ? "weekRankWithdraw" : "withdraw", {c.answer});
        UseHelper();
        if (c.rank)
            GxHttpRequest::RequestRankWithdraw("week", 1, "2026-06-08");
        else
            GxHttpRequest::RequestWithdraw(1);
        ASSERT_TRUE(Settle()) << c.answer;
        EXPECT_EQ(GameTips::History(), (std::vector<std::string>{c.tip})) << c.answer;
    }
}

// The answer does not name a tier, so the 2 in the event has to come from the request that was
// sent. Balance and total paid are taken from the answer as given.
TEST_F(ApiTest, WithdrawSuccessUpdatesTheBalanceAndAnnouncesTheTier) {
    server->Script("withdraw", {R"({"ec":0,"totalcash":70,"totalpay":30})"});
    std::vector<int> tiers;
    GxHttpResponseEvent::onWithdrawSuccess +=
        engine::Event<std::int32_t>::Handler::Lambda([&](std::int32_t t) { tiers.push_back(t); });
    UseHelper();
    GxHttpRequest::RequestWithdraw(2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().totalCash, 70);
    EXPECT_EQ(User().totalPay, 30);
    EXPECT_EQ(tiers, (std::vector<int>{2}));

    // A failure changes nothing and announces nothing.
    server->Script("withdraw", {R"({"ec":1,"status":"-5"})"});
    // Asks for tier 0 instead of 2, so an event wrongly raised for the failure would turn the list
    // into {2, 0}.
    GxHttpRequest::RequestWithdraw(0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().totalCash, 70);
    EXPECT_EQ(tiers, (std::vector<int>{2}));
}

TEST_F(ApiTest, RankRequestsWithAndWithoutOnlyMe) {
    UseHelper();
    // The login has to come first: it creates the player on the server and yields the id under
    // which the rank value is set.
    GxHttpRequest::RequestLogin();
    ASSERT_TRUE(Settle());
    const int me = User().playerId;
    server->SetRankValue(me, "week", 50);
    server->SetRankValue(me + 100, "week", 80);  // a player the rank list shows without a name
    std::vector<bool> events;
    // The handler notes the flag of each answer, so the list shows both how many answers came in
    // and which kind each was.
    GxDataManager::onGetRankData += engine::Event<bool>::Handler::Lambda([&](bool onlyMe) { events.push_back(onlyMe); });
    auto* m = GxDataManager::Instance();

    GxHttpRequest::RequestRankData("week", false);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(events, (std::vector<bool>{false}));
    EXPECT_EQ(m->myRankDatas.at("week").playerId, me);
    EXPECT_EQ(m->myRankDatas.at("week").value, 50);
    // The other player has no row in players: the list shows only joined rows.
    ASSERT_EQ(m->rankDatas.at("week").size(), 1u);
    EXPECT_EQ(m->rankDatas.at("week")[0].nickName, "游客" + std::to_string(me));
    // The index is 1 although the other player has 80 against 50, so places in the list are
    // counted over the rows shown.
    EXPECT_EQ(m->rankDatas.at("week")[0].index, 1);

    // Only me: the list stays as it was, "mine" is replaced.
    server->Script("rankGet", {R"({"ec":0,"mine":{"playerid":1,"nickname":"N","rankIndex":7,"value":3},"data":[]})"});
    // The scripted answer has an empty "data" on purpose. Had the list been overwritten it would
    // now be empty, so its size of 1 below shows that it was left alone.
    GxHttpRequest::RequestRankData("week", true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    EXPECT_EQ(m->myRankDatas.at("week").index, 7);
    EXPECT_EQ(m->rankDatas.at("week").size(), 1u);
    auto sent = RequestsOf("rankGet");
    // Both requests must have been recorded before sent[1], the one for the player's own row, is
    // read.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(Body(sent[1]).contains("beginIndex"));
    EXPECT_FALSE(Body(sent[1]).contains("length"));
}

TEST_F(ApiTest, PayloadEventsNeedTheirMemberInTheRightForm) {
    struct Case {
        const char* action;
        std::function<void()> send;
        const char* body;
        bool wantEvent;
    };
    int withdrawConfig = 0, withdrawRecord = 0, rankConfig = 0, rankRecord = 0, reward = 0, gameConfig = 0;
    // Makes a handler that adds to the given counter by reference. The counters are declared
    // outside the loop, so they outlive the handlers of each case.
    auto count = [](int& n) { return engine::Event<const Json&>::Handler::Lambda([&n](const Json&) { ++n; }); };
    // The wrong answers cover a member that is missing, null or of the other kind: an array where
    // the configuration must be an object, or an object or text where the list must be an array.
    // An empty object or array is of the right form and still raises the event.
    const Case cases[] = {
        {"getWithdrawConfig", [] { GxHttpRequest::RequestWithdrawConfig(); }, R"({"ec":0,"withdrawConfig":{"a":{}}})", true},
        {"getWithdrawConfig", [] { GxHttpRequest::RequestWithdrawConfig(); }, R"({"ec":0})", false},
        {"getWithdrawConfig", [] { GxHttpRequest::RequestWithdrawConfig(); }, R"({"ec":0,"withdrawConfig":[1]})", false},
        {"withdrawRecord", [] { GxHttpRequest::RequestWithdrawRecord(); }, R"({"ec":0,"data":[]})", true},
        {"withdrawRecord", [] { GxHttpRequest::RequestWithdrawRecord(); }, R"({"ec":0,"data":{}})", false},
        {"getWeekRankWithdrawConfig", [] { GxHttpRequest::RequestRankWithdrawConfig(); }, R"({"ec":0,"withdrawConfig":{}})",
         true},
        {"weekRankWithdrawRecord", [] { GxHttpRequest::RequestRankWithdrawRecord(); }, R"({"ec":0,"data":[{}]})", true},
        {"getWeekRankCanWithdrawData", [] { GxHttpRequest::RequestMyRankReward(); }, R"({"ec":0,"data":"x"})", false},
        {"getWeekRankCanWithdrawData", [] { GxHttpRequest::RequestMyRankReward(); }, R"({"ec":0,"data":[]})", true},
        {"getGameConfig", [] { GxHttpRequest::RequestGameConfig(); }, R"({"ec":0,"gameConfig":{"k":1}})", true},
        {"getGameConfig", [] { GxHttpRequest::RequestGameConfig(); }, R"({"ec":0,"gameConfig":null})", false},
    };
    for (const auto& c : cases) {
        NewWorld();
        // Counters are reset and handlers added again after NewWorld. A handler left over from an
        // earlier case would count the same event twice and break the expected total of 1.
        withdrawConfig = withdrawRecord = rankConfig = rankRecord = reward = gameConfig = 0;
        GxHttpResponseEvent::onWithdrawConfig += count(withdrawConfig);
        GxHttpResponseEvent::onWithdrawRecord += count(withdrawRecord);
        GxHttpResponseEvent::onRankWithdrawConfig += count(rankConfig);
        GxHttpResponseEvent::onRankWithdrawRecord += count(rankRecord);
        GxHttpResponseEvent::onGetRankRewardData += count(reward);
        GxHttpResponseEvent::onGetGameConfig += count(gameConfig);
        server->Script(c.action, {c.body});
        UseHelper();
        c.send();
        ASSERT_TRUE(Settle()) << c.body;
        // Adding up all six counters also catches an additional event of another kind raised by
        // the same answer.
        EXPECT_EQ(withdrawConfig + withdrawRecord + rankConfig + rankRecord + reward + gameConfig, c.wantEvent ? 1 : 0)
            << c.action << " " << c.body;
    }
}

TEST_F(ApiTest, DevelopmentServerPaysAWithdrawalEndToEnd) {
    UseHelper();
    GxHttpRequest::RequestLogin();
    ASSERT_TRUE(Settle());
    const int id = User().playerId;
    // Bind the social login, watch three videos (10 cash each), then withdraw tier 0 (30).
    User().openId = "wx-end";
    GxHttpRequest::RequestBindWx();
    // The uploads are sent without waiting for one another, but all must be answered before the
    // withdrawal: only then does the server hold 3 × 10 = 30, exactly what tier 0 costs.
    for (int i = 0; i < 3; ++i) GxHttpRequest::RequestUploadVideoEvent();
    ASSERT_TRUE(Settle());
    GxHttpRequest::RequestWithdraw(0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GameTips::LastTip(), "提现成功!");
    // 30 earned minus 30 withdrawn leaves 0, and the same 30 appears as the total paid.
    EXPECT_EQ(User().totalCash, 0);
    EXPECT_EQ(User().totalPay, 30);
    GxHttpRequest::RequestPlayerData();
    GxHttpRequest::RequestWithdrawRecord();
    ASSERT_TRUE(Settle());
    // One entry per tier, with only tier 0 marked as withdrawn. This comes from the player data
    // just requested, while the model's list of withdrawals below comes from the withdrawRecord
    // answer.
    EXPECT_EQ(User().withdrawRecord, (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(User().videoNum, 3);
    auto* m = GxDataManager::Instance();
    ASSERT_EQ(m->withdrawRecords.size(), 1u);
    EXPECT_EQ(m->withdrawRecords[0].cash, 30);
    EXPECT_TRUE(m->IsWithdrawn(0));
    // The same tier again: refused with the tier's limit tip.
    GxHttpRequest::RequestWithdraw(0);
    ASSERT_TRUE(Settle());
    // The balance is 0 by now as well, yet the tip names the limit, so the server checks the
    // tier's limit before the balance.
    EXPECT_EQ(GameTips::LastTip(), "超过该门槛提现次数上限!");
    // A player the server does not know gives an empty text and a failed check rather than an
    // exception. The search expects JSON without a space after the colon.
    EXPECT_EQ(server->PlayerJson(id).value_or("").find("\"totalpay\":30") != std::string::npos, true);
}

TEST_F(ApiTest, DeviceDataChangeUploadsANewNameOrPicture) {
    UseHelper();
    User().nickname = "Ann";
    User().avatarUrl = "u1";
    // The model has to exist before the event is raised, as it is the one that listens for it;
    // created later, it would miss the change.
    GxDataManager::Instance();  // subscribed while enabled
    platform->data["kNickname"] = "Ann";
    platform->data["kAvatarUrl"] = "u2";
    VektaFramework::PlatformEvent::updateDataEvent();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().nickname, "Ann");
    EXPECT_EQ(User().avatarUrl, "u2");
    auto sent = RequestsOf("updatePlayerData");
    // Only the picture differs from what the user already has, so there is a single upload and it
    // leaves the unchanged name out.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Body(sent[0])["info"], R"({"avatarurl":"u2"})");
}

}  // namespace

// The session token on the client: the login answer gives it, every later request carries it
// (after the base members), a refusal of it logs in again once with it (so the real server renews
// an expired one for the same player, who keeps its bests), an older record without one logs in
// as before, and it never reaches a log line.
#include <gtest/gtest.h>

#include <fstream>

#include "Db.h"
#include "ServerFixture.h"
#include "engine/Log.h"
#include "server/GxHttpResponseEvent.h"
#include "support/TempFolder.h"

using namespace servertest;
using namespace Gxtech;

namespace {

struct TokenTest : ServerFixture {
    // Saves that outlive a world, removed after the world that writes them is gone.
    TempFolder saves{"ts-token"};
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (auto& r : server->Requests()) out.push_back(r.action);
        return out;
    }
    // Every request body and report line, and every log line, while `run` runs.
    std::string Everything(const std::function<void()>& run) {
        std::string seen;
        const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) {
            seen += l;
            seen += '\n';
        });
        GxServerManager::requestCallback +=
            engine::Event<const std::string&>::Handler::Lambda([&](const std::string& l) { seen += l + '\n'; });
        run();
        engine::Log::RemoveSink(sink);
        return seen;
    }
};

TEST_F(TokenTest, LoginGivesTheTokenAndEveryLaterRequestCarriesIt) {
    server->Script("login", {R"({"ec":0,"playerid":31,"token":"tok-31-secret"})"});
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().playerId, 31);
    EXPECT_EQ(User().token, "tok-31-secret");
    // The chain went out before the answer: no token yet. Every follow-up has it, right after
    // the base members.
    int followUps = 0;
    for (const auto& r : server->Requests()) {
        const Json b = Body(r);
        if (b["playerid"] == 0) {
            EXPECT_FALSE(b.contains("token")) << r.body;
            continue;
        }
        ++followUps;
        std::vector<std::string> keys;
        for (auto it = b.begin(); it != b.end(); ++it) keys.push_back(it.key());
        ASSERT_GE(keys.size(), 6u) << r.body;
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6),
                  (std::vector<std::string>{"action", "playerid", "packagename", "version", "channel", "token"}))
            << r.body;
        EXPECT_EQ(b["token"], "tok-31-secret");
    }
    EXPECT_GT(followUps, 0);
    // Kept with the player across runs, and sent by the next start's login.
    NewWorld();
    EXPECT_EQ(User().token, "");  // a fresh world: a fresh record
}

TEST_F(TokenTest, TheTokenSurvivesARestartAndTheNextLoginSendsIt) {
    const std::string dir = saves.str();
    NewWorld(dir);
    server->Script("login", {R"({"ec":0,"playerid":8,"token":"tok-8"})"});
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    NewWorld(dir);  // killed and started again
    EXPECT_EQ(User().token, "tok-8");
    server->ClearRequests();
    server->Script("login", {R"({"ec":0,"playerid":8,"token":"tok-8b"})"});
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    const auto logins = RequestsOf("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(Body(logins[0])["playerid"], 8);
    EXPECT_EQ(Body(logins[0])["token"], "tok-8");
    EXPECT_EQ(User().token, "tok-8b");  // renewed
}

TEST_F(TokenTest, AnOlderRecordWithoutATokenLogsInAsBefore) {
    const std::string dir = saves.str();
    // A record written before tokens existed.
    saves.Write("GxUserData.json",
                R"({"playerId":12,"openId":"","nickname":"n","avatarUrl":"","loginDay":3,"continuousLoginDay":1,)"
                R"("videoNum":0,"totalCash":0,"totalPay":0,"maxLevel":0,"withdrawRecord":[]})");
    NewWorld(dir);
    EXPECT_EQ(User().playerId, 12);
    EXPECT_EQ(User().token, "");
    server->Script("login", {R"({"ec":0,"playerid":12,"token":"first-token"})"});
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    const auto logins = RequestsOf("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(Body(logins[0])["playerid"], 12);
    EXPECT_FALSE(Body(logins[0]).contains("token"));
    EXPECT_EQ(User().token, "first-token");
    EXPECT_EQ(User().loginDay, 3);
}

TEST_F(TokenTest, ARefusedTokenLogsThePlayerInAgainOnceWithThatToken) {
    UseHelper();
    User().playerId = 5;
    User().token = "stale";
    server->Script("updatePlayerData", {R"({"ec":1,"status":"-401"})"});
    // The second refusal comes after the login again has brought a new token: it was a refusal
    // of the old one, and the new one stays.
    server->Script("updatePlayerData", {R"({"ec":1,"status":"-401"})", 200, 400});
    server->Script("updatePlayerData", {R"({"ec":1,"status":"-401"})"});
    server->Script("login", {R"({"ec":0,"playerid":5,"token":"fresh"})", 200, 0, 0});
    auto upload = [&] { GxHttpRequest::RequestUploadData("week", 90, true); };
    upload();
    upload();  // both refused: one login again
    ASSERT_TRUE(Settle());
    ASSERT_EQ(RequestsOf("login").size(), 1u);
    // The refused token goes with it: it tells the server which player is asking.
    EXPECT_EQ(Body(RequestsOf("login")[0])["playerid"], 5);
    EXPECT_EQ(Body(RequestsOf("login")[0])["token"], "stale");
    EXPECT_EQ(User().token, "fresh");
    EXPECT_EQ(User().playerId, 5);
    // Refused again later in the same run: no second login (a server that refuses every token is
    // not asked again and again), and the token stays for the next start's login.
    upload();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(RequestsOf("login").size(), 1u);
    EXPECT_EQ(User().token, "fresh");
    EXPECT_TRUE(GxDataManager::Instance()->quietLoginUsed());
}

TEST_F(TokenTest, ALoginAsAnotherPlayerWithoutATokenDropsTheOldOne) {
    UseHelper();
    User().playerId = 5;
    User().token = "of-player-5";
    server->Script("login", {R"({"ec":0,"playerid":6})"});
    GxHttpRequest::RequestLogin();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().playerId, 6);
    EXPECT_EQ(User().token, "");
}

TEST_F(TokenTest, BindingToAnotherPlayerTakesThatPlayersToken) {
    // Against the real server: a second device binds the open id the first one holds.
    const Json first = Json::parse(server->Handle(R"({"action":"login","playerid":0})"));
    server->Handle(
        Json{{"action", "bindWxOpenid"}, {"playerid", first["playerid"]}, {"openid", "wx-shared"}, {"token", first["token"]}}
            .dump());
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    const int mine = User().playerId;
    ASSERT_NE(mine, first["playerid"].get<int>());
    User().openId = "wx-shared";
    GxHttpRequest::RequestBindWx();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().playerId, first["playerid"].get<int>());
    ASSERT_FALSE(User().token.empty());
    // The token works for that player: a rank upload is accepted.
    server->ClearRequests();
    GxHttpRequest::RequestUploadData("total", 3, true);
    ASSERT_TRUE(Settle());
    const auto uploads = RequestsOf("updatePlayerData");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(Body(uploads[0])["token"], User().token);
    const Json ranked = Json::parse(
        server->Handle(Json{{"action", "rankGet"}, {"playerid", User().playerId}, {"rankName", "total"}, {"token", User().token}}
                           .dump()))["mine"];
    EXPECT_EQ(ranked["value"], 3);
}

// Against the real server on a SQLite file the test can reach into.
struct TokenExpiryTest : TokenTest {
    TempFolder store{"ts-token-store"};
    void SetUp() override {
        dbPath = (store / "game.sqlite").string();
        TokenTest::SetUp();
    }
    void ExpireSessions(int playerid) const {
        gameserver::db::Open(dbPath)->Script("UPDATE sessions SET expires = 1 WHERE playerid = " + std::to_string(playerid));
    }
    int Ranked(const char* rank, int playerid, const std::string& token) {
        const Json a = Json::parse(
            server->Handle(Json{{"action", "rankGet"}, {"playerid", playerid}, {"rankName", rank}, {"token", token}}.dump()));
        return a["mine"].value("value", -1);
    }
};

TEST_F(TokenExpiryTest, ThePlayerWhoseTokenExpiredKeepsItsIdAndItsBests) {
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    const int me = User().playerId;
    const std::string first = User().token;
    ASSERT_GT(me, 0);
    ASSERT_FALSE(first.empty());
    GxHttpRequest::RequestUploadData("total", 500, true);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Ranked("total", me, first), 500);

    // The token runs out: the next upload is refused, the login again renews the token for the
    // same player, and the player's later uploads are ranked with its earlier ones.
    ExpireSessions(me);
    GxHttpRequest::RequestUploadData("total", 700, true);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(RequestsOf("login").size(), 2u);
    EXPECT_EQ(User().playerId, me);
    EXPECT_NE(User().token, first);
    EXPECT_EQ(server->PlayerCount(), 1);  // no new player was made
    GxHttpRequest::RequestUploadData("total", 700, true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Ranked("total", me, User().token), 700);

    // Expired while the game was closed: the next start's login renews it the same way.
    ExpireSessions(me);
    const std::string before = User().token;
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(User().playerId, me);
    EXPECT_NE(User().token, before);
    EXPECT_EQ(server->PlayerCount(), 1);
    EXPECT_EQ(Ranked("total", me, User().token), 700);
}

TEST_F(TokenTest, NoTokenOrOpenIdReachesALogLine) {
    const std::string seen = Everything([&] {
        server->Script("login", {R"({"ec":0,"playerid":44,"token":"TOKEN-XYZZY"})"});
        server->Script("getPlayerData", {R"({"ec":0,"data":{"openid":"OPENID-PLUGH","nickname":"a"}})"});
        GxHttpRequest::Init();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(User().openId, "OPENID-PLUGH");  // the answer was read
        GxHttpRequest::RequestBindWx();
        server->Script("withdraw", {R"({"ec":1,"status":"-401"})"});
        GxHttpRequest::RequestWithdraw(0);
        ASSERT_TRUE(Settle());
    });
    EXPECT_NE(seen.find("请求成功 action:\"login\""), std::string::npos);
    EXPECT_EQ(seen.find("TOKEN-XYZZY"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("OPENID-PLUGH"), std::string::npos) << seen;
}

}  // namespace

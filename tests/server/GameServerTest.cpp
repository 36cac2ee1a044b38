// The development server itself: players survive a restart, and request texts never reach SQL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "GameServer.h"

namespace {

using Json = nlohmann::ordered_json;

// mkdtemp overwrites the trailing XXXXXX in place, so it needs the writable buffer of tmpl, and
// dir points into that buffer. Each call gives a new directory, which the caller removes.
std::string TempDb() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ts-gameserver-XXXXXX").string();
    const char* dir = mkdtemp(tmpl.data());
    return std::string(dir ? dir : "/tmp") + "/players.sqlite";
}

TEST(GameServerStore, PlayersSurviveARestart) {
    const std::string db = TempDb();
    int id = 0;
    std::string token;
    {
        // The inner scope destroys this server before the second one opens the same file, so what
        // the second one knows can come from the database alone.
        gameserver::GameServer s({.dbPath = db, .port = 0});
        auto a = Json::parse(s.Handle(R"({"action":"login","playerid":0,"packagename":"p","version":100,"channel":"c"})"));
        ASSERT_EQ(a["ec"], 0);
        id = a["playerid"].get<int>();
        token = a["token"].get<std::string>();
        // The info field is JSON held as text inside the request's JSON, hence the escaped quotes.
        EXPECT_EQ(Json::parse(s.Handle(R"({"action":"updatePlayerData","playerid":)" + std::to_string(id) +
                                       R"(,"info":"{\"nickname\":\"Ann\"}"})"))["ec"],
                  0);
    }
    gameserver::GameServer again({.dbPath = db, .port = 0});
    // Logging in with the stored id and token must find the old player; a count of 1 afterwards
    // shows that no second one was created.
    auto a = Json::parse(again.Handle(Json{{"action", "login"}, {"playerid", id}, {"token", token}}.dump()));
    EXPECT_EQ(a["playerid"], id);
    EXPECT_EQ(again.PlayerCount(), 1);
    auto p = Json::parse(again.PlayerJson(id).value_or("{}"));
    EXPECT_EQ(p["nickname"], "Ann");
    std::filesystem::remove_all(std::filesystem::path(db).parent_path());
}

TEST(GameServerStore, HostileTextsAreDataAndBadRequestsAreRefused) {
    gameserver::GameServer s({.dbPath = ":memory:", .port = 0});
    const Json login = Json::parse(s.Handle(R"({"action":"login","playerid":0})"));
    const int id = login["playerid"].get<int>();
    const std::string pid = std::to_string(id);
    const std::string token = login["token"].get<std::string>();
    // The quote and bracket would end a SQL string literal if the text were pasted into a
    // statement. Reading the nickname back character for character, and still counting one player,
    // shows that it was stored as plain data.
    const std::string evil = R"(x'); DROP TABLE players; --)";
    // The inner dump writes the info object as text; the outer one quotes and escapes that text as
    // a JSON string.
    EXPECT_EQ(Json::parse(s.Handle(R"({"action":"updatePlayerData","playerid":)" + pid + R"(,"info":)" +
                                   Json(Json{{"nickname", evil}}.dump()).dump() + "}"))["ec"],
              0);
    auto rank = Json::parse(s.Handle(R"({"action":"rankGet","playerid":)" + pid + R"(,"rankName":)" + Json(evil).dump() +
                                     R"(,"beginIndex":1,"length":50})"));
    EXPECT_EQ(rank["ec"], 0);
    EXPECT_EQ(Json::parse(s.PlayerJson(id).value_or("{}"))["nickname"], evil);
    EXPECT_EQ(s.PlayerCount(), 1);

    struct Case {
        std::string body;
        // A null status marks a request that is expected to succeed with ec 0.
        const char* status;
    };
    // The two withdraw rows differ in the token alone: without it the answer is -401, with it the
    // request gets as far as the openid check. The totalcash update is answered with ec 0 although
    // the value is dropped, so the balance is read back after the loop.
    const Case cases[] = {
        {"not json", "-1"},
        {R"({"playerid":1})", "-1"},
        {R"({"action":"getPlayerData","playerid":"1","info":"[]"})", "-1"},
        {R"({"action":"getPlayerData","playerid":99999,"info":"[]"})", "-2"},
        {R"({"action":"withdraw","playerid":)" + pid + R"(,"openid":"","degree":0,"type":"cash","token":")" + token + R"("})",
         "openid does not match"},
        {R"({"action":"withdraw","playerid":)" + pid + R"(,"openid":"","degree":0,"type":"cash"})", "-401"},
        {R"({"action":"updatePlayerData","playerid":)" + pid + R"(,"info":"{\"totalcash\":999999}"})", nullptr},
        {R"({"action":"nope","playerid":)" + pid + "}", "unknown action"},
    };
    for (const auto& c : cases) {
        auto a = Json::parse(s.Handle(c.body));
        if (c.status)
            EXPECT_EQ(a["status"], c.status) << c.body;
        else
            EXPECT_EQ(a["ec"], 0) << c.body;
    }
    // The client cannot set its own cash.
    EXPECT_EQ(Json::parse(s.PlayerJson(id).value_or("{}"))["totalcash"], 0);
}

}  // namespace

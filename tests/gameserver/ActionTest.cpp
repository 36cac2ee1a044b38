// Every action of the protocol, on SQLite and on PostgreSQL: session tokens, player data,
// rankings, withdrawals and ranking rewards, hostile texts and bad requests.
#include "Kit.h"

namespace {

using kit::Call;
using kit::Json;
using kit::Status;

// Drives the protocol in-process: a test builds a JSON request, kit::Call hands it to the server's
// Handle, and the parsed answer is checked. SetUp gives each test an empty store and a server
// opened on it, so ids, row counts and rankings start from nothing. Tests begin with
// kit::NewPlayer, whose login yields the id and token that Req puts into later requests; a login
// that renews the token makes the old one useless for uploads, so tests must carry the new one
// along. States that no request can make are set by SQL on the store or by calls on the server.
struct ActionTest : kit::StoreTest {
    std::unique_ptr<gameserver::GameServer> server;
    void SetUp() override {
        kit::StoreTest::SetUp();
        // GTEST_SKIP and FAIL in the base only leave the base's own SetUp, so control comes back
        // here. Without this check the server would be opened on an empty target.
        if (IsSkipped() || HasFailure()) return;
        server = std::make_unique<gameserver::GameServer>(Opts());
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
        // the server without checking it.
        ASSERT_TRUE(server->Open()) << server->error();
    }
    Json Send(const Json& req) { return Call(*server, req); }
    // Members of `extra` replace the defaults of the same name, and the token is written last, so
    // it wins over one in `extra`. With `withToken` false the member is left out altogether, which
    // is not the same request as one with an empty token.
    static Json Req(const char* action, const kit::Login& who, Json extra = Json::object(), bool withToken = true) {
        Json r = {{"action", action}, {"playerid", who.id}, {"packagename", "p"}, {"version", 100}, {"channel", "c"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = *it;
        if (withToken) r["token"] = who.token;
        return r;
    }
    // The list of wanted fields travels as JSON text inside a string, not as a nested array. If
    // the answer has no "data", the lookup yields null, so the caller's comparisons fail instead
    // of the test crashing.
    Json Data(const kit::Login& who) {
        return Send(Req(
            "getPlayerData", who,
            {{"info",
              R"(["nickname","totalcash","videonum","loginday","totalpay","withdrawalrecord","maxlevel","openid"])"}}))["data"];
    }
    // rankInfo is JSON text too: rank "total" with value 5 is sent as the string {"total":5}. The
    // result is "ok" or the status text of the failure, such as "-401".
    std::string Upload(const kit::Login& who, const std::string& rank, int value, bool withToken = true) {
        return Status(Send(Req("updatePlayerData", who, {{"rankInfo", Json{{rank, value}}.dump()}}, withToken)));
    }
};

// All four logins name Ann's id and differ only in the token. A wrong or absent token is not
// refused: the login succeeds, but for a player other than Ann.
TEST_P(ActionTest, LoginGivesATokenThatOnlyItsPlayerCanUse) {
    const kit::Login ann = kit::NewPlayer(*server), bob = kit::NewPlayer(*server);
    ASSERT_GT(ann.id, 0);
    // 32 bytes are 256 bits; at 6 bits a character, unpadded base64 needs 43 characters.
    EXPECT_GE(ann.token.size(), 43u);  // 32 random bytes
    EXPECT_NE(ann.token, bob.token);
    // Only digests are stored.
    auto stored = store->Query("SELECT digest FROM sessions");
    // The store was empty before the two logins, so there is one session row for each player.
    ASSERT_EQ(stored.rows.size(), 2u);
    for (const auto& r : stored.rows) {
        EXPECT_NE(r.Text(0), ann.token);
        EXPECT_EQ(r.Text(0).size(), 64u);
    }

    struct Case {
        const char* what;
        std::string token;  // sent with Ann's id
        // Whether the answer must carry Ann's id; when false it must carry a different one.
        bool sameId;
    };
    const Case cases[] = {
        {"her own token", ann.token, true},
        {"no token", "", false},
        {"another player's token", bob.token, false},
        {"a made-up token", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
    };
    // Each successful login as Ann replaces her token, so the latest is kept here. A row with her
    // own token sends this value, whatever logins came before it in the table.
    std::string current = ann.token;
    for (const auto& c : cases) {
        Json req = {{"action", "login"}, {"playerid", ann.id}};
        // An empty token in the table means that the request has no token member at all.
        if (!c.token.empty()) req["token"] = c.token == ann.token ? current : c.token;
        Json a = Send(req);
        ASSERT_EQ(Status(a), "ok") << c.what;
        EXPECT_EQ(a["playerid"] == ann.id, c.sameId) << c.what;
        if (c.sameId) {
            // Renewed: the new token works, the old one no longer does.
            const std::string old = current;
            // Must be updated before the next row and before the uploads after the loop, since the
            // old token is dead from here on.
            current = a["token"].get<std::string>();
            EXPECT_NE(current, old);
            // The two uploads use different values, 5 and 6, so the ranking read at the end shows
            // which of them was stored.
            EXPECT_EQ(Upload({ann.id, current}, "total", 5), "ok");
            EXPECT_EQ(Upload({ann.id, old}, "total", 6), "-401");
        }
    }
    // Uploads and withdrawals without the player's token change nothing.
    const kit::Login annNow{ann.id, current};
    // 99 is above the stored 5, so it would show in the ranking if a refused upload were written
    // after all.
    EXPECT_EQ(Upload(annNow, "total", 99, false), "-401");
    EXPECT_EQ(Upload({ann.id, bob.token}, "total", 99), "-401");
    EXPECT_EQ(Status(Send(Req("withdraw", annNow, {{"openid", "x"}, {"degree", 0}, {"type", "cash"}}, false))), "-401");
    // No open id is bound and no reward exists here, yet the answer is -401: the token is judged
    // before the rest of the request.
    EXPECT_EQ(Status(Send(Req("weekRankWithdraw", {ann.id, bob.token},
                              {{"openid", "x"}, {"rankName", "week"}, {"rankIndex", 1}, {"recordDate", "2026-01-01"}}))),
              "-401");
    // Still 5, so neither the 6 sent with the old token nor the two 99s reached the store.
    Json mine = Send(Req("rankGet", annNow, {{"rankName", "total"}}))["mine"];
    EXPECT_EQ(mine["value"], 5);
}

TEST_P(ActionTest, PlayersFromBeforeTokensAndExpiredTokensKeepTheirPlayer) {
    const kit::Login old = kit::NewPlayer(*server), expired = kit::NewPlayer(*server);
    // A player made before tokens existed: none issued, none stored.
    store->Sql("UPDATE players SET token_issued = 0 WHERE id = " + std::to_string(old.id) +
               "; DELETE FROM sessions WHERE playerid = " + std::to_string(old.id));
    // The id alone is enough here because token_issued is 0 and no session is left. This login
    // also issues a token, which is why the same request just below gets another player.
    Json a = Send({{"action", "login"}, {"playerid", old.id}});
    EXPECT_EQ(a["playerid"], old.id);
    // Once it holds a token, its id alone no longer gets it.
    EXPECT_NE(Send({{"action", "login"}, {"playerid", old.id}})["playerid"], old.id);

    // An expired token uploads nothing, but its login renews it for the same player.
    store->Sql("UPDATE sessions SET expires = 1 WHERE playerid = " + std::to_string(expired.id));
    // An expiry of 1 lies in the past, so the token is refused for uploads although its row is
    // still there.
    EXPECT_EQ(Upload(expired, "total", 3), "-401");
    // The expired token still proves who the player is. The answer brings a fresh token, and the
    // next upload has to use that one.
    Json again = Send({{"action", "login"}, {"playerid", expired.id}, {"token", expired.token}});
    ASSERT_EQ(again["playerid"], expired.id);
    EXPECT_EQ(Upload({expired.id, again["token"].get<std::string>()}, "total", 3), "ok");
}

// The tokens in order of issue are p.token, lost, now and next. Uploads take only the newest; a
// login also takes the one directly before it.
TEST_P(ActionTest, ALoginWhoseAnswerWasLostIsRenewedWithTheTokenBefore) {
    const kit::Login p = kit::NewPlayer(*server);
    // The id is the same in each call, so the token alone decides whether the login finds this
    // player.
    auto login = [&](const std::string& token) { return Send({{"action", "login"}, {"playerid", p.id}, {"token", token}}); };
    // A renewal whose answer never reached the game: the game still holds the token before.
    const std::string lost = login(p.token)["token"].get<std::string>();
    EXPECT_EQ(Upload(p, "total", 4), "-401");  // renewed: no upload takes it any more
    // The token that was just refused for an upload is still good for a login, because it is the
    // one directly before the newest.
    Json again = login(p.token);
    ASSERT_EQ(again["playerid"], p.id) << "the lost answer lost the player";
    const std::string now = again["token"].get<std::string>();
    EXPECT_EQ(Upload({p.id, now}, "total", 5), "ok");
    EXPECT_EQ(Upload({p.id, lost}, "total", 6), "-401");  // nobody holds it: gone
    // The next renewal: only the token before stays good for a login, never an older one.
    const std::string next = login(now)["token"].get<std::string>();
    EXPECT_EQ(Upload({p.id, next}, "total", 7), "ok");
    // The newest token is `next` and the one before it is `now`, so p.token is too old and the
    // login ends up with another player.
    EXPECT_NE(login(p.token)["playerid"], p.id);
    const std::string sessions = "SELECT digest FROM sessions WHERE playerid = " + std::to_string(p.id);
    // The failed login just above got a different player id, so its session is not counted by this
    // query.
    EXPECT_EQ(store->Query(sessions.c_str()).rows.size(), 2u);  // its token and the one before
    Json mine = Send(Req("rankGet", {p.id, next}, {{"rankName", "total"}}))["mine"];
    // The last accepted upload was 7; the 4 sent with the replaced token was refused.
    EXPECT_EQ(mine["value"], 7);
}

// Each video adds 10 cash, and that is the only way cash comes in here: three videos make the 30
// expected below.
TEST_P(ActionTest, PlayerDataCountsLoginsVideosAndOnlyWhatThePlayerMaySet) {
    const kit::Login p = kit::NewPlayer(*server);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Status(Send(Req("updatePlayerData", p, {{"event", "videonum"}}))), "ok");
    EXPECT_EQ(Status(Send(Req("updatePlayerData", p, {{"event", "other"}}))), "-1");
    // The request is accepted as a whole, but its totalcash is ignored: the balance read below is
    // 30, not 999999.
    EXPECT_EQ(Status(Send(Req("updatePlayerData", p, {{"info", R"({"nickname":"Ann","maxlevel":7,"totalcash":999999})"}}))),
              "ok");
    EXPECT_EQ(Status(Send(Req("updatePlayerData", p, {{"info", R"({"maxlevel":3})"}}))), "ok");  // never lower
    // A second login on the same day adds no login day.
    Json a = Send({{"action", "login"}, {"playerid", p.id}, {"token", p.token}});
    // The login replaced the token, so the rest of the test goes on with this one.
    const kit::Login same{p.id, a["token"].get<std::string>()};
    Json d = Data(same);
    EXPECT_EQ(d["nickname"], "Ann");
    EXPECT_EQ(d["videonum"], 3);
    EXPECT_EQ(d["totalcash"], 30);
    EXPECT_EQ(d["maxlevel"], 7);
    EXPECT_EQ(d["loginday"], 1);
    // One entry for each of the three cash tiers, 0 while it has not been paid.
    EXPECT_EQ(d["withdrawalrecord"], (Json{{"cash", {0, 0, 0}}}));
    // No player has this id, which is answered with -2, unlike the -1 of a malformed request.
    EXPECT_EQ(Status(Send(Req("getPlayerData", {99999, ""}, {{"info", "[]"}}))), "-2");
}

TEST_P(ActionTest, RankingsListInOrderWithTheirOwnPlaceAndTheWeekStartsAgain) {
    std::vector<kit::Login> players;
    // The order matters: 80 and 50 both occur twice, so the expected list also fixes how ties are
    // broken.
    const int values[] = {50, 80, 50, 10, 80};
    for (int v : values) {
        players.push_back(kit::NewPlayer(*server));
        ASSERT_EQ(Upload(players.back(), "week", v), "ok");
        // Twice the weekly value, so an answer taken from the wrong ranking shows at once.
        ASSERT_EQ(Upload(players.back(), "total", v * 2), "ok");
    }
    // A value of an earlier week stays out of this week's ranking.
    store->Sql("INSERT INTO ranks (rank_name, period, playerid, value) VALUES ('week', '2000-01-03', " +
               std::to_string(players[3].id) + ", 1000)");
    Json a = Send(Req("rankGet", players[2], {{"rankName", "week"}, {"beginIndex", 1}, {"length", 50}}));
    ASSERT_EQ(Status(a), "ok");
    std::vector<std::pair<int, int>> got;
    // Comparing the whole list checks order and length together. If the old 1000 counted,
    // players[3] would come first instead of last.
    for (const auto& e : a["data"]) got.emplace_back(e["playerid"].get<int>(), e["value"].get<int>());
    // Ties go to the earlier player.
    const std::vector<std::pair<int, int>> want = {
        {players[1].id, 80}, {players[4].id, 80}, {players[0].id, 50}, {players[2].id, 50}, {players[3].id, 10}};
    EXPECT_EQ(got, want);
    // The two 80s and the earlier 50 of players[0] come before players[2], hence fourth place.
    EXPECT_EQ(a["mine"]["rankIndex"], 4);
    EXPECT_EQ(a["mine"]["value"], 50);
    // Places count from 1 while the array counts from 0, so element 1 holds place 2.
    EXPECT_EQ(a["data"][1]["rankIndex"], 2);
    // Only me, a later page, a page past the end, a player with no value.
    EXPECT_FALSE(Send(Req("rankGet", players[0], {{"rankName", "week"}})).contains("data"));
    // The totals in order are 160, 160, 100, 100, 20. Starting at place 4 with length 2 gives 100
    // and 20.
    Json page = Send(Req("rankGet", players[0], {{"rankName", "total"}, {"beginIndex", 4}, {"length", 2}}));
    ASSERT_EQ(page["data"].size(), 2u);
    EXPECT_EQ(page["data"][0]["rankIndex"], 4);
    EXPECT_EQ(page["data"][0]["value"], 50 * 2);
    // The start is far beyond the five entries but still fits a 32-bit int, so this tests an empty
    // page and not a bad number.
    EXPECT_EQ(Send(Req("rankGet", players[0], {{"rankName", "week"}, {"beginIndex", 1000000000}, {"length", 50}}))["data"].size(),
              0u);
    const kit::Login none = kit::NewPlayer(*server);
    // Places start at 1, so 0 means that the player has none.
    EXPECT_EQ(Send(Req("rankGet", none, {{"rankName", "week"}}))["mine"]["rankIndex"], 0);
}

TEST_P(ActionTest, WithdrawalsPayEachTierOnceWhenItsLimitsAreMet) {
    const kit::Login p = kit::NewPlayer(*server);
    ASSERT_TRUE(server->SetOpenId(p.id, "wx-1"));
    auto withdraw = [&](int degree, const char* openid = "wx-1") {
        return Status(Send(Req("withdraw", p, {{"openid", openid}, {"degree", degree}, {"type", "cash"}})));
    };
    // There is no cash yet either, but the open id is compared first and so decides the answer.
    EXPECT_EQ(withdraw(0, "wx-other"), "openid does not match");
    EXPECT_EQ(withdraw(0), "-5");  // no cash yet
    // 12 videos at 10 each make 120. After the payout of 30 there are 90 left, enough for another
    // 30, so the later -1 is about the paid tier and not about the balance.
    for (int i = 0; i < 12; ++i) Send(Req("updatePlayerData", p, {{"event", "videonum"}}));
    EXPECT_EQ(withdraw(1), "-2");  // three login days needed
    // Only tiers 0 to 2 exist, so 7 is refused as a bad request.
    EXPECT_EQ(withdraw(7), "bad request");
    EXPECT_EQ(withdraw(0), "ok");
    EXPECT_EQ(withdraw(0), "-1");  // paid already
    Json d = Data(p);
    EXPECT_EQ(d["totalcash"], 120 - 30);
    EXPECT_EQ(d["totalpay"], 30);
    EXPECT_EQ(d["withdrawalrecord"], (Json{{"cash", {1, 0, 0}}}));
    Json rec = Send(Req("withdrawRecord", p));
    // Refused attempts leave no record; only the one payout is listed.
    ASSERT_EQ(rec["data"].size(), 1u);
    EXPECT_EQ(rec["data"][0]["cash"], 30);
    EXPECT_EQ(rec["data"][0]["degree"], 0);
}

TEST_P(ActionTest, ARankingRewardIsPaidOnceWhileValid) {
    const kit::Login p = kit::NewPlayer(*server);
    ASSERT_TRUE(server->SetOpenId(p.id, "wx-2"));
    // The place is 2, the cash 500 and the record date 2026-06-01, which a claim must name. The
    // far end date keeps the reward valid whenever the test runs.
    server->AddRankReward(p.id, "week", 2, 70, 500, "2026-06-01", "2999-12-31");
    server->AddRankReward(p.id, "week", 1, 90, 1000, "2026-05-25", "2026-06-01");  // expired
    auto claim = [&](const char* openid, const char* rank, int index, const char* date) {
        return Status(Send(
            Req("weekRankWithdraw", p, {{"openid", openid}, {"rankName", rank}, {"rankIndex", index}, {"recordDate", date}})));
    };
    Json offers = Send(Req("getWeekRankCanWithdrawData", p))["data"];
    // An expired reward is still listed, marked with isValid 0.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0]["isValid"], 1);
    EXPECT_EQ(offers[1]["isValid"], 0);
    // Each refused claim has one thing wrong, in turn the open id, the ranking name, the place and
    // the expiry, so each code is tied to one cause. Only then comes the claim that pays, and its
    // repeat.
    EXPECT_EQ(claim("wx-x", "week", 2, "2026-06-01"), "-3");
    EXPECT_EQ(claim("wx-2", "day", 2, "2026-06-01"), "-5");
    EXPECT_EQ(claim("wx-2", "week", 3, "2026-06-01"), "-8");
    EXPECT_EQ(claim("wx-2", "week", 1, "2026-05-25"), "-7");
    EXPECT_EQ(claim("wx-2", "week", 2, "2026-06-01"), "ok");
    EXPECT_EQ(claim("wx-2", "week", 2, "2026-06-01"), "-6");
    // Ranking rewards count towards totalpay just as tier withdrawals do.
    EXPECT_EQ(Data(p)["totalpay"], 500);
    Json rec = Send(Req("weekRankWithdrawRecord", p))["data"];
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0]["cash"], 500);
    // The paid reward has left the list of two.
    EXPECT_EQ(Send(Req("getWeekRankCanWithdrawData", p))["data"].size(), 1u);
}

TEST_P(ActionTest, BindingAnOpenIdHeldByAnotherPlayerMovesToItWithItsToken) {
    const kit::Login first = kit::NewPlayer(*server), second = kit::NewPlayer(*server);
    EXPECT_EQ(Status(Send(Req("bindWxOpenid", first, {{"openid", "wx-3"}}))), "ok");
    Json a = Send(Req("bindWxOpenid", second, {{"openid", "wx-3"}}));
    ASSERT_EQ(a["oldPlayerid"], first.id);
    // The token in the answer belongs to the first player, not to the caller, so it is paired with
    // the first player's id.
    const kit::Login moved{first.id, a["token"].get<std::string>()};
    EXPECT_EQ(Upload(moved, "total", 4), "ok");
    // Without its own token the caller is told where the open id lives, but gets no token.
    Json b = Send(Req("bindWxOpenid", second, {{"openid", "wx-3"}}, false));
    EXPECT_EQ(b["oldPlayerid"], first.id);
    EXPECT_FALSE(b.contains("token"));
    // The second player's own open id stays empty: the answer pointed to the other player and
    // bound nothing.
    EXPECT_EQ(Data(second)["openid"], "");
}

TEST_P(ActionTest, HostileTextsAreStoredAsTextAndBadRequestsGetAClearFailure) {
    const kit::Login p = kit::NewPlayer(*server);
    // Pasted between the quotes of a VALUES ('...') clause, this would end the string, drop the
    // table and open a new string for the quote that follows, giving valid SQL.
    const std::string evil = R"(x'); DROP TABLE players; SELECT ('1)";
    // SQL in every text member the server reads.
    const Json hostile[] = {
        Req("updatePlayerData", p, {{"info", Json{{"nickname", evil}, {"avatarurl", evil}}.dump()}}),
        Req("updatePlayerData", p, {{"rankInfo", Json{{evil, 5}}.dump()}}),
        Req("rankGet", p, {{"rankName", evil}, {"beginIndex", 1}, {"length", 5}}),
        Req("bindWxOpenid", p, {{"openid", evil}}),
        Req("withdraw", p, {{"openid", evil}, {"degree", 0}, {"type", evil}}),
        Req("weekRankWithdraw", p, {{"openid", evil}, {"rankName", evil}, {"rankIndex", 1}, {"recordDate", evil}}),
        Req("getPlayerData", p, {{"info", Json::array({evil}).dump()}}),
        {{"action", "login"}, {"playerid", 0}, {"packagename", evil}, {"channel", evil}, {"token", evil}},
    };
    // Success is not required here, only a proper answer with a numeric ec; several of these
    // requests are rightly refused.
    for (const auto& r : hostile) EXPECT_EQ(Send(r)["ec"].is_number(), true) << r.dump();
    Json d = Data(p);
    // The text comes back character for character, so it was neither cut nor altered on the way.
    EXPECT_EQ(d["nickname"], evil);
    EXPECT_EQ(d["openid"], evil);
    EXPECT_EQ(Send(Req("rankGet", p, {{"rankName", evil}}))["mine"]["value"], 5);
    // One is p, the other was made by the login with id 0 in the list above. The count also shows
    // that the players table still exists.
    EXPECT_EQ(server->PlayerCount(), 2);

    struct Case {
        std::string body;
        // Null stands for a request that must succeed.
        const char* status;
    };
    const std::string pid = std::to_string(p.id);
    // p.token is still valid, since no login for p has renewed it, so the rankInfo rows fail for
    // their content and not with -401. 99999999999 is above 2147483647, the largest 32-bit int,
    // and must be refused rather than wrapped.
    const Case cases[] = {
        {"not json", "-1"},
        {"[1,2]", "-1"},
        {R"({"playerid":1})", "-1"},
        {R"({"action":7,"playerid":1})", "-1"},
        {R"({"action":"getPlayerData","playerid":"1","info":"[]"})", "-1"},
        {R"({"action":"getPlayerData","playerid":99999999999,"info":"[]"})", "-1"},
        {R"({"action":"getPlayerData","playerid":)" + pid + R"(,"info":"not json"})", "-1"},
        {R"({"action":"updatePlayerData","playerid":)" + pid + R"(,"token":")" + p.token + R"(","rankInfo":"[1]"})", "-1"},
        {R"({"action":"updatePlayerData","playerid":)" + pid + R"(,"token":")" + p.token + R"(","rankInfo":"{\"a\":1.5}"})",
         "-1"},
        {R"({"action":"updatePlayerData","playerid":)" + pid + R"(,"token":")" + p.token +
             R"(","rankInfo":"{\"a\":99999999999}"})",
         "-1"},
        {R"({"action":"updatePlayerData","playerid":)" + pid + "}", "-1"},
        {R"({"action":"rankGet","playerid":)" + pid + "}", "-1"},
        {R"({"action":"nope","playerid":)" + pid + "}", "unknown action"},
        {R"({"action":"login","playerid":0,"token":[1]})", nullptr},
    };
    for (const auto& c : cases) {
        // Handle is called directly because kit::Call takes JSON and some of these bodies are
        // none. Parsing without exceptions turns an unreadable answer into a discarded value,
        // which the next check catches.
        Json a = Json::parse(server->Handle(c.body), nullptr, false);
        ASSERT_TRUE(a.is_object()) << c.body;
        EXPECT_EQ(Status(a), c.status ? c.status : "ok") << c.body;
    }
}

// Runs each test once per store. The PostgreSQL half skips itself when that store cannot be made
// and TS_TEST_POSTGRES_DIR is not set.
INSTANTIATE_TEST_SUITE_P(Stores, ActionTest, ::testing::Values(kit::StoreKind::Sqlite, kit::StoreKind::Postgres), kit::KindName);

}  // namespace

// Two server processes on one database: a claim sent to both at the same moment pays once, and a
// token given by one is good at the other.
#include <httplib.h>

#include <barrier>
#include <thread>

#include "Kit.h"

namespace {

using kit::Json;

// Opens a client of its own for each call, so the two claiming threads share no connection. A
// failed exchange or an unparsable body comes back as a JSON string, not an object, which is what
// the is_object check on the claims tells apart.
Json Post(int port, const Json& body) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    auto res = c.Post("/game", body.dump(), "application/json;charset=utf-8");
    if (!res) return Json("no answer");
    Json a = Json::parse(res->body, nullptr, false);
    return a.is_discarded() ? Json("not json") : a;
}

struct ProcessTest : kit::StoreTest {};

TEST_P(ProcessTest, AClaimSentToTwoProcessesAtOnceIsPaidOnce) {
    kit::ServerProcess a(store->target()), b(store->target());
    ASSERT_GT(a.port(), 0) << a.output();
    ASSERT_GT(b.port(), 0) << b.output();

    // Players that may withdraw tier 0 (30) and claim a ranking reward (500), logged in at one
    // process: their tokens are good at the other.
    constexpr int kPlayers = 12;
    std::vector<std::pair<int, std::string>> players;
    // Playerid 0 is no existing player: the answer brings the id and token used from here on.
    for (int i = 0; i < kPlayers; ++i) {
        Json l = Post(a.port(), {{"action", "login"}, {"playerid", 0}});
        ASSERT_EQ(l.value("ec", -1), 0) << l.dump();
        const int id = l["playerid"];
        const std::string token = l["token"];
        const std::string openid = "wx-" + std::to_string(id);
        // The token came from process a and is used at b, so this line is the proof that tokens
        // hold across processes.
        ASSERT_EQ(Post(b.port(), {{"action", "bindWxOpenid"}, {"playerid", id}, {"openid", openid}, {"token", token}})["ec"], 0);
        for (int v = 0; v < 3; ++v)
            Post(b.port(), {{"action", "updatePlayerData"}, {"playerid", id}, {"event", "videonum"}, {"token", token}});
        players.emplace_back(id, token);
    }
    // One unclaimed reward for each row in players. Its name, index and date must equal those in
    // the weekRankWithdraw claim below.
    store->Sql(
        "INSERT INTO rank_rewards (playerid, rank_name, rank_index, rank_value, cash, record_date, valid_day, claimed) "
        "SELECT id, 'week', 1, 100, 500, '2026-06-01', '2999-12-31', 0 FROM players");

    // Each claim goes to both processes at the same moment, from two threads.
    std::vector<int> paid(kPlayers * 2, 0);
    // Kind 0 is the withdrawal, kind 1 the ranking reward. Each pair of claims has its own counter
    // at kind * kPlayers + i, so player 3's reward counts in slot 15.
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < kPlayers; ++i) {
            const auto& [id, token] = players[static_cast<size_t>(i)];
            const std::string openid = "wx-" + std::to_string(id);
            const Json claim = kind == 0 ? Json{{"action", "withdraw"}, {"playerid", id}, {"openid", openid},
                                                {"degree", 0},          {"type", "cash"}, {"token", token}}
                                         : Json{{"action", "weekRankWithdraw"},
                                                {"playerid", id},
                                                {"openid", openid},
                                                {"rankName", "week"},
                                                {"rankIndex", 1},
                                                {"recordDate", "2026-06-01"},
                                                {"token", token}};
            // Holds each thread until both are running. Without it the first claim could be
            // answered before the second thread exists, and the race would go untested.
            std::barrier start(2);
            Json answers[2];
            std::thread t[2];
            for (int side = 0; side < 2; ++side)
                t[side] = std::thread([&, side] {
                    start.arrive_and_wait();
                    answers[side] = Post(side == 0 ? a.port() : b.port(), claim);
                });
            // Each thread writes only its own element of answers, and nothing reads them before
            // both joins, so no lock is needed.
            for (auto& th : t) th.join();
            for (const auto& ans : answers) {
                ASSERT_TRUE(ans.is_object()) << ans.dump();
                if (ans["ec"] == 0)
                    ++paid[static_cast<size_t>(kind * kPlayers + i)];
                else
                    EXPECT_EQ(ans["status"], kind == 0 ? "-1" : "-6") << ans.dump();
            }
        }
    }
    // A counter of 2 means both processes paid, 0 that neither did.
    for (size_t i = 0; i < paid.size(); ++i) EXPECT_EQ(paid[i], 1) << "claim " << i;
    // The answers alone could hide a double booking, so the tables are counted too: 12 rows of
    // each kind, and 12 * 530 = 6360 paid in all.
    EXPECT_EQ(store->Number("SELECT COUNT(*) FROM withdrawals"), kPlayers);
    EXPECT_EQ(store->Number("SELECT COUNT(*) FROM rank_withdrawals"), kPlayers);
    EXPECT_EQ(store->Number("SELECT SUM(totalpay) FROM players"), kPlayers * (30 + 500));
    EXPECT_EQ(store->Number("SELECT SUM(totalcash) FROM players"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ProcessTest, ::testing::Values(kit::StoreKind::Sqlite, kit::StoreKind::Postgres), kit::KindName);

}  // namespace

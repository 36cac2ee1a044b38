// The schema's migrations: a store made by the first development server is adopted with its
// players, a fresh one gets every migration, and a store newer than the server is refused.
#include "Kit.h"
#include "Schema.h"

namespace {

using kit::Json;

struct SchemaTest : kit::StoreTest {};

TEST_P(SchemaTest, AFreshStoreGetsEveryMigrationAndANewerOneIsRefused) {
    {
        gameserver::GameServer s(Opts());
        ASSERT_TRUE(s.Open()) << s.error();
        EXPECT_EQ(s.SchemaVersion(), gameserver::db::LatestVersion());
        EXPECT_GT(kit::NewPlayer(s).id, 0);
    }
    store->Sql("INSERT INTO schema_migrations (version, description, applied) VALUES (" +
               std::to_string(gameserver::db::LatestVersion() + 1) + ", 'from a later server', 'now')");
    gameserver::GameServer s(Opts());
    EXPECT_EQ(s.Start(), 0);
    EXPECT_NE(s.error().find("newer than this server"), std::string::npos) << s.error();
    // Nothing was changed or lost.
    EXPECT_EQ(store->Number("SELECT COUNT(*) FROM players"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaTest, ::testing::Values(kit::StoreKind::Sqlite, kit::StoreKind::Postgres), kit::KindName);

TEST(SchemaSqlite, AStoreOfTheFirstServerKeepsItsPlayersAndRankings) {
    kit::FreshStore store(kit::StoreKind::Sqlite);
    ASSERT_TRUE(store.ok());
    // The first server's tables, as it made them, with a player, a ranking value and a payment.
    store.Sql(gameserver::db::Migrations().front().sqlite);
    store.Sql(
        "INSERT INTO players (created, nickname, loginday, totalcash, totalpay, withdrawn, openid) "
        "VALUES ('2026/01/01 10:00:00', 'Old', 4, 70, 30, '1,0,0', 'wx-old');"
        "INSERT INTO ranks (playerid, rank_name, value) VALUES (1, 'total', 321);"
        "INSERT INTO withdrawals (playerid, degree, type, cash, status, insert_time) VALUES (1, 0, 'cash', 30, 1, 'x');");
    gameserver::Options o;
    o.dbPath = store.target();
    gameserver::GameServer s(o);
    ASSERT_TRUE(s.Open()) << s.error();
    EXPECT_EQ(s.SchemaVersion(), gameserver::db::LatestVersion());
    // Its player logs in without a token (it never had one) and keeps everything.
    Json a = kit::Call(s, {{"action", "login"}, {"playerid", 1}});
    ASSERT_EQ(a["playerid"], 1);
    const std::string token = a["token"];
    Json d =
        kit::Call(s, {{"action", "getPlayerData"}, {"playerid", 1}, {"info", R"(["nickname","totalcash","withdrawalrecord"])"}});
    EXPECT_EQ(d["data"]["nickname"], "Old");
    EXPECT_EQ(d["data"]["totalcash"], 70);
    EXPECT_EQ(d["data"]["withdrawalrecord"], (Json{{"cash", {1, 0, 0}}}));
    Json r = kit::Call(s, {{"action", "rankGet"}, {"playerid", 1}, {"rankName", "total"}});
    EXPECT_EQ(r["mine"]["value"], 321);
    // The tier it was paid is still paid once.
    Json w = kit::Call(
        s, {{"action", "withdraw"}, {"playerid", 1}, {"openid", "wx-old"}, {"degree", 0}, {"type", "cash"}, {"token", token}});
    EXPECT_EQ(kit::Status(w), "-1");
}

}  // namespace

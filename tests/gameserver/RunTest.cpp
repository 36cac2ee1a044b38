// Runs on the game server, on SQLite and on PostgreSQL: a ranked value comes with the run of its
// game and is ranked only when the server's replay reaches it; every kind of forgery is refused
// with its own status; the day's board has one ranked attempt a player a day; the first place's
// run can be fetched to watch.
#include <set>

#include "Kit.h"
#include "board/rules/Tables.h"
#include "board/runs/DemoRun.h"
#include "board/runs/RunReplay.h"
#include "board/runs/RunVerdict.h"

namespace {

using kit::Call;
using kit::Json;
using kit::Status;
using runs::RunRecord;
using V = runs::RunVerdict;

struct RunTest : kit::StoreTest {
    std::unique_ptr<gameserver::GameServer> server;
    void Start(gameserver::Options o) {
        server = std::make_unique<gameserver::GameServer>(o);
        ASSERT_TRUE(server->Open()) << server->error();
    }
    void SetUp() override {
        kit::StoreTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        gameserver::Options o = Opts();
        o.requireRuns = true;
        Start(o);
    }
    Json Send(const Json& req) { return Call(*server, req); }
    static Json Req(const char* action, const kit::Login& who, Json extra = Json::object()) {
        Json r = {{"action", action}, {"playerid", who.id}, {"packagename", "p"}, {"version", 100}, {"channel", "c"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = *it;
        r["token"] = who.token;
        return r;
    }
    std::string Upload(const kit::Login& who, const Json& values, const std::optional<std::string>& run) {
        Json extra = {{"rankInfo", values.dump()}};
        if (run) extra["run"] = *run;
        return Status(Send(Req("updatePlayerData", who, extra)));
    }
    int Score(const RunRecord& r) { return runs::Replay(r, rules::Tables::Defaults()).score; }
    static RunRecord Game(std::uint64_t seed, int steps = 60) {
        runs::DemoOptions o;
        o.maxSteps = steps;
        return runs::DemoRun(seed, rules::Tables::Defaults(), o);
    }
    int Value(const kit::Login& who, const char* rank) {
        return Send(Req("rankGet", who, {{"rankName", rank}}))["mine"].value("value", -1);
    }
};

size_t FirstDrop(const RunRecord& r, size_t from) {
    for (size_t i = from; i < r.actions.size(); ++i)
        if (r.actions[i].kind == runs::ActionKind::Drop) return i;
    return r.actions.size() - 1;
}

TEST_P(RunTest, AValueIsRankedOnlyWhenTheReplayReachesItAndEveryForgeryIsRefused) {
    const kit::Login ann = kit::NewPlayer(*server), bob = kit::NewPlayer(*server);
    struct Forgery {
        const char* what;
        std::function<void(RunRecord&, int& value)> edit;
        std::set<std::string> status;
    };
    const std::set<std::string> wrongGame = {V::kNotReached, V::kIllegal};
    const std::vector<Forgery> forgeries = {
        {"an edited score", [](RunRecord&, int& v) { v += 10; }, {V::kNotReached}},
        {"a changed action",
         [](RunRecord& r, int&) {
             auto& a = r.actions[FirstDrop(r, 10)];
             a.slot = (a.slot + 1) % 3;
         },
         wrongGame},
        {"a removed action",
         [](RunRecord& r, int&) {
             const size_t d = FirstDrop(r, 10);
             r.actions.erase(r.actions.begin() + static_cast<long>(d));
             for (size_t i = d; i < r.actions.size(); ++i) r.actions[i].step -= 1;
         },
         wrongGame},
        {"an added action",
         [](RunRecord& r, int&) {
             runs::RunAction a = r.actions[FirstDrop(r, 10)];
             a.kind = runs::ActionKind::Refresh;
             r.actions.insert(r.actions.begin() + static_cast<long>(FirstDrop(r, 10)), a);
         },
         wrongGame},
        {"another seed", [](RunRecord& r, int&) { r.seed += 1; }, wrongGame},
        {"another colour set", [](RunRecord& r, int&) { r.colorSet = (r.colorSet + 2) % 7; }, {V::kNotReached}},
        {"steps faster than the animations",
         [](RunRecord& r, int&) {
             for (auto& a : r.actions) a.timeMs /= 4;
             r.clockMs /= 4;
         },
         {V::kTooFast}},
        {"rules this server cannot play", [](RunRecord& r, int&) { r.rules = 9; }, {V::kOtherRules}},
    };
    std::uint64_t seed = 100;
    for (const auto& f : forgeries) {
        RunRecord run = Game(++seed);
        int value = Score(run);
        f.edit(run, value);
        const std::string got = Upload(ann, Json{{"total", value}}, run.Encode());
        EXPECT_TRUE(f.status.count(got)) << f.what << ": " << got;
        EXPECT_EQ(Value(ann, "total"), 0) << f.what;  // nothing ranked
    }
    // A run of rules the server cannot play is kept, unverified.
    EXPECT_EQ(store->Number("SELECT COUNT(*) FROM runs WHERE verified = 0 AND rules = 9"), 1);

    // Bodies that are not a whole run.
    const std::string honestText = Game(7).Encode();
    EXPECT_EQ(Upload(ann, Json{{"total", 5}}, std::nullopt), V::kUnreadable);  // no run at all
    EXPECT_EQ(Upload(ann, Json{{"total", 5}}, honestText.substr(0, honestText.size() / 2)), V::kUnreadable);
    EXPECT_EQ(Upload(ann, Json{{"total", 5}}, std::string(RunRecord::kMaxTextBytes + 10, 'A')), V::kUnreadable);
    EXPECT_EQ(Status(Call(*server, Json::parse(R"({"action":"updatePlayerData","playerid":)" + std::to_string(ann.id) + "}"))),
              "-1");
    const std::string body = Req("updatePlayerData", ann, {{"rankInfo", R"({"total":5})"}, {"run", honestText}}).dump();
    EXPECT_EQ(Status(Json::parse(server->Handle(body.substr(0, body.size() - 20)), nullptr, false)), "-1");  // cut short

    // The honest run ranks its value: on every ranking it names.
    const RunRecord honest = Game(7);
    const int score = Score(honest);
    ASSERT_GT(score, 0);
    EXPECT_EQ(Upload(ann, Json{{"week", score}, {"total", score}}, honestText), "ok");
    EXPECT_EQ(Value(ann, "total"), score);
    EXPECT_EQ(Value(ann, "week"), score);
    // Sent again: by the same player, or by another.
    EXPECT_EQ(Upload(ann, Json{{"total", score}}, honestText), V::kAlreadyCounted);
    EXPECT_EQ(Upload(bob, Json{{"total", score}}, honestText), V::kOthersRun);
    RunRecord slower = honest;  // the same game with other times is the same game
    for (auto& a : slower.actions) a.timeMs += 1000;
    slower.clockMs += 1000;
    EXPECT_EQ(Upload(bob, Json{{"total", score}}, slower.Encode()), V::kOthersRun);
    EXPECT_EQ(Value(bob, "total"), 0);
    // A lower verified value keeps the player's better place.
    const RunRecord worse = Game(8, 20);
    EXPECT_EQ(Upload(ann, Json{{"total", Score(worse)}}, worse.Encode()), "ok");
    EXPECT_EQ(Value(ann, "total"), std::max(score, Score(worse)));
    // Without the player's token, nothing is checked or kept.
    Json noToken = Req("updatePlayerData", bob, {{"rankInfo", Json{{"total", 1}}.dump()}, {"run", Game(9).Encode()}});
    noToken.erase("token");
    EXPECT_EQ(Status(Send(noToken)), "-401");
    EXPECT_EQ(store->Number(("SELECT COUNT(*) FROM runs WHERE playerid = " + std::to_string(bob.id)).c_str()), 0);
}

TEST_P(RunTest, TheDaysBoardIsTheSameForEveryoneWithOneRankedAttemptAPlayer) {
    const kit::Login ann = kit::NewPlayer(*server), bob = kit::NewPlayer(*server);
    const Json a = Send(Req("dailyGet", ann)), b = Send(Req("dailyGet", bob));
    ASSERT_EQ(Status(a), "ok") << a.dump();
    const int day = a["day"].get<int>();
    EXPECT_EQ(a["seed"], b["seed"]);
    EXPECT_EQ(a["colorSet"], b["colorSet"]);
    EXPECT_EQ(a["date"], runs::DayText(day));
    EXPECT_FALSE(a["played"].get<bool>());
    const runs::DailyBoard board = runs::DailyBoardOf(day);  // no secret: the day number's board
    EXPECT_EQ(a["seed"], std::to_string(board.seed));
    EXPECT_EQ(a["colorSet"], board.colorSet);

    runs::DemoOptions o;
    o.daily = true;
    o.board = board;
    o.maxSteps = 50;
    auto daily = [&](std::uint64_t pick, std::uint8_t extra = 0) {
        runs::DemoOptions d = o;
        d.extraFlags = extra;
        return runs::DemoRun(pick, rules::Tables::Defaults(), d);
    };
    // No attempt started: refused.
    const RunRecord first = daily(1);
    EXPECT_EQ(Upload(ann, Json{{"daily", Score(first)}}, first.Encode()), V::kNoAttempt);
    // The first start of the day is the ranked attempt; a second one is practice.
    EXPECT_TRUE(Send(Req("dailyStart", ann, {{"day", day}}))["ranked"].get<bool>());
    EXPECT_FALSE(Send(Req("dailyStart", ann, {{"day", day}}))["ranked"].get<bool>());
    EXPECT_EQ(Status(Send(Req("dailyStart", ann, {{"day", day + 1}}))), V::kNotTheDay);
    // Not the day's board, or played unranked.
    runs::DemoOptions other = o;
    other.board = runs::DailyBoardOf(day - 3);
    other.board.day = day;
    const RunRecord wrongBoard = runs::DemoRun(2, rules::Tables::Defaults(), other);
    EXPECT_EQ(Upload(ann, Json{{"daily", Score(wrongBoard)}}, wrongBoard.Encode()), V::kNotTheDay);
    const RunRecord practice = daily(3, RunRecord::kUnranked);
    EXPECT_EQ(Upload(ann, Json{{"daily", Score(practice)}}, practice.Encode()), V::kCannotRank);
    const RunRecord plain = Game(4);  // an ordinary game is no day's run
    EXPECT_EQ(Upload(ann, Json{{"daily", Score(plain)}}, plain.Encode()), V::kCannotRank);
    // The attempt ranks once; a second game of the day does not.
    EXPECT_EQ(Upload(ann, Json{{"daily", Score(first)}, {"week", Score(first)}}, first.Encode()), "ok");
    EXPECT_EQ(Value(ann, "daily"), Score(first));
    EXPECT_EQ(Value(ann, "week"), Score(first));  // a day's game counts for the week too
    const RunRecord again = daily(5);
    EXPECT_EQ(Upload(ann, Json{{"daily", Score(again)}}, again.Encode()), V::kNoAttempt);
    const Json after = Send(Req("dailyGet", ann));
    EXPECT_TRUE(after["played"].get<bool>());
    EXPECT_EQ(after["score"], Score(first));

    // The day's first place can be watched: its run, which plays back to its value.
    const Json top = Send(Req("runGet", bob, {{"rankName", "daily"}}));
    ASSERT_EQ(Status(top), "ok") << top.dump();
    EXPECT_EQ(top["value"], Score(first));
    std::string error;
    auto watched = RunRecord::Decode(top["run"].get<std::string>(), error);
    ASSERT_TRUE(watched) << error;
    EXPECT_EQ(Score(*watched), Score(first));
    EXPECT_EQ(Status(Send(Req("runGet", bob, {{"rankName", "total"}}))), "-8");  // no ranked run there yet
}

TEST_P(RunTest, ASecretMakesTheDaysBoardUnforeseeableAndTheRealTimeCheckIsASetting) {
    gameserver::Options o = Opts();
    o.dailySecret = "s3cret";
    o.checkWallClock = true;
    Start(o);
    const kit::Login ann = kit::NewPlayer(*server);
    const Json a = Send(Req("dailyGet", ann));
    const int day = a["day"].get<int>();
    EXPECT_NE(a["seed"], std::to_string(runs::DailyBoardOf(day).seed));
    gameserver::Options same = o;
    Start(same);
    EXPECT_EQ(Send(Req("dailyGet", ann))["seed"], a["seed"]);  // the same for every process
    // A run of two minutes' game time, sent a moment after its attempt began.
    ASSERT_TRUE(Send(Req("dailyStart", ann, {{"day", day}}))["ranked"].get<bool>());
    runs::DemoOptions d;
    d.daily = true;
    d.board = runs::DailyBoardFromSeed(day, std::stoull(a["seed"].get<std::string>()));
    d.maxSteps = 60;
    d.thinkMs = 2000;
    const RunRecord run = runs::DemoRun(1, rules::Tables::Defaults(), d);
    ASSERT_GT(run.clockMs, 60000);
    EXPECT_EQ(Upload(ann, Json{{"daily", Score(run)}}, run.Encode()), V::kTooSoon);
}

INSTANTIATE_TEST_SUITE_P(Stores, RunTest, ::testing::Values(kit::StoreKind::Sqlite, kit::StoreKind::Postgres), kit::KindName);

}  // namespace

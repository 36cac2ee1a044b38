/*
 * Checks uploaded game runs, ranks them and serves the daily board. An upload is decoded, looked
 * up by its digest, replayed and compared with the claimed values before one transaction keeps it,
 * raises ranks and closes the daily attempt. DailyStart writes the attempt row that a daily upload
 * later requires, and BoardOf gives both the board shown by DailyGet and the one an upload is held
 * to. Refused uploads and starts go through Refuse, while database errors not handled here pass to
 * the caller.
 */
#include "Runs.h"

#include <openssl/evp.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "Db.h"
#include "Store.h"
#include "Token.h"
#include "board/rules/Tables.h"
#include "board/runs/RunRecord.h"
#include "board/runs/RunReplay.h"
#include "board/runs/RunVerdict.h"

namespace gameserver {

namespace {

using db::Statement;
using I = std::int64_t;
using V = runs::RunVerdict;

const Statement kRunOwner{"run_owner", "SELECT playerid FROM runs WHERE identity = $1"};
const Statement kRunAdd{"run_add",
                        "INSERT INTO runs (playerid, identity, rules, verified, score, day, run, created) "
                        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id"};
// A verified value only ever raises the player's place; `affected` says whether it did.
const Statement kRankRaise{"rank_raise",
                           "INSERT INTO ranks (rank_name, period, playerid, value) VALUES ($1, $2, $3, $4) "
                           "ON CONFLICT (rank_name, period, playerid) DO UPDATE SET value = excluded.value "
                           "WHERE excluded.value > ranks.value"};
// Used only after kRankRaise changed a row, so that the run linked to a place is the one that
// reached its value.
const Statement kRankRunSet{"rank_run_set",
                            "INSERT INTO rank_runs (rank_name, period, playerid, run_id) VALUES ($1, $2, $3, $4) "
                            "ON CONFLICT (rank_name, period, playerid) DO UPDATE SET run_id = excluded.run_id"};
// The inner joins pass over a value with no kept run, such as one uploaded without it. On equal
// values the lower player id wins.
const Statement kTopRun{"rank_top_run",
                        "SELECT u.run, r.value, p.nickname FROM ranks r JOIN players p ON p.id = r.playerid "
                        "JOIN rank_runs k ON k.rank_name = r.rank_name AND k.period = r.period AND k.playerid = r.playerid "
                        "JOIN runs u ON u.id = k.run_id "
                        "WHERE r.rank_name = $1 AND r.period = $2 ORDER BY r.value DESC, r.playerid ASC LIMIT 1"};
// A second start of the day changes no row: the first start time stands and affected is 0.
const Statement kAttemptStart{"daily_attempt_start",
                              "INSERT INTO daily_attempts (playerid, day, started) VALUES ($1, $2, $3) "
                              "ON CONFLICT (playerid, day) DO NOTHING"};
const Statement kAttemptGet{"daily_attempt_get", "SELECT started, run_id FROM daily_attempts WHERE playerid = $1 AND day = $2"};
// The second text adds FOR UPDATE, which holds the row until the transaction ends, so two
// different runs of one player cannot both find the attempt unused.
const Statement kAttemptLock{"daily_attempt_lock", "SELECT started, run_id FROM daily_attempts WHERE playerid = $1 AND day = $2",
                             "SELECT started, run_id FROM daily_attempts WHERE playerid = $1 AND day = $2 FOR UPDATE"};
// The last condition keeps an attempt that already has its run from being given another.
const Statement kAttemptDone{"daily_attempt_done",
                             "UPDATE daily_attempts SET run_id = $3 WHERE playerid = $1 AND day = $2 AND run_id IS NULL"};
const Statement kDailyValue{"daily_value", "SELECT value FROM ranks WHERE rank_name = $1 AND period = $2 AND playerid = $3"};

constexpr const char* kDailyRank = "daily";

// Whole seconds expressed in milliseconds, so the difference of two readings can be off by almost
// a second.
long long NowMs() { return static_cast<long long>(std::time(nullptr)) * 1000; }

// The owner of a run already kept, by its identity's digest.
std::optional<int> OwnerOf(Store& st, const std::string& identity) {
    auto r = st.connection().Run(kRunOwner, {identity});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0].Int(0);
}

// Uses the machine's time zone, so a day changes at the server's local midnight. The result must
// fit buf: the date format above Today's parse takes 11 bytes with its terminator.
std::string Local(std::time_t t, const char* fmt) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

}  // namespace

// Falls back to day 0 if the date text is not accepted.
int Runs::Today() { return runs::ParseDayText(Local(std::time(nullptr), "%Y-%m-%d")).value_or(0); }

std::string Runs::DailyPeriod(int day) { return runs::DayText(day); }

// With a secret, the seed is the first eight bytes of the SHA-256 of the secret, a colon and the
// day number, highest byte first: after bytes 0x01 and 0x02 it stands at 0x0102. Changing the
// secret changes the boards, so runs played on the old ones no longer match in RankUpload.
runs::DailyBoard Runs::BoardOf(int day) const {
    if (options_.dailySecret.empty()) return runs::DailyBoardOf(day);
    const std::string text = options_.dailySecret + ":" + std::to_string(day);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
    std::uint64_t seed = 0;
    for (int i = 0; i < 8; ++i) seed = (seed << 8) | md[i];
    return runs::DailyBoardFromSeed(day, seed);
}

// The client sees the code alone; why goes to the log.
Runs::Json Runs::Refuse(const char* code, const std::string& why) const {
    if (log_) log_(std::string("run refused (") + code + "): " + why);
    return Json{{"ec", 1}, {"status", code}};
}

// Each value pairs a rank name with the score claimed for it. Where a run is sent, nothing is
// written until the checks that apply have passed, except that a run of other rules is kept
// unranked.
Runs::Json Runs::RankUpload(Store& st, int playerid, const std::vector<std::pair<std::string, int>>& values,
                            const std::optional<std::string>& runText, const std::string& weekPeriod) {
    auto periodOf = [&](const std::string& name, int day) {
        return name == "week" ? weekPeriod : name == kDailyRank ? DailyPeriod(day) : std::string();
    };
    // Without a run there is nothing to replay, so the values are taken as sent, except the daily
    // one, which needs a run.
    if (!runText) {
        if (options_.requireRuns) return Refuse(V::kUnreadable, "a rank upload without a run");
        db::Transaction tx(st.connection(), true);
        for (const auto& [name, v] : values)
            if (name != kDailyRank) st.SetRankValue(playerid, name, periodOf(name, 0), v);
        tx.Commit();
        return Json{{"ec", 0}};
    }
    std::string error;
    auto run = runs::RunRecord::Decode(*runText, error);
    if (!run) return Refuse(V::kUnreadable, error);
    const std::string identity = TokenDigest(run->Identity());
    // Saves the replay for a run already kept. Two uploads at the same moment can both get past
    // this, which the Unique error further down catches.
    if (auto owner = OwnerOf(st, identity))
        return *owner == playerid ? Refuse(V::kAlreadyCounted, "this player sent this run before")
                                  : Refuse(V::kOthersRun, "another player sent this run before");

    const runs::ReplayResult replay = runs::Replay(*run, rules::Tables::Defaults());
    // Stores the text as sent with the score the replay reached, and gives the new row's id. The
    // day is 0 for a run that is not a daily one.
    auto keep = [&](bool verified) {
        auto r = st.connection().Run(kRunAdd, {I{playerid}, identity, I{run->rules}, I{verified ? 1 : 0}, I{replay.score},
                                               I{run->IsDaily() ? run->day : 0}, *runText, Store::Now()});
        return r.rows.empty() ? 0 : r.rows[0].Int(0);
    };
    if (replay.outcome == runs::ReplayResult::Outcome::OtherRules) {
        // Kept, so that a server with those rules can rank it later; not ranked here.
        try {
            // A Unique error here means that a simultaneous upload has just kept the same run, so
            // the answer stays the same.
            keep(false);
        } catch (const db::Error& e) {
            if (e.code != db::Error::Code::Unique) throw;
        }
        return Refuse(V::kOtherRules, "rules version " + std::to_string(run->rules) + ": " + replay.error + " (kept unverified)");
    }
    if (replay.outcome == runs::ReplayResult::Outcome::OtherStart) return Refuse(V::kNotReached, replay.error);
    if (replay.outcome == runs::ReplayResult::Outcome::Illegal) return Refuse(V::kIllegal, replay.error);
    // Each claimed value must equal the replayed score: with a replay of 1200, a week value of
    // 1200 and a daily value of 1300 refuse the whole upload.
    for (const auto& [name, v] : values)
        if (v != replay.score)
            return Refuse(V::kNotReached,
                          "\"" + name + "\" is " + std::to_string(v) + ", the replay reaches " + std::to_string(replay.score));
    // The index counts from 0, the logged action number from 1.
    if (replay.tooFastAction >= 0)
        return Refuse(V::kTooFast, "action " + std::to_string(replay.tooFastAction + 1) + " comes " +
                                       std::to_string(static_cast<long long>(replay.shortByMs)) +
                                       " ms sooner than the game can show the one before");

    // A single daily value puts the whole upload, its other ranks included, under the daily rules.
    bool daily = false;
    for (const auto& [name, v] : values) daily = daily || name == kDailyRank;
    {
        // The refusals inside this block return before anything is written.
        db::Transaction tx(st.connection(), true);
        if (daily) {
            if (!run->IsDaily() || (run->flags & (runs::RunRecord::kUnranked | runs::RunRecord::kFromCode)))
                return Refuse(V::kCannotRank, "not a ranked run of a day's board");
            const int today = Today();
            // Yesterday still counts, so a run begun before midnight can be sent after it: on day
            // 20000, runs of days 20000 and 19999 pass and 19998 is refused.
            if (run->day != today && run->day != today - 1)
                return Refuse(V::kNotTheDay, "the run's day " + runs::DayText(run->day) + " is over");
            const runs::DailyBoard board = BoardOf(run->day);
            if (run->seed != board.seed || run->colorSet != board.colorSet)
                return Refuse(V::kNotTheDay, "not the board of " + runs::DayText(run->day));
            // Column 0 is the start time and column 1 the run that used the attempt, null until
            // then.
            auto attempt = st.connection().Run(kAttemptLock, {I{playerid}, I{run->day}});
            if (attempt.rows.empty()) return Refuse(V::kNoAttempt, "no ranked attempt of the day was started");
            if (!attempt.rows[0].IsNull(1)) return Refuse(V::kNoAttempt, "the day's ranked attempt was used");
            if (options_.checkWallClock) {
                const double took = static_cast<double>(NowMs() - attempt.rows[0].Int64(0));
                // With a ratio of 0.5 and a slack of 2000, 60000 ms of game time need at least
                // 28000 ms of real time since the start.
                const double least =
                    static_cast<double>(run->clockMs) * options_.wallClockRatio - static_cast<double>(options_.wallClockSlackMs);
                if (took < least)
                    return Refuse(V::kTooSoon, "the run took " + std::to_string(static_cast<long long>(took)) +
                                                   " ms of real time for " + std::to_string(run->clockMs) + " ms of game time");
            }
        }
        int runId = 0;
        bool raced = false;
        try {
            runId = keep(true);
        } catch (const db::Error& e) {
            if (e.code != db::Error::Code::Unique) throw;
            raced = true;  // sent twice at the same moment: the other request kept it
        }
        if (!raced) {
            for (const auto& [name, v] : values) {
                // Takes the run's own day, not today, so yesterday's run sent after midnight ranks
                // in yesterday's period.
                const std::string period = periodOf(name, run->day);
                if (st.connection().Run(kRankRaise, {name, period, I{playerid}, I{v}}).affected > 0)
                    st.connection().Run(kRankRunSet, {name, period, I{playerid}, I{runId}});
            }
            if (daily) st.connection().Run(kAttemptDone, {I{playerid}, I{run->day}, I{runId}});
            // The run, its ranks and the used attempt take effect together; a failure before this
            // point must not leave one without the others.
            tx.Commit();
            return Json{{"ec", 0}};
        }
    }
    // Asked after the transaction's block has ended, because PostgreSQL refuses further statements
    // in a transaction once one has failed, as the insert did.
    auto owner = OwnerOf(st, identity);
    return owner && *owner == playerid ? Refuse(V::kAlreadyCounted, "this player sent this run before")
                                       : Refuse(V::kOthersRun, "another player sent this run before");
}

// The played flag turns true as soon as an attempt is started, finished or not, while score is
// present only once a daily value is ranked.
Runs::Json Runs::DailyGet(Store& st, int playerid) {
    const int today = Today();
    const runs::DailyBoard b = BoardOf(today);
    auto attempt = st.connection().Run(kAttemptGet, {I{playerid}, I{today}});
    // The seed is sent as text because a 64-bit number does not fit exactly into the doubles that
    // many JSON readers use.
    Json a{{"ec", 0},
           {"day", today},
           {"date", runs::DayText(today)},
           {"seed", std::to_string(b.seed)},
           {"colorSet", b.colorSet},
           {"played", !attempt.rows.empty()}};
    auto value = st.connection().Run(kDailyValue, {kDailyRank, DailyPeriod(today), I{playerid}});
    if (!value.rows.empty()) a["score"] = value.rows[0].Int(0);
    return a;
}

// Repeating the call on the same day succeeds with ranked false. The start time comes from the
// server's clock, and RankUpload measures the run's real time from it.
Runs::Json Runs::DailyStart(Store& st, int playerid, const Json& req) {
    const int today = Today();
    auto day = req.find("day");
    // The type is tested before the value is read, since get would throw on a string, for example.
    if (day == req.end() || !day->is_number_integer() || day->get<std::int64_t>() != today)
        return Refuse(V::kNotTheDay, "a start of another day than today");
    const bool ranked = st.connection().Run(kAttemptStart, {I{playerid}, I{today}, I{NowMs()}}).affected > 0;
    return Json{{"ec", 0}, {"day", today}, {"ranked", ranked}};
}

// The period follows the same rule as in an upload, except that the daily rank means today's
// board: week takes the caller's period and other names have an empty one.
Runs::Json Runs::TopRun(Store& st, const Json& req, const std::string& weekPeriod) {
    auto name = req.find("rankName");
    if (name == req.end() || !name->is_string()) return Json{{"ec", 1}, {"status", "-1"}};
    const std::string rank = name->get<std::string>();
    const std::string period = rank == "week" ? weekPeriod : rank == kDailyRank ? DailyPeriod(Today()) : std::string();
    auto r = st.connection().Run(kTopRun, {rank, period});
    if (r.rows.empty()) return Json{{"ec", 1}, {"status", "-8"}};
    Json a{{"ec", 0}, {"rankName", rank}, {"run", r.rows[0].Text(0)}, {"value", r.rows[0].Int(1)}};
    // A player without a nickname is sent as JSON null, which a client can tell from an empty
    // name.
    a["nickname"] = r.rows[0].IsNull(2) ? Json(nullptr) : Json(r.rows[0].Text(2));
    return a;
}

}  // namespace gameserver

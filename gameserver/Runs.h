#pragma once
// Runs on the game server: a ranked value comes with the run of the game that made it, and the
// server plays that run again on the rules model before it ranks anything. Also the day's board
// (its seed and colour set by the server's date, one ranked attempt per player a day) and the
// run of a ranking's first place, for players to watch.
//
// The answers of a refused run are the codes of board/RunVerdict.h (listed in README.md); every
// refusal is logged with its reason (never with a token or a player's id).
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "board/runs/DailyBoard.h"

namespace gameserver {

class Store;

struct RunOptions {
    // Every rank upload must carry a run (false: an upload without one is ranked as sent, as
    // before runs; runs that are sent are checked all the same).
    bool requireRuns = true;
    // Mixed into each day's seed so that nobody can work out a coming day's board; empty: the
    // board of the day number alone (the one a player without the server plays).
    std::string dailySecret;
    // A day's ranked run must have taken at least its own game time in real time since its
    // attempt began (times `wallClockRatio`, less `wallClockSlackMs`). Off by default: tests
    // and demo players play faster than real time.
    bool checkWallClock = false;
    double wallClockRatio = 1.0;
    long long wallClockSlackMs = 5000;
};

class Runs {
public:
    using Json = nlohmann::ordered_json;
    using Log = std::function<void(const std::string&)>;
    Runs(RunOptions options, Log log) : options_(std::move(options)), log_(std::move(log)) {}

    // The day's board of day number `day`.
    runs::DailyBoard BoardOf(int day) const;
    // Today by the server's date, as a day number.
    static int Today();
    // The period of a ranking: the day's board's is its date.
    static std::string DailyPeriod(int day);

    // A rank upload: `values` are the rankings' names with the values sent, `run` the run text
    // when the request had one, `weekPeriod` this week's period. Checks the run and, when it
    // reaches every value, ranks them and keeps the run (one transaction); the answer to send.
    Json RankUpload(Store& st, int playerid, const std::vector<std::pair<std::string, int>>& values,
                    const std::optional<std::string>& run, const std::string& weekPeriod);
    // "dailyGet": today's board and whether the player's ranked attempt is used.
    Json DailyGet(Store& st, int playerid);
    // "dailyStart": the player begins today's ranked attempt ("ranked" says whether this is it).
    Json DailyStart(Store& st, int playerid, const Json& req);
    // "runGet": the run of the first place of a ranking ("rankName"; "daily" is today's board).
    Json TopRun(Store& st, const Json& req, const std::string& weekPeriod);

private:
    Json Refuse(const char* code, const std::string& why) const;
    RunOptions options_;
    Log log_;
};

}  // namespace gameserver

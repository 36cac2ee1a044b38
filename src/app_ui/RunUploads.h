#pragma once
// A finished game's bests go to the game server with the game's run, which the server plays
// again before it ranks them. Every upload waits in the player record (GameData::pendingRuns)
// until the server has answered it, so a game that ended offline, or in a run of the app that was
// killed, is sent when the server answers again: at each login and after each finished game.
//
// The queue is bounded: a newer best of a ranking takes the place of the older one (the week's
// value for the same week, the all-time value always, the day's value for the same day), a
// weekly value whose week is over is dropped, and past kMaxPendingRuns the oldest entry goes.
#include <nlohmann/json_fwd.hpp>
#include <string>

class GameData;

class RunUploads {
public:
    // Queues one upload: `rankInfo` maps ranking names to values, `run` is the game's run text,
    // `week` the week start of its weekly value (RankLogic::WeekStart).
    static void Queue(GameData& data, const nlohmann::ordered_json& rankInfo, const std::string& run, const std::string& week);
    // Sends every queued upload that is not on its way already (nothing without a server
    // connection). An answered upload leaves the queue: a success, or a refusal the server will
    // always give (the run does not reach the value, is a copy, ...). A failed exchange, a server
    // error or a refused session token leave it queued for the next try.
    static void Flush(GameData& data, const std::string& thisWeek);
    // Whether a failure leaves the upload queued.
    static bool WorthRetrying(const std::string& errMsg);
    // How many uploads are on their way (tests).
    static int InFlight();
    // Sends the queue at every successful login (from the layer's start-up, and again after each
    // world reset, which forgets the listeners and the uploads on their way).
    static void Wire();
};

#pragma once
// The headless simulator: plays a scenario through the real board, pieces and drag handling with
// a fixed frame delta and reports the resulting state as one JSON object. Deterministic: the same
// scenario gives the same output. Also a greedy bot that plays whole games to tune the odds.
#include <cstdint>
#include <functional>
#include <string>

class GameField;

namespace BoardSim {

struct Result {
    std::string json;  // one JSON object, compact
    int status = 0;    // 0, or 2 for a scenario that cannot be read or an action that cannot be done
};

// The bot's default frame delta: 20 frames per second of game time. The rules only wait for
// computed times, so the games it plays are the same at any frame delta; fewer frames play faster.
inline constexpr float kBotDt = 0.05f;

struct Options {
    float dt = 1.0f / 60.0f;  // the bot uses kBotDt unless told otherwise
    // Bot only: choose uniformly among the legal drops instead of the greedy choice.
    bool randomPlayer = false;
    // Bot only: called after the start lines and after every settled step of every game.
    std::function<void(GameField* field, int game)> afterStep;
};

// Plays the scenario text (see README, "Headless simulator").
Result RunScenario(const std::string& scenarioText, const Options& options = {});

struct BotStats {
    int games = 0;
    long long steps = 0;
    double meanScore = 0;
    int maxScore = 0;
    double seconds = 0;  // processor time of the whole run
    float dt = 0;
};
// Plays `games` whole games with the greedy player; game g uses seed `seed` + g.
BotStats RunBot(int games, std::uint64_t seed, const Options& options = {});
std::string BotStatsJson(const BotStats& s);

}  // namespace BoardSim

#pragma once
// The headless simulator: plays a scenario through the real board, pieces and drag handling with
// a fixed frame delta and reports the resulting state as one JSON object. Deterministic: the same
// scenario gives the same output. Also a greedy bot that plays whole games to tune the odds.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameField;

namespace BoardSim {

struct Result {
    std::string json;  // one JSON object, compact
    int status = 0;    // 0, or 2 for a scenario that cannot be read or an action that cannot be done
};

// The bot's default frame delta: 20 frames per second of game time. The rules only wait for
// computed times, so the games it plays are the same at any frame delta; fewer frames play faster.
inline constexpr float kBotDt = 0.05f;

// What a game shows after one action of the bot (the start of a game, a drop, a refresh, the
// rainbow prop, a revival): the board in the board's own order, the offer, the counters, and the
// sounds and score labels of the board and the popups opened since the last one. Two ways of
// playing a game agree when they give the same states in the same order. (The pieces' own
// pick-up sound is left out: it belongs to the hand that plays, not to the rules.)
struct StepState {
    std::vector<std::array<int, 4>> board;  // row, column, colour, second colour
    struct Piece {
        int slot = 0;
        bool rainbow = false;
        int id = 0;
        std::vector<int> colours;
    };
    std::vector<Piece> offer;
    int score = 0, combo = 0, onceScore = 0, destroyed = 0, maxCombo = 0, maxDestroyed = 0, totalStep = 0;
    int colourProgress = 0, reviveTimes = 0, useRefreshTimes = 0, useColourTimes = 0;
    bool isRevival = false;
    std::vector<std::string> sounds;
    std::vector<std::array<int, 4>> labels;  // row, column, colour, points
    std::vector<std::string> popups;
};
// FNV-1a over the state's values in a fixed order, continuing from `h` (a game's hash chains the
// states of all its actions).
inline constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ULL;
std::uint64_t HashState(const StepState& s, std::uint64_t h = kHashStart);

struct Options {
    float dt = 1.0f / 60.0f;  // the bot uses kBotDt unless told otherwise
    // Bot only: choose uniformly among the legal drops instead of the greedy choice.
    bool randomPlayer = false;
    // Bot only: called after the start lines and after every settled step of every game.
    std::function<void(GameField* field, int game)> afterStep;
    // Bot only: the recording player. Each game has its own tie-break generator (seeded from the
    // game's seed), so any game can be played again alone; every fourth game picks its drops at
    // random, the others greedily; it uses the rainbow prop as soon as the bar is full, a refresh
    // now and then (at most two a game), and revives by video while revivals are left.
    bool recordingPlayer = false;
    // Bot only: called with the state after every action (see StepState).
    std::function<void(int game, const StepState& state)> onStep;
    // Bot only: play through the rules model alone (no board object, no frames, no pieces)
    // instead of through the real game frame by frame; afterStep is not called then.
    bool throughModel = false;
    // The rules version the games are played with; 0: the game's own (rules::kRulesVersion).
    int rulesVersion = 0;
    // Bot through the model only: each game's hash chained over its states (as HashState over
    // the StepStates onStep would see), computed without building them; one entry per game.
    std::vector<std::uint64_t>* gameHashes = nullptr;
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

// The recording player's games `first` .. `first + count - 1` from `seed` (game g plays seed
// `seed` + g): one hash per game over the states after each of its actions.
std::vector<std::uint64_t> RecordGames(int first, int count, std::uint64_t seed, const Options& options = {});
// The record as text: a comment line (the number of games, the seed, the rules version), then
// the hashes folded to 8 hex digits, eight to a line.
std::string GameHashesText(const std::vector<std::uint64_t>& hashes, std::uint64_t seed, int rulesVersion);
// Reads such a text (the folded hashes; a record that names no rules version was made with
// version 1); false (with `error` set) when it is not one.
bool ReadGameHashes(const std::string& text, std::vector<std::uint64_t>& hashes, std::uint64_t& seed, int& rulesVersion,
                    std::string& error);
// Whether a game's hash as played matches its folded hash as read from a record.
bool SameGame(std::uint64_t playedHash, std::uint64_t recordedHash);

}  // namespace BoardSim

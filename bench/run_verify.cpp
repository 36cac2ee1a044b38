// The game server's check of a run: reading the run's text and playing it again on the rules
// model, then comparing the score it reaches (no database). Per game of 30, 300 and 3,000 steps:
// the median and 99th percentile of one check (counters median_us, p99_us) and checks a second on
// one core; for average games (the demo player's games of their natural length); and the run's
// size per step (counter bytes_per_step).
//
//   build/bin/bench_run_verify --benchmark_min_time=2
//
// The long games are played first by a player that looks two drops ahead (about 1.5 s of set-up
// for the 3,000-step games).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "board/rules/Tables.h"
#include "board/runs/DemoRun.h"
#include "board/runs/RunReplay.h"

namespace {

struct Game {
    std::string text;
    int score = 0;
    int steps = 0;
};

// Games of `steps` drops (0: the demo player's games of their own length).
const std::vector<Game>& Games(int steps) {
    static std::map<int, std::vector<Game>> cache;
    auto& games = cache[steps];
    if (!games.empty()) return games;
    const int count = steps >= 3000 ? 12 : steps >= 300 ? 60 : 400;
    for (int i = 0; i < count; ++i) {
        runs::DemoOptions o;
        if (steps > 0) {
            o.maxSteps = steps;
            o.lookahead = steps > 40 ? 2 : 0;
        }
        const runs::RunRecord run = runs::DemoRun(1000 + static_cast<std::uint64_t>(i), rules::Tables::Defaults(), o);
        const runs::ReplayResult r = runs::Replay(run, rules::Tables::Defaults());
        if (steps > 0 && r.steps < steps) continue;  // lost before it got there
        games.push_back({run.Encode(), r.score, r.steps});
    }
    return games;
}

void Verify(benchmark::State& state, int steps) {
    const auto& games = Games(steps);
    if (games.empty()) {
        state.SkipWithError("no game reached the length");
        return;
    }
    std::vector<double> us;
    us.reserve(100000);
    size_t i = 0;
    long long bytes = 0, actions = 0;
    for (auto _ : state) {
        const Game& g = games[i++ % games.size()];
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        auto run = runs::RunRecord::Decode(g.text, error);
        const runs::ReplayResult r = runs::Replay(*run, rules::Tables::Defaults());
        const bool reached = r.outcome == runs::ReplayResult::Outcome::Played && r.score == g.score && r.tooFastAction < 0;
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(reached);
        if (!reached) state.SkipWithError("a demo game did not verify");
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bytes += static_cast<long long>(g.text.size());
        actions += static_cast<long long>(run->actions.size());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["bytes_per_step"] = actions ? static_cast<double>(bytes) / static_cast<double>(actions) : 0.0;
    double stepsSum = 0;
    for (const auto& g : games) stepsSum += g.steps;
    state.counters["mean_steps"] = stepsSum / static_cast<double>(games.size());
    state.SetItemsProcessed(state.iterations());
}

void BM_VerifyRun(benchmark::State& state) { Verify(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_VerifyRun)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The demo player's games as they come (about 55 steps).
void BM_VerifyAverageGame(benchmark::State& state) { Verify(state, 0); }
BENCHMARK(BM_VerifyAverageGame)->Unit(benchmark::kMicrosecond);

}  // namespace

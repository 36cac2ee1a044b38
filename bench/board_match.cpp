// The rules model's step on a crowded board: a board of random colours nine rows deep, and a
// single cell dropped into the tenth row of a middle column (its match passes, float-ups and the
// end of the step). And the model alone playing whole games: steps per second of processor time.
#include <benchmark/benchmark.h>

#include <ctime>

#include "board/rules/Game.h"
#include "sim/BoardSim.h"

namespace {

void BM_StepOnACrowdedBoard(benchmark::State& state) {
    rules::Random colours(1);
    rules::Events ev;
    long long removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rules::Game g;
        g.SetColourSet(1);
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) g.PutCell({r, c}, g.colours()[static_cast<size_t>(colours.Range(0, 3))]);
        g.AddPiece(0, 1, false, {g.colours()[static_cast<size_t>(colours.Range(0, 3))]});
        g.AddPiece(1, 1, false, {ColorType::Blue});
        state.ResumeTiming();
        g.Play(rules::Action::Drop(0, 5), ev);
        removed += g.counters().destroyed;
    }
    state.counters["cellsRemoved"] = benchmark::Counter(static_cast<double>(removed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepOnACrowdedBoard)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Whole games of the simulator's greedy player, played by the rules model alone (no board object,
// no frames): the player's own choice of a drop included.
void BM_ModelGames(benchmark::State& state) {
    BoardSim::Options opt;
    opt.throughModel = true;
    long long steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto s = BoardSim::RunBot(500, 1, opt);
        steps += s.steps;
        seconds += s.seconds;
    }
    state.counters["stepsPerSecond"] = seconds > 0 ? static_cast<double>(steps) / seconds : 0.0;
}
BENCHMARK(BM_ModelGames)->Unit(benchmark::kMillisecond);

// The model's steps alone: whole games of random drops chosen ahead, only the rules' Play timed
// (processor time).
void BM_ModelStepsAlone(benchmark::State& state) {
    rules::Events ev;
    long long steps = 0;
    double seconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        rules::Game g;
        g.Start({.seed = seed++}, ev);
        rules::Random pick(seed);
        std::clock_t spent = 0;
        for (int i = 0; i < 400 && !g.lost(); ++i) {
            // A fitting drop, found before the clock runs.
            rules::Action a = rules::Action::Restart();
            for (int tries = 0; tries < 64; ++tries) {
                const auto offer = g.offer();
                if (offer.empty()) break;
                const rules::Piece& p = offer[static_cast<size_t>(pick.Range(0, static_cast<int>(offer.size())))];
                const int column = pick.Range(1, rules::kColumns + 2 - p.width());
                if (g.Land(p, column).fits()) {
                    a = rules::Action::Drop(p.slot, column);
                    break;
                }
            }
            if (a.kind != rules::ActionKind::Drop) break;
            const std::clock_t c0 = std::clock();
            g.Play(a, ev);
            spent += std::clock() - c0;
            ++steps;
        }
        seconds += static_cast<double>(spent) / CLOCKS_PER_SEC;
    }
    state.counters["stepsPerSecond"] = seconds > 0 ? static_cast<double>(steps) / seconds : 0.0;
}
BENCHMARK(BM_ModelStepsAlone)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

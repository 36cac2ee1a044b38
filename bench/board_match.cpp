// The rules model's step on a crowded board: a board of random colours nine rows deep, and a
// single cell dropped into the tenth row of a middle column (its match passes, float-ups and the
// end of the step). And the model alone playing whole games: steps per second of processor time.
#include <benchmark/benchmark.h>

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

// The model's steps alone: 200 whole games of random fitting drops, chosen beforehand (so only
// the rules' Start and Play are timed), played again and again.
struct ChosenGame {
    std::uint64_t seed;
    std::vector<rules::Action> drops;
};

const std::vector<ChosenGame>& ChosenGames() {
    static const std::vector<ChosenGame> games = [] {
        std::vector<ChosenGame> out;
        rules::Events ev;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            ChosenGame c{seed, {}};
            rules::Game g;
            g.Start({.seed = seed}, ev);
            rules::Random pick(seed * 7919);
            while (!g.lost() && c.drops.size() < 2000) {
                std::vector<rules::Action> fits;
                for (const rules::Piece& p : g.offer())
                    for (int column = 1; column + p.width() - 1 <= rules::kColumns; ++column)
                        if (g.Land(p, column).fits()) fits.push_back(rules::Action::Drop(p.slot, column));
                if (fits.empty()) break;
                const rules::Action a = fits[static_cast<size_t>(pick.Range(0, static_cast<int>(fits.size())))];
                g.Play(a, ev);
                c.drops.push_back(a);
            }
            out.push_back(std::move(c));
        }
        return out;
    }();
    return games;
}

void BM_ModelStepsAlone(benchmark::State& state) {
    const auto& games = ChosenGames();
    rules::Events ev;
    long long steps = 0;
    for (auto _ : state) {
        for (const ChosenGame& c : games) {
            rules::Game g;
            g.Start({.seed = c.seed}, ev);
            for (const rules::Action& a : c.drops) g.Play(a, ev);
            steps += static_cast<long long>(c.drops.size());
        }
    }
    state.counters["stepsPerSecond"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelStepsAlone)->Unit(benchmark::kMillisecond);

}  // namespace

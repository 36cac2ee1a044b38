// Whole games played by the simulator's greedy bot through the real game, frame by frame, through
// the pieces' drag (tumblestack-sim --bot N --full): pieces placed per second of processor time.
// The same player through the rules model alone is in bench_board_match (BM_ModelGames).
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "sim/BoardSim.h"

namespace {

void BM_BotSteps(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    BoardSim::Options opt;
    opt.dt = state.range(0) == 0 ? BoardSim::kBotDt : 1.0f / 60.0f;
    long long steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto s = BoardSim::RunBot(50, 1, opt);
        steps += s.steps;
        seconds += s.seconds;
    }
    state.counters["stepsPerSecond"] = seconds > 0 ? static_cast<double>(steps) / seconds : 0.0;
    state.SetLabel(state.range(0) == 0 ? "frame delta 0.05 s" : "frame delta 1/60 s");
}
// As many rounds of 50 games as --benchmark_min_time asks for (at least one).
BENCHMARK(BM_BotSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The game as a whole: the start of the game scene up to its first frame, the CPU time of a frame
// while cells move, and the peak memory of a full game played by the auto-player.
// Targets: start under 300 ms, a frame under 4 ms, a full game under 100 MB.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/AutoPlayer.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

namespace {

long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// From an empty world to the first frame of the game scene with a new player's tutorial board.
void BM_GameSceneToFirstFrame(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Driver driver;
        state.ResumeTiming();
        engine::SceneManager::LoadScene(1);
        driver.Frame();  // the scene is built
        driver.Frame();  // its first frame: the board starts the game
        benchmark::DoNotOptimize(GameField::inst.get());
        state.PauseTiming();
        engine::World::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameSceneToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Frames of a game played without pauses between moves: cells rise, match, float up and new
// lines come in nearly every frame.
void BM_FrameWhileCellsMove(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::Driver driver;
    GameDataManager::Instance()->data->tutorialStep = 7;
    engine::SceneManager::LoadScene(1);
    driver.Frames(2);
    auto* p = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    p->thinkTime = 0;
    long long moving = 0, frames = 0;
    for (auto _ : state) {
        driver.Frame();
        ++frames;
        if (GameField::inst && GameField::inst->isMoving) ++moving;
    }
    state.counters["movingShare"] = frames ? static_cast<double>(moving) / static_cast<double>(frames) : 0.0;
    state.counters["games"] = p->restarts;
    engine::World::Reset();
}
BENCHMARK(BM_FrameWhileCellsMove)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(3000);

// One whole game by the auto-player, from the first line to the game-over tally.
void BM_FullGamePeakMemory(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        engine::Driver driver;
        GameDataManager::Instance()->data->tutorialStep = 7;
        engine::SceneManager::LoadScene(1);
        driver.Frames(2);
        auto* p = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
        p->thinkTime = 0;
        p->reviveChoice = "cancel";
        driver.RunUntil([p] { return p->restarts > 0; }, 2000000);
        state.counters["moves"] = p->moves;
        engine::World::Reset();
    }
    state.counters["peakRssMB"] = static_cast<double>(PeakRssKb()) / 1024.0;
}
BENCHMARK(BM_FullGamePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

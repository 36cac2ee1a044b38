// The game as a whole: the start of the game scene up to its first frame, the CPU time of a frame
// while cells move (the game alone, and the game drawn by SDL's default renderer for a hidden
// window at 1080 x 1920, skipped when no video driver opens one: run it under a display, e.g.
// `xvfb-run -s "-screen 0 1080x1920x24" build/bin/bench_game`), and the peak memory of a full game
// played by the auto-player. Targets: start under 300 ms, a frame under 4 ms, a full game under
// 100 MB.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "HiddenWindow.h"

#include <fstream>
#include <string>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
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

// A returning player's game (no tutorial) in the game scene, played by the auto-player without
// pauses between moves.
AutoPlayer* StartAutoplayedGame(engine::Driver& driver) {
    GameDataManager::Instance()->data->tutorialStep = 7;
    engine::SceneManager::LoadScene(1);
    driver.Frames(2);
    auto* p = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    p->thinkTime = 0;
    return p;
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
    AutoPlayer* p = StartAutoplayedGame(driver);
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
        AutoPlayer* p = StartAutoplayedGame(driver);
        p->reviveChoice = "cancel";
        driver.RunUntil([p] { return p->restarts > 0; }, 2000000);
        state.counters["moves"] = p->moves;
        engine::World::Reset();
    }
    state.counters["peakRssMB"] = static_cast<double>(PeakRssKb()) / 1024.0;
}
BENCHMARK(BM_FullGamePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same frames drawn as the window draws them: the frame renderer on SDL's default renderer,
// waiting until the picture is really drawn (GPU renderers queue their work). CPU time is the
// game thread's: a software GL driver (Mesa's llvmpipe under Xvfb) rasterises on threads of its
// own, which a phone's GPU does not cost. Registered last, so the driver's memory stays out of
// the full game's peak.
void BM_FrameWhileCellsMove_Drawn(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::DriverOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    engine::Driver driver(o);
    bench::HiddenWindow window(1080, 1920);
    if (!window.ReadyFor(state)) return;
    SDL_Renderer* r = window.renderer();
    auto backend = engine::WrapRenderer(r, 1080, 1920);
    StartAutoplayedGame(driver);
    for (auto _ : state) {
        driver.Frame();
        engine::FrameRenderer::Draw(*backend);
        bench::FinishFrame(r);
    }
    engine::World::Reset();
    backend.reset();
}
BENCHMARK(BM_FrameWhileCellsMove_Drawn)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();

// The game as a whole: the start of the game scene up to its first frame, the CPU time of a frame
// while cells move (the game alone), the peak memory of a full game played by the auto-player,
// and game frames drawn and presented in a hidden 1080 x 1920 window against the same frames
// played again through bare SDL calls (a busy board, and the shop open over the board; skipped
// when no video driver opens a window: run it under a display, e.g.
// `xvfb-run -a -s "-screen 0 1080x1920x24" build/bin/bench_game`). Targets: start under 300 ms,
// a frame under 4 ms, a full game under 100 MB; drawn frames at most 1.3 times the replay's main
// thread and 1.1 times its whole process.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "HiddenWindow.h"

#include <fstream>
#include <string>

#include <time.h>

#include <algorithm>
#include <vector>

#include "app_ui/AppScreens.h"
#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/DemoPlayer.h"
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
DemoPlayer* StartAutoplayedGame(engine::Driver& driver) {
    GameDataManager::Instance()->data->tutorialStep = 7;
    engine::SceneManager::LoadScene(1);
    driver.Frames(2);
    auto* p = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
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
    DemoPlayer* p = StartAutoplayedGame(driver);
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
        DemoPlayer* p = StartAutoplayedGame(driver);
        p->reviveChoice = "cancel";
        driver.RunUntil([p] { return p->restarts > 0; }, 2000000);
        state.counters["moves"] = p->moves;
        engine::World::Reset();
    }
    state.counters["peakRssMB"] = static_cast<double>(PeakRssKb()) / 1024.0;
}
BENCHMARK(BM_FullGamePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Game frames drawn and presented as the window does, against the same frames played again
// through nothing but SDL calls. Each block of frames is recorded as the backend drew it (its
// draw list: the textures, rectangles, colours and vertices of every SDL call) and played again
// right after, in the same process and window, so both sides draw exactly the same pictures
// under the same load. Both wait until the picture is really drawn, then present.
//
// Counters per presented frame: thread_ms / replay_thread_ms (the main thread: for the game its
// whole frame, rules and drawing) and process_ms / replay_process_ms (every thread: a software
// GL driver such as Mesa's llvmpipe under Xvfb rasterises on threads of its own), and their
// ratios (targets: thread at most 1.3, process at most 1.1); calls: SDL calls per frame;
// screens: the pixels a frame writes (clears, copies and triangles, each counted where it lands),
// in screens of 1080 x 1920, over all drawn frames and over those while cells move with no
// dialog open (screens_moving; target at most 1.5: fill rate is what a phone's GPU lacks first);
// rules_ms and draw_ms: the game's frame step and its drawing (the draw list built and played,
// which is where the GL driver's work happens), replay_play_ms: the replay's SDL calls alone.
//
// Registered last, so the window's memory stays out of the full game's peak.
constexpr int kBlock = 20;
constexpr int kWarmUpFrames = 60;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void DrawnAgainstReplay(benchmark::State& state, bool dialog, engine::LessFill less = engine::LessFill::OnGpu) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::DriverOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    engine::Driver driver(o);
    bench::HiddenWindow window(1080, 1920);
    if (!window.ReadyFor(state)) return;
    SDL_Renderer* r = window.renderer();
    auto backend = engine::WrapRenderer(r, 1080, 1920, less);
    DemoPlayer* player = StartAutoplayedGame(driver);
    if (dialog) {
        // The shop over a quiet board, after its opening animation.
        player->gameObject()->SetActive(false);
        driver.Frames(30);
        AppScreens::Open("ShopPopup");
        driver.Frames(90);
    }
    // A second of frames drawn and presented before the timing starts: the pictures and texts
    // on screen are loaded then, as the game's first frames do once at the start, so the figures
    // are those of frames in a running game, not of its start.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        driver.Frame();
        engine::FrameRenderer::Draw(*backend);
        bench::FinishFrame(r);
        SDL_RenderPresent(r);
    }
    std::vector<engine::DrawList> block;
    block.reserve(kBlock);
    double thread = 0, process = 0, replayThread = 0, replayProcess = 0, rules = 0, drawing = 0, replayPlay = 0;
    long long frames = 0, replayed = 0, calls = 0;
    double screens = 0, screensMoving = 0;  // pixels written, in screens, over the drawn frames (and those with cells moving)
    long long moving = 0;
    auto replay = [&](bool inLoop) {
        if (inLoop) state.PauseTiming();
        for (const auto& list : block) {
            const double t0 = ThreadCpuMs(), p0 = ProcessCpuMs();
            list.Play(r);
            replayPlay += ThreadCpuMs() - t0;
            bench::FinishFrame(r);
            SDL_RenderPresent(r);
            replayThread += ThreadCpuMs() - t0;
            replayProcess += ProcessCpuMs() - p0;
            calls += static_cast<long long>(list.commands().size());
        }
        replayed += static_cast<long long>(block.size());
        block.clear();
        if (inLoop) state.ResumeTiming();
    };
    for (auto _ : state) {
        const double t0 = ThreadCpuMs(), p0 = ProcessCpuMs();
        driver.Frame();
        const double t1 = ThreadCpuMs();
        engine::FrameRenderer::Draw(*backend);
        const double t2 = ThreadCpuMs();
        bench::FinishFrame(r);
        SDL_RenderPresent(r);
        rules += t1 - t0;
        drawing += t2 - t1;
        thread += ThreadCpuMs() - t0;
        process += ProcessCpuMs() - p0;
        ++frames;
        state.PauseTiming();
        block.push_back(*backend->lastFrame());
        const double written = block.back().PixelsWritten(1080, 1920) / (1080.0 * 1920.0);
        screens += written;
        // Cells moving on the board with no dialog over it (a lost game keeps the board "moving"
        // under its revival offer).
        if (GameField::inst && GameField::inst->isMoving && !VektaFramework::PopupManager::Instance()->IsShowing()) {
            screensMoving += written;
            ++moving;
        }
        state.ResumeTiming();
        if (static_cast<int>(block.size()) == kBlock) replay(true);
    }
    if (!block.empty()) replay(false);
    const double n = static_cast<double>(std::max(1LL, frames)), m = static_cast<double>(std::max(1LL, replayed));
    state.counters["thread_ms"] = thread / n;
    state.counters["replay_thread_ms"] = replayThread / m;
    state.counters["thread_ratio"] = replayThread > 0 ? (thread / n) / (replayThread / m) : 0;
    state.counters["process_ms"] = process / n;
    state.counters["replay_process_ms"] = replayProcess / m;
    state.counters["process_ratio"] = replayProcess > 0 ? (process / n) / (replayProcess / m) : 0;
    state.counters["rules_ms"] = rules / n;
    state.counters["draw_ms"] = drawing / n;
    state.counters["replay_play_ms"] = replayPlay / m;
    state.counters["calls"] = static_cast<double>(calls) / m;
    state.counters["screens"] = screens / n;
    if (moving > 0) state.counters["screens_moving"] = screensMoving / static_cast<double>(moving);
    engine::World::Reset();
    backend.reset();
}

void BM_FrameWhileCellsMove_Drawn(benchmark::State& state) { DrawnAgainstReplay(state, false); }
BENCHMARK(BM_FrameWhileCellsMove_Drawn)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same frames drawn call for call (every picture blended, the clear and the hidden background
// drawn too), for what the window's lesser fill saves on this machine.
void BM_FrameWhileCellsMove_DrawnEveryCall(benchmark::State& state) { DrawnAgainstReplay(state, false, engine::LessFill::Never); }
BENCHMARK(BM_FrameWhileCellsMove_DrawnEveryCall)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ShopOpen_Drawn(benchmark::State& state) { DrawnAgainstReplay(state, true); }
BENCHMARK(BM_ShopOpen_Drawn)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

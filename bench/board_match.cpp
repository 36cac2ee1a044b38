// One match pass with the float-up that follows it, on a full board of random colours.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/BoardScene.h"
#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "record/GameData.h"

namespace {

void BM_MatchPassAndFloatUp(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::Driver driver;
    GameField* f = BoardScene::Build();
    f->SetRecord(std::make_shared<GameData>());
    f->hooks.playSound = [](const std::string&) {};
    f->SetColorSet(1);
    driver.Frame();
    std::uint64_t seed = 1;
    long long removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f->StopAllCoroutines();
        engine::Tweens::KillAll(false);
        f->ClearMap();
        driver.Frame(0.15f);  // recycled cells become reusable after a short guard time
        engine::Random::InitState(seed++);
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 9; ++c)
                f->PlaceCell({r, c}, f->colors[static_cast<size_t>(engine::Random::Range(0, 3))], ColorType::None);
        // The placed piece: four cells of the bottom rows.
        std::vector<Block*> moved = {f->CellAt({10, 4}), f->CellAt({10, 5}), f->CellAt({9, 5}), f->CellAt({10, 6})};
        f->putBlockGroup = moved;
        f->destroyedBlocks = 0;
        state.ResumeTiming();
        f->CheckMatchAndRemove(moved);
        removed += f->destroyedBlocks;
    }
    state.counters["cellsRemoved"] = benchmark::Counter(static_cast<double>(removed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MatchPassAndFloatUp)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

// Time to save and to load the player record holding a full board (90 cells) and three pieces,
// through the real store (atomic write with flushes to disk), the encoding alone, and the
// autosave's per-frame look at whether the record changed.
//   build/bin/bench_save_gamedata [--benchmark_min_time=1]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "data/DataSingleton.h"
#include "data/RecordFingerprint.h"
#include "engine/Application.h"
#include "engine/Storage.h"
#include "record/GameData.h"

namespace fs = std::filesystem;

namespace {

GameData FullRecord() {
    GameData g;
    g.score = 123456;
    g.bestScore = 654321;
    g.tutorialStep = 7;
    g.diamond = 42;
    g.rewardDiamondList = {0, 1, 2};
    for (int row = 1; row <= 10; ++row)
        for (int col = 1; col <= 9; ++col)
            g.SaveMapBlockInfo(row, col, static_cast<ColorType>((row * 9 + col) % 6),
                               (row + col) % 7 == 0 ? ColorType::Blue : ColorType::None);
    for (int slot = 0; slot < 3; ++slot)
        g.SaveBlockGroupInfo(slot, 10 + slot, {ColorType::Red, ColorType::Green, ColorType::Yellow, ColorType::Purple});
    g.SetLastStartTime(engine::DateTime(2026, 6, 15, 12, 0, 0));
    return g;
}

struct Folder {
    fs::path dir;
    // The temporary folder (on disk here), or a memory file system to see the cost without the
    // disk's flushes.
    explicit Folder(bool memory = false) {
        const fs::path base = memory && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir = base / ("ts-bench-save-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
    }
    ~Folder() { fs::remove_all(dir); }
};

void BM_SaveGameData(benchmark::State& state) {
    Folder f(state.range(0) != 0);
    const GameData g = FullRecord();
    for (auto _ : state) {
        if (!VektaFramework::datastore::Save("GameData", g)) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(g.ToJsonText().size());
}
// Argument 0: the temporary folder on disk; 1: a memory file system.
BENCHMARK(BM_SaveGameData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadGameData(benchmark::State& state) {
    Folder f(state.range(0) != 0);
    VektaFramework::datastore::Save("GameData", FullRecord());
    VektaFramework::datastore::Save("GameData", FullRecord());
    for (auto _ : state) {
        auto r = VektaFramework::datastore::Load("GameData", [] { return std::make_shared<GameData>(); });
        if (!r) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadGameData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EncodeGameData(benchmark::State& state) {
    const GameData g = FullRecord();
    for (auto _ : state) benchmark::DoNotOptimize(g.ToJsonText());
}
BENCHMARK(BM_EncodeGameData)->Unit(benchmark::kMicrosecond);

void BM_DecodeGameData(benchmark::State& state) {
    const std::string text = FullRecord().ToJsonText();
    for (auto _ : state) {
        GameData g;
        std::string error;
        benchmark::DoNotOptimize(g.FromJsonText(text, error));
    }
}
BENCHMARK(BM_DecodeGameData)->Unit(benchmark::kMicrosecond);

// What the autosave does every frame with nothing to write: the record's fingerprint and the
// comparison with the one last written.
void BM_AutosaveCheckGameData(benchmark::State& state) {
    const GameData g = FullRecord();
    const std::string written = VektaFramework::RecordFingerprint(g);
    for (auto _ : state) benchmark::DoNotOptimize(VektaFramework::RecordFingerprint(g) == written);
}
BENCHMARK(BM_AutosaveCheckGameData)->Unit(benchmark::kMicrosecond);

}  // namespace

// Random save files under every record's name, loaded the way a start loads them (the store's
// file checks, the bounded reader, the record's own checks, moving a bad copy aside), and the
// same text as the desktop plugin's device data file. Nothing may crash, hang or trip the
// sanitizers; a record loads as something or as its defaults, never as nothing; a loaded
// player record keeps its scores in range and one cell per board position.
//
//   build-fuzz/bin/fuzz_save_files -runs=20000 fuzz/corpus/save_files
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "data/PublicData.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "platform/desktop/PluginSimulator.h"
#include "platform/fbig/FbIgData.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"
#include "record/RecordLayer.h"
#include "server/GxDataManager.h"
#include "services/audio/AudioManager.h"

namespace fs = std::filesystem;

namespace {

engine::Driver* gDriver = nullptr;

void Put(const std::string& name, const std::string& text) {
    std::ofstream out(fs::path(gDriver->dataDir()) / name, std::ios::binary | std::ios::trunc);
    out << text;
}

// The player record as the store hands it to the game.
void CheckPlayerRecord(const GameData& g) {
    if (g.score < 0 || g.score > GameData::kMaxScore || g.bestScore < 0 || g.bestScore > GameData::kMaxScore) __builtin_trap();
    // Every count within its range, whatever the file held.
    for (int n : {g.diamond, g.refreshTimes, g.nowRefreshTimes, g.round, g.todayVideoTimes, g.dayFreeTimes})
        if (n < 0) __builtin_trap();
    if (g.tutorialStep < 1 || g.tutorialStep > GameData::kTutorialDone) __builtin_trap();
    if (g.colorIndex < 0 || g.colorIndex >= GameData::kColorSets) __builtin_trap();
    std::set<std::pair<int, int>> seen;
    for (const auto& c : g.mapBlockList) {
        if (c.row < 1 || c.row > GameData::kBoardRows || c.col < 1 || c.col > GameData::kBoardColumns) __builtin_trap();
        if (!seen.insert({c.row, c.col}).second) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RecordLayer::Register();
    engine::Log::SetLevel(engine::LogLevel::Silent);
    // The data folder in memory when there is one: every input writes and moves files, and the
    // store flushes each move to disk.
    engine::DriverOptions o;
    std::string tmpl = "/dev/shm/ts-fuzz-saves-XXXXXX";
    if (fs::is_directory("/dev/shm") && ::mkdtemp(tmpl.data())) o.dataDir = tmpl;
    gDriver = new engine::Driver(o);
    std::atexit([] { fs::remove_all(gDriver->dataDir()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A fresh world over the same folder: every manager loads again at its first use.
    for (const auto& e : fs::directory_iterator(gDriver->dataDir())) fs::remove_all(e.path());
    engine::World::Reset();
    for (const char* key : {"GameData", "AudioDB", "GxUserData", "FbIgData"}) Put(std::string(key) + ".json", text);
    Put("GameData.prev.json", text);
    Put("prefs.json", text);
    Put("plugin_data.json", text);

    const auto& g = GameDataManager::Instance()->data;
    if (!g) __builtin_trap();
    CheckPlayerRecord(*g);
    const auto& audio = VektaFramework::AudioManager::Instance()->data;
    if (!audio || !(audio->musicVolume >= 0 && audio->musicVolume <= 1) || !(audio->soundVolume >= 0 && audio->soundVolume <= 1))
        __builtin_trap();
    if (!Gxtech::GxDataManager::Instance()->data) __builtin_trap();
    if (!FbIg::FbIgDataManager::Instance()->data) __builtin_trap();
    (void)engine::Prefs::GetString("pauseTime");

    // Records handed over as text (the Instant Games host's player data takes this way).
    GameData fromText;
    std::string error;
    if (fromText.FromJsonText(text, error)) CheckPlayerRecord(fromText);
    VektaFramework::PublicData pub;
    pub.FromJsonText(text, error);

    // The desktop plugin's device data file.
    VektaFramework::PluginSimOptions o;
    o.readOptionsFile = false;
    VektaFramework::PluginSimulator sim(o);
    (void)sim.DeviceDataText();
    return 0;
}

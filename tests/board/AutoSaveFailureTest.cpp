// The player record's writer on a disk that refuses writes: said once, the game keeps running,
// written as soon as the disk works again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

namespace fs = std::filesystem;

namespace {

TEST(AutoSaveFailureTest, AFullDiskIsReportedOnceAndTheRecordWrittenWhenItRecovers) {
    engine::Driver d;
    GameDataManager::Instance();
    d.Frame();
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
        if (l >= engine::LogLevel::Error) errors.emplace_back(m);
    });
    engine::Log::SetConsole(false);
    const fs::path blocker = fs::path(d.dataDir()) / "GameData.json.tmp";
    fs::create_directories(blocker / "x");  // every write of the record fails from here on
    GameDataManager::Instance()->data->score = 77;
    d.Frames(300);
    // One line from the store and one from the record's manager, not two per frame.
    EXPECT_EQ(errors.size(), 2u);
    fs::remove_all(blocker);
    d.Frame();
    engine::Log::RemoveSink(sink);
    engine::Log::SetConsole(true);
    GameData back;
    std::string error;
    ASSERT_TRUE(back.FromJsonText(engine::Storage::ReadText("GameData").value_or(""), error)) << error;
    EXPECT_EQ(back.score, 77);
}

}  // namespace

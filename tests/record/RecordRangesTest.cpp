// A stored record with one value that cannot be used (out of its range, of the wrong type, an
// unreadable date, an entry that does not fit) loads with that one value put right and everything
// else the player owns kept: diamonds, "remove ads", the tutorial's progress. The repair is
// logged once, the stored text is kept beside the record, and the record is written back mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "record/GameDataManager.h"
#include "server/GxDataManager.h"
#include "services/audio/AudioManager.h"

namespace fs = std::filesystem;

namespace {

// Collects the text of every log line at Error level or above while it is in scope, and keeps the
// console quiet meanwhile. A test builds one just before the load it watches and counts the lines
// afterwards.
struct Errors {
    std::vector<std::string> lines;
    int sink;
    Errors() {
        // The sink holds `this`, so the object must stay where it was built. The destructor body
        // removes the sink before `lines` is destroyed. Each message is a view and is copied into
        // a string to outlast the call.
        sink = engine::Log::AddSink([this](engine::LogLevel l, std::string_view m) {
            if (l >= engine::LogLevel::Error) lines.emplace_back(m);
        });
        engine::Log::SetConsole(false);
    }
    ~Errors() {
        engine::Log::RemoveSink(sink);
        engine::Log::SetConsole(true);
    }
};

// Binary mode keeps the bytes exactly as given, which the later comparison of whole files relies
// on. The stream closes on return, so the text is complete before a manager reads it.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened gives an empty string, so a missing backup or record shows up as a
// failed comparison with the expected text.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What a player of some weeks owns.
nlohmann::json OwnedRecord() {
    // Every value here has to load without repair, because the test replaces or adds one member
    // and then expects exactly one error. Members such as weekBestScore or reduceMotion are
    // absent, and their cases add them.
    return nlohmann::json::parse(R"({"score":120,"bestScore":4000,"tutorialStep":7,"refreshTimes":3,"diamond":125,
        "isNoAd":true,"isBuyStarterPack":true,"round":12,"rewardDiamondList":[1],"colorIndex":2,
        "lastPlayTime":"2026/06/14 00:00:00",
        "mapBlockList":[{"row":1,"col":1,"blockColor":0,"secondColor":6},{"row":1,"col":2,"blockColor":3,"secondColor":6}],
        "blockGroupList":[{"touchFieldIndex":0,"id":1,"colors":[1]}]})");
}

TEST(RecordRangesTest, OneBadValueOfThePlayerRecordIsPutRightAndTheRestIsKept) {
    using Check = std::function<void(const GameData&)>;
    // `member` is the key in the stored JSON and must also appear in the logged line. `check`
    // looks at the loaded field, whose name can differ: totalSocre is read back as totalScore.
    struct Case {
        const char* member;
        nlohmann::json value;
        Check check;
    };
    const int top = GameData::kMaxScore;
    // A number beyond its range moves to the nearest end (tutorialStep 99 becomes 7, 0 becomes 1),
    // while a wrong type or a fraction gives a fixed fallback ("many" and 2.5 become 0). The
    // refreshTimes value is 2^32, whose low 32 bits are all zero: cut to 32 bits before the range
    // check it would load as 0 and not as kMaxCount.
    const Case cases[] = {
        {"bestScore", 1'500'000'000, [top](const GameData& g) { EXPECT_EQ(g.bestScore, top); }},
        {"score", 1'500'000'000, [top](const GameData& g) { EXPECT_EQ(g.score, top); }},
        {"score", -1, [](const GameData& g) { EXPECT_EQ(g.score, 0); }},
        {"weekBestScore", 2'000'000'000, [top](const GameData& g) { EXPECT_EQ(g.weekBestScore, top); }},
        {"diamond", -5, [](const GameData& g) { EXPECT_EQ(g.diamond, 0); }},
        {"diamond", "many", [](const GameData& g) { EXPECT_EQ(g.diamond, 0); }},
        {"refreshTimes", 4294967296LL, [](const GameData& g) { EXPECT_EQ(g.refreshTimes, GameData::kMaxCount); }},
        {"refreshTimes", 2.5, [](const GameData& g) { EXPECT_EQ(g.refreshTimes, 0); }},
        {"round", -3, [](const GameData& g) { EXPECT_EQ(g.round, 0); }},
        {"totalSocre", -5, [](const GameData& g) { EXPECT_EQ(g.totalScore, 0); }},
        {"tutorialStep", 0, [](const GameData& g) { EXPECT_EQ(g.tutorialStep, 1); }},
        {"tutorialStep", 99, [](const GameData& g) { EXPECT_EQ(g.tutorialStep, 7); }},
        {"colorIndex", 9, [](const GameData& g) { EXPECT_EQ(g.colorIndex, 6); }},
        {"reduceMotion", 5, [](const GameData& g) { EXPECT_EQ(g.reduceMotion, 1); }},
        {"reviveTimes", -7, [](const GameData& g) { EXPECT_EQ(g.reviveTimes, -1); }},
        {"isEvaluate", "yes", [](const GameData& g) { EXPECT_FALSE(g.isEvaluate); }},
        {"lastPlayTime", "yesterday", [](const GameData& g) { EXPECT_EQ(g.lastPlayTime, GameData::kLongAgo); }},
        {"rewardDiamondList", nlohmann::json::parse(R"([1,1,7,"x",3])"),
         [](const GameData& g) {
             // Bad entries are dropped one by one and the order is kept: the second 1 is a repeat,
             // 7 and "x" are refused, and 1 and 3 remain.
             EXPECT_EQ(g.rewardDiamondList, (std::vector<std::int32_t>{1, 3}));
         }},
        {"mapBlockList", nlohmann::json::parse(R"([{"row":"ten","col":1,"blockColor":0,"secondColor":6},
                                   {"row":2,"col":1,"blockColor":9,"secondColor":6},
                                   {"row":3,"col":4,"blockColor":2,"secondColor":6}])"),
         [](const GameData& g) {
             // Only the third entry survives, since the first has text for its row and the second
             // has colour 9. The size is asserted so that the index below is valid.
             ASSERT_EQ(g.mapBlockList.size(), 1u);
             EXPECT_EQ(g.mapBlockList[0], (MapBlockInfo{3, 4, ColorType::Purple, ColorType::None}));
         }},
        {"blockGroupList",
         nlohmann::json::parse(R"([{"touchFieldIndex":0,"id":1,"colors":[0,17]},{"touchFieldIndex":1,"id":1,"colors":[2]},
                                   {"touchFieldIndex":1,"id":2,"colors":[3]},{"touchFieldIndex":5,"id":1,"colors":[2]}])"),
         [](const GameData& g) {
             // The entry with colour 17, the second one for touchFieldIndex 1 and the one for
             // index 5 all go. Of the two that share index 1, the earlier is kept.
             ASSERT_EQ(g.blockGroupList.size(), 1u);
             EXPECT_EQ(g.blockGroupList[0].touchFieldIndex, 1);
             EXPECT_EQ(g.blockGroupList[0].id, 1);
         }},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.member) + " = " + c.value.dump();
        SCOPED_TRACE(what);
        // The order matters: the driver supplies the data directory, the file must be in it before
        // GameDataManager is first used, and the log must be listening by then to catch the
        // repair.
        engine::Driver d;
        nlohmann::json stored = OwnedRecord();
        stored[c.member] = c.value;
        Write(fs::path(d.dataDir()) / "GameData.json", stored.dump());
        Errors log;
        // This refers into the manager's own record, so every use of `g` comes before World::Reset
        // below; after that the record is fetched again.
        const GameData& g = *GameDataManager::Instance()->data;
        c.check(g);
        // What the player owns, unless it is the value put right.
        const std::string m = c.member;
        // Both diamond cases end at 0, so one expected number serves them. The members skipped
        // below have cases with differing results, which `check` has already compared.
        EXPECT_EQ(g.diamond, m == "diamond" ? 0 : 125);
        EXPECT_TRUE(g.isNoAd);
        EXPECT_TRUE(g.isBuyStarterPack);
        EXPECT_EQ(g.round, m == "round" ? 0 : 12);
        if (m != "tutorialStep") {
            EXPECT_EQ(g.tutorialStep, 7);
        }
        if (m != "bestScore") {
            EXPECT_EQ(g.bestScore, 4000);
        }
        if (m != "refreshTimes") {
            EXPECT_EQ(g.refreshTimes, 3);
        }
        if (m != "mapBlockList") {
            EXPECT_EQ(g.mapBlockList.size(), 2u);
        }
        // Said once, naming the member; the stored text kept; the record written back mended.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.member), std::string::npos) << log.lines[0];
        // The backup must match the text as it was stored, bad value included, byte for byte.
        EXPECT_EQ(Read(fs::path(d.dataDir()) / "GameData.before-repair.json"), stored.dump());
        EXPECT_EQ(Read(fs::path(d.dataDir()) / "GameData.json"), g.ToJsonText());
        // Resetting the world makes the next Instance() load from disk again. That second load
        // must give the same record and log nothing, which shows that the mended file needs no
        // further repair.
        engine::World::Reset();
        Errors again;
        EXPECT_EQ(GameDataManager::Instance()->data->ToJsonText(), Read(fs::path(d.dataDir()) / "GameData.json"));
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(again.lines.empty()) << again.lines.front();
    }
}

TEST(RecordRangesTest, AudioVolumesAndServerCountersKeepTheirRanges) {
    struct Case {
        const char* file;
        const char* text;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"AudioDB.json", R"({"isMusicOn":false,"musicVolume":9.2e18,"soundVolume":0.4})",
         [] {
             auto& a = *VektaFramework::AudioManager::Instance()->data;
             EXPECT_EQ(a.musicVolume, 1.0f);
             EXPECT_EQ(a.soundVolume, 0.4f);
             EXPECT_FALSE(a.isMusicOn);
         }},
        {"AudioDB.json", R"({"isSoundOn":false,"soundVolume":-1,"musicVolume":0.25})",
         [] {
             auto& a = *VektaFramework::AudioManager::Instance()->data;
             EXPECT_EQ(a.soundVolume, 0.0f);
             EXPECT_EQ(a.musicVolume, 0.25f);
             EXPECT_FALSE(a.isSoundOn);
         }},
        {"GxUserData.json", R"({"playerId":-5,"nickname":"Ann","loginDay":4})",
         [] {
             auto& u = *Gxtech::GxDataManager::Instance()->data;
             EXPECT_EQ(u.playerId, 0);
             EXPECT_EQ(u.nickname, "Ann");
             EXPECT_EQ(u.loginDay, 4);
         }},
        {"GxUserData.json", R"({"playerId":31,"videoNum":-2,"withdrawRecord":[1,0,7]})",
         [] {
             auto& u = *Gxtech::GxDataManager::Instance()->data;
             EXPECT_EQ(u.playerId, 31);
             EXPECT_EQ(u.videoNum, 0);
             // Here a bad entry is pulled into range and keeps its place, so 7 becomes 1, unlike
             // rewardDiamondList, where it is dropped.
             EXPECT_EQ(u.withdrawRecord, (std::vector<std::int32_t>{1, 0, 1}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Driver d;
        Write(fs::path(d.dataDir()) / c.file, c.text);
        Errors log;
        // The check makes the first use of the manager in this world, so the load and its error
        // happen inside this call. The count of lines has to come after it.
        c.check();
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

}  // namespace

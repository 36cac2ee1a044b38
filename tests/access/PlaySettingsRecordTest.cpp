// The play settings in the player record (switch control and its scan time, more time, text size,
// vibration strength): kept when saved, read as the old behaviour from records written before
// they existed, and a stored value that is none of a setting's values reads as its default.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Driver.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

namespace {

// A data folder holding `text` as the stored record; the driver reads it.
struct StoredRecord {
    engine::DriverOptions options;
    explicit StoredRecord(const std::string& text) {
        options.dataDir = (std::filesystem::temp_directory_path() / ("ts-play-settings-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(options.dataDir);
        std::filesystem::create_directories(options.dataDir);
        std::ofstream(std::filesystem::path(options.dataDir) / "GameData.json") << text;
    }
    ~StoredRecord() { std::filesystem::remove_all(options.dataDir); }
};

std::string Without(std::string text, const std::vector<std::string>& members) {
    for (const std::string& m : members) {
        const auto at = text.find(m);
        EXPECT_NE(at, std::string::npos) << m;
        if (at != std::string::npos) text.erase(at, m.size());
    }
    return text;
}

TEST(PlaySettingsRecord, ARecordFromBeforeTheSettingsPlaysAsBefore) {
    for (const bool shake : {true, false}) {
        GameData before;
        before.tutorialStep = 7;
        before.isOpenShake = shake;
        before.SaveMapBlockInfo(2, 3, ColorType::Red, ColorType::None);
        const std::string text = Without(before.ToJsonText(), {",\"switchControl\":false", ",\"scanMs\":1500",
                                                               ",\"moreTime\":false", ",\"textSize\":100", ",\"vibration\":-1"});
        StoredRecord stored(text);
        engine::Driver d(stored.options);
        const GameData& g = *GameDataManager::Instance()->data;
        EXPECT_FALSE(g.switchControl);
        EXPECT_EQ(g.scanMs, GameData::kScanMsDefault);
        EXPECT_FALSE(g.moreTime);
        EXPECT_FLOAT_EQ(g.CountdownSeconds(10), 10);  // today's countdown
        EXPECT_FLOAT_EQ(g.TextScale(), 1);
        // The old switch decides the strength: on vibrates as long as ever, off not at all.
        EXPECT_EQ(g.VibrationStrength(), shake ? GameData::kVibrationStrong : GameData::kVibrationOff);
        EXPECT_EQ(g.VibrationMs(60), shake ? 60 : 0);
        EXPECT_EQ(g.ToJsonText(), before.ToJsonText());  // nothing else changed
    }
}

TEST(PlaySettingsRecord, ChosenSettingsAreKept) {
    std::string text;
    {
        engine::Driver d;
        GameData& g = *GameDataManager::Instance()->data;
        g.switchControl = true;
        g.scanMs = 2500;
        g.moreTime = true;
        g.textSize = 150;
        g.SetVibrationStrength(GameData::kVibrationLight);
        text = g.ToJsonText();
    }
    StoredRecord stored(text);
    engine::Driver d(stored.options);
    const GameData& g = *GameDataManager::Instance()->data;
    EXPECT_TRUE(g.switchControl);
    EXPECT_EQ(g.scanMs, 2500);
    EXPECT_FLOAT_EQ(g.CountdownSeconds(10), 30);
    EXPECT_FLOAT_EQ(g.TextScale(), 1.5f);
    EXPECT_EQ(g.VibrationStrength(), GameData::kVibrationLight);
    EXPECT_TRUE(g.isOpenShake);  // older readers see vibration on
    EXPECT_EQ(g.VibrationMs(60), 20);
    EXPECT_EQ(g.VibrationMs(15), 8);  // never too short to be felt
}

TEST(PlaySettingsRecord, AValueThatIsNoSettingReadsAsItsDefault) {
    struct Case {
        const char* member;
        const char* stored;
        int scanMs, textSize, vibration;
    } cases[] = {
        {"scanMs", "0", GameData::kScanMsDefault, 100, -1},     {"scanMs", "3500", GameData::kScanMsDefault, 100, -1},
        {"scanMs", "1250", GameData::kScanMsDefault, 100, -1},  {"scanMs", "500", 500, 100, -1},
        {"textSize", "175", GameData::kScanMsDefault, 100, -1}, {"textSize", "125", GameData::kScanMsDefault, 125, -1},
        {"vibration", "7", GameData::kScanMsDefault, 100, -1},  {"vibration", "0", GameData::kScanMsDefault, 100, 0},
    };
    for (const Case& c : cases) {
        GameData base;
        std::string text = base.ToJsonText();
        const std::string key = std::string("\"") + c.member + "\":";
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        const auto end = text.find_first_of(",}", at);
        text.replace(at + key.size(), end - at - key.size(), c.stored);
        StoredRecord stored(text);
        engine::Driver d(stored.options);
        const GameData& g = *GameDataManager::Instance()->data;
        EXPECT_EQ(g.scanMs, c.scanMs) << c.member << " " << c.stored;
        EXPECT_EQ(g.textSize, c.textSize) << c.member << " " << c.stored;
        EXPECT_EQ(g.vibration, c.vibration) << c.member << " " << c.stored;
    }
}

}  // namespace

/*
 * Checks that preferences outlive a restart and that an unreadable store does not stop the
 * program. The static Prefs functions are called while an engine::Driver is alive, and work on
 * prefs.json in that driver's data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

TEST(PrefsTest, ValuesAreWrittenAtOnceAndReadBackAfterARestart) {
    const TempFolder dataDir("ts-prefs");
    engine::DriverOptions o;
    // Both drivers get this one folder, which is how the second finds what the first stored.
    o.dataDir = dataDir.str();
    {
        engine::Driver d(o);
        EXPECT_FALSE(Prefs::HasKey("pauseTime"));
        EXPECT_EQ(Prefs::GetString("pauseTime", "none"), "none");
        Prefs::SetString("pauseTime", "2026/06/15 12:00:00");
        Prefs::SetInt("count", -3);
        Prefs::SetFloat("ratio", 2.0f);
        // Looked for while the first driver still runs, so a file written only at shutdown would
        // not pass.
        EXPECT_TRUE(fs::exists(fs::path(o.dataDir) / "prefs.json"));
    }
    {
        engine::Driver d(o);
        EXPECT_EQ(Prefs::GetString("pauseTime"), "2026/06/15 12:00:00");
        EXPECT_EQ(Prefs::GetInt("count"), -3);
        EXPECT_EQ(Prefs::GetFloat("ratio"), 2.0f);
        // A value asked for as another kind gives the default.
        EXPECT_EQ(Prefs::GetInt("pauseTime", 7), 7);
        EXPECT_EQ(Prefs::GetString("count", "x"), "x");
        Prefs::DeleteKey("count");
        EXPECT_FALSE(Prefs::HasKey("count"));
        Prefs::DeleteAll();
        EXPECT_FALSE(Prefs::HasKey("pauseTime"));
    }
}

TEST(PrefsTest, ADamagedFileIsMovedAsideAndPreferencesStartEmpty) {
    engine::Driver d;
    {
        std::ofstream out(fs::path(d.dataDir()) / "prefs.json");
        // The text stops inside a string, so it cannot be parsed as JSON. It is written after the
        // driver starts, so the test relies on Prefs not having loaded the file before the first
        // call below.
        out << "{\"pauseTime\": \"2026";
    }
    engine::Log::SetConsole(false);
    EXPECT_EQ(Prefs::GetString("pauseTime", "none"), "none");
    engine::Log::SetConsole(true);
    int aside = 0;
    for (auto& e : fs::directory_iterator(d.dataDir()))
        if (e.path().filename().string().rfind("prefs.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    Prefs::SetInt("n", 1);
    EXPECT_EQ(Prefs::GetInt("n"), 1);
}

}  // namespace

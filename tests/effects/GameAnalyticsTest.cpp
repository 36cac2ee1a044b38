// A whole game in the real scenes, played by the auto-player through the desktop plugin, and the
// analytics it leaves in <data dir>/analytics.jsonl.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game_ui/BlockScoreCount.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "platform/TrackHelper.h"
#include "platform/desktop/PluginSimulator.h"
#include "record/GameDataManager.h"

using namespace engine;
using json = nlohmann::ordered_json;

namespace {

// One record of the analytics file: the call that was made and its arguments. ReadAnalytics keeps
// the records in file order, and Events returns indexes into that vector, so comparing two indexes
// compares the order in which the events stand in the file.
struct Line {
    std::string call;
    json data;
};

std::vector<Line> ReadAnalytics(const std::string& dir) {
    std::vector<Line> out;
    std::ifstream in(dir + "/analytics.jsonl");
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        // Parsed with exceptions off: broken text gives a discarded value, which is not an object,
        // so the line fails the test with its text and the rest is still read.
        json j = json::parse(text, nullptr, false);
        EXPECT_TRUE(j.is_object()) << text;
        if (!j.is_object()) continue;
        // A missing call becomes an empty string and missing data becomes null; the filters below
        // pass over both.
        out.push_back({j.value("call", ""), j.value("data", json())});
    }
    return out;
}

// Positions of the tracked events named `name`.
std::vector<size_t> Events(const std::vector<Line>& lines, const std::string& name) {
    std::vector<size_t> at;
    // A tracked event's data is an array with the name first. Type and size are tested before
    // data[0], so a differently shaped record is skipped and not indexed.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].call == "track" && lines[i].data.is_array() && !lines[i].data.empty() && lines[i].data[0] == name)
            at.push_back(i);
    return at;
}

// Values of the user property `key` set or added, in order.
std::vector<json> Property(const std::vector<Line>& lines, const std::string& call, const std::string& key) {
    std::vector<json> v;
    for (const auto& l : lines)
        if (l.call == call && l.data.is_object() && l.data.contains(key)) v.push_back(l.data[key]);
    return v;
}

TEST(GameAnalyticsTest, AGameToItsEndAndARestartLeaveTheirEventsInTheAnalyticsFile) {
    Driver driver;
    VektaFramework::PluginSimOptions o;
    o.readOptionsFile = false;
    auto sim = VektaFramework::PluginSimulator::Install(o);
    TrackHelper::Initialize();
    GameDataManager::Instance()->data->tutorialStep = 7;  // a returning player: no tutorial
    SceneManager::LoadScene(0);
    ASSERT_TRUE(driver.RunUntil([] { return SceneManager::GetActiveScene().name == "Game" && GameField::inst; }, 400));

    auto* player = GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
    player->thinkTime = 0;
    // Declining the revival lets the first defeat end the game, which the single game_over and the
    // false is_revival below depend on.
    player->reviveChoice = "cancel";
    // The wait tests this pointer before it reads restarts; if it is empty, the condition stays
    // false and the wait ends at its limit.
    Ptr<DemoPlayer> keep = player;
    bool sawLabel = false;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            // Labels come and go during play, so one sighting is remembered, and the world is not
            // searched again after it.
            if (!sawLabel && !World::FindObjectsOfType<BlockScoreCount>().empty()) sawLabel = true;
            return keep && keep->restarts >= 1;
        },
        150000));
    EXPECT_TRUE(sawLabel) << "scored groups float their points over the board";
    driver.Frames(5);
    const float gameTime = Time::time();
    // The pause has to come before the file is read, because going to the background is what adds
    // app_end.
    driver.Pause();
    const auto lines = ReadAnalytics(driver.dataDir());
    ASSERT_FALSE(lines.empty());

    const auto starts = Events(lines, "game_start");
    const auto overs = Events(lines, "game_over");
    ASSERT_EQ(overs.size(), 1u);
    ASSERT_EQ(starts.size(), 2u) << "the first game and the restart";
    EXPECT_LT(starts[0], overs[0]);
    EXPECT_LT(overs[0], starts[1]);
    EXPECT_EQ(lines[starts[0]].data, json::array({"game_start"}));

    // The tally's event: its properties in their order and with their types.
    const json& over = lines[overs[0]].data;
    ASSERT_EQ(over.size(), 2u);
    const json& p = over[1];
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they stand in the file, where plain nlohmann::json would sort
    // them, so this comparison does check the written order.
    for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"duration", "score", "combo", "max_crush", "grade", "use_refresh", "use_colour",
                                              "step", "is_revival"}));
    EXPECT_TRUE(p["score"].is_number_integer());
    EXPECT_GT(p["score"].get<int>(), 0);
    EXPECT_TRUE(p["grade"].is_string());
    // The length matters as much as the search below: find would also accept an empty string or a
    // run such as "cb".
    EXPECT_EQ(p["grade"].get<std::string>().size(), 1u);
    EXPECT_NE(std::string("dcbas").find(p["grade"].get<std::string>()), std::string::npos);
    EXPECT_GT(p["step"].get<int>(), 0);
    EXPECT_GE(p["combo"].get<int>(), 1);
    EXPECT_GE(p["max_crush"].get<int>(), 3);
    EXPECT_GE(p["duration"].get<int>(), 0);
    EXPECT_EQ(p["use_refresh"], 0);
    EXPECT_TRUE(p["is_revival"].is_boolean());
    EXPECT_EQ(p["is_revival"], false);

    // Games played, set once at the tally; the new best score reported as it was reached.
    EXPECT_EQ(Property(lines, "userSet", "total_games"), std::vector<json>{json(1)});
    const auto records = Property(lines, "userSet", "record");
    ASSERT_FALSE(records.empty());
    // Earlier values may be lower bests passed on the way; only the last must match the final
    // score.
    EXPECT_EQ(records.back(), p["score"]);

    // Going to the background ends the foreground period with its whole seconds of game time.
    const auto ends = Events(lines, "app_end");
    ASSERT_EQ(ends.size(), 1u);
    const int seconds = lines[ends[0]].data[1]["duration"].get<int>();
    // A second either way is allowed, as whole seconds are compared with a fractional clock: at
    // 83.6, durations from 82 to 84 pass.
    EXPECT_LE(seconds, static_cast<int>(gameTime) + 1);
    EXPECT_GE(seconds, static_cast<int>(gameTime) - 1);

    World::Reset();
    GameServices::Reset();
}

}  // namespace

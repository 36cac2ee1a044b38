// The simulator plays a lost game through the revival offer and the game-over tally.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/World.h"
#include "sim/BoardSim.h"

namespace {

// A board one cell short of full, no two neighbours alike: the single cell dropped into column 1
// settles in row 9, the new line then pushes the stack into the bottom row and the game is lost.
nlohmann::json LosingScenario() {
    const char* kSet[3] = {"Blue", "Purple", "Yellow"};
    nlohmann::json board = nlohmann::json::array();
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            if (!(c == 1 && r == 9)) board.push_back({r, c, kSet[(r + 2 * c) % 3]});
    nlohmann::json s;
    s["seed"] = 7;
    s["tutorialStep"] = 7;
    s["colorIndex"] = 0;
    s["board"] = board;
    s["offer"] = nlohmann::json::array({{{"slot", 0}, {"id", 1}, {"colors", {kSet[(9 + 2) % 3]}}}});
    s["actions"] = nlohmann::json::array({{{"drop", {{"slot", 0}, {"column", 1}}}}});
    return s;
}

nlohmann::json Play(const nlohmann::json& scenario) {
    BoardSim::Result r = BoardSim::RunScenario(scenario.dump());
    engine::World::Reset();
    EXPECT_EQ(r.status, 0) << r.json;
    return nlohmann::json::parse(r.json);
}

}  // namespace

TEST(SimLostGameTest, AVideoRevivalClearsTheBottomRowsAndTheGameGoesOn) {
    auto s = LosingScenario();
    const auto lost = Play(s);
    ASSERT_EQ(lost["popups"], nlohmann::json::array({"RevivalPopup"}));

    s["actions"].push_back({{"revive", "video"}});
    const auto out = Play(s);
    EXPECT_TRUE(out["popups"].empty());
    EXPECT_EQ(out["reviveTimes"], 1);
    EXPECT_EQ(out["isRevival"], true);
    EXPECT_EQ(out["isMoving"], false);
    EXPECT_EQ(out["offer"].size(), 3u);
    for (const auto& cell : out["board"]) EXPECT_LE(cell[0].get<int>(), 7) << cell.dump();
}

TEST(SimLostGameTest, DeclinedRevivalEndsTheGameAndRestartBeginsANewOne) {
    auto s = LosingScenario();
    s["actions"].push_back({{"revive", "cancel"}});
    const auto over = Play(s);
    EXPECT_EQ(over["popups"], nlohmann::json::array({"GameOverPopup"}));
    EXPECT_EQ(over["round"], 1);

    s["actions"].push_back({{"restart", true}});
    const auto fresh = Play(s);
    EXPECT_TRUE(fresh["popups"].empty());
    EXPECT_EQ(fresh["round"], 1);
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_EQ(fresh["totalStep"], 0);
    EXPECT_EQ(fresh["reviveTimes"], 2);
    EXPECT_EQ(fresh["offer"].size(), 3u);
    EXPECT_EQ(fresh["board"].size(), 18u);  // two start lines
}

TEST(SimLostGameTest, RevivalAndRestartNeedTheirPopup) {
    auto s = LosingScenario();
    s["actions"] = nlohmann::json::array({{{"restart", true}}});
    EXPECT_EQ(BoardSim::RunScenario(s.dump()).status, 2);
    engine::World::Reset();
    s["actions"] = nlohmann::json::array({{{"revive", "video"}}});
    EXPECT_EQ(BoardSim::RunScenario(s.dump()).status, 2);
    engine::World::Reset();
    s = LosingScenario();
    s["actions"].push_back({{"revive", "diamond"}});  // a new player holds no diamonds
    EXPECT_EQ(BoardSim::RunScenario(s.dump()).status, 2);
    engine::World::Reset();
}

// Finished games' bests wait in the player record with their runs until the game server has
// answered them: sent at the next login (also after a restart of the app), once at a time, kept
// through failed exchanges and refused tokens, dropped once the server ranked or refused them for
// good; a newer best takes an older one's place and the queue stays bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "ServerFixture.h"
#include "app_ui/RankLogic.h"
#include "app_ui/RunUploads.h"
#include "record/GameDataManager.h"
#include "services/time/TimeManager.h"
#include "support/TempFolder.h"

using namespace servertest;
using Gxtech::GxHttpRequest;

namespace {

constexpr const char* kWeek = "2026/12/21 00:00:00";

struct RunUploadTest : ServerFixture {
    // Saves that outlive a world (the app started again); a folder of this test's own, removed
    // after the world that writes into it is gone.
    TempFolder saves{"ts-run-queue"};
    GameData& Data() { return *GameDataManager::Instance()->data; }
    std::vector<Json> Uploads() const {
        std::vector<Json> out;
        for (const auto& r : RequestsOf("updatePlayerData")) out.push_back(Body(r));
        return out;
    }
    std::vector<std::string> QueuedRuns() {
        std::vector<std::string> out;
        for (const auto& p : Data().pendingRuns) out.push_back(p.run);
        return out;
    }
};

TEST_F(RunUploadTest, AGameThatEndedOfflineIsSentAtTheNextLoginAfterARestart) {
    const std::string dir = saves.str();
    NewWorld(dir);
    // No game-server client yet (offline): queued, nothing sent.
    const std::string week = RankLogic::WeekStart(VektaFramework::TimeManager::Now());
    RunUploads::Queue(Data(), Json{{"week", 300}, {"total", 300}}, "RUN-A", week);
    RunUploads::Flush(Data(), week);
    driver->Frames(3);
    EXPECT_TRUE(server->Requests().empty());
    GameDataManager::Instance()->Save();

    NewWorld(dir);  // the app starts again
    ASSERT_EQ(QueuedRuns(), std::vector<std::string>{"RUN-A"});
    GxHttpRequest::Init();
    ASSERT_TRUE(Settle());
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const Json& u = uploads[0];
    EXPECT_GT(u["playerid"].get<int>(), 0);  // sent as the logged-in player
    EXPECT_EQ(u["rankInfo"].get<std::string>(), R"({"week":300,"total":300})");
    EXPECT_EQ(u["run"].get<std::string>(), "RUN-A");
    // The members an upload always had are unchanged and first, the run after them.
    std::vector<std::string> keys;
    for (auto it = u.begin(); it != u.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys.back(), "run");
    EXPECT_EQ(keys[keys.size() - 2], "rankInfo");
    EXPECT_TRUE(QueuedRuns().empty());  // answered: done
}

TEST_F(RunUploadTest, OnlyARefusalForGoodDropsAnUpload) {
    UseHelper();
    User().playerId = 3;
    const std::vector<std::tuple<const char*, gameserver::ScriptedAnswer, bool>> cases = {
        {"ranked", {R"({"ec":0})"}, false},
        {"the replay does not reach the value", {R"({"ec":1,"status":"-21"})"}, false},
        {"a copy of another player's run", {R"({"ec":1,"status":"-24"})"}, false},
        {"a malformed request", {R"({"ec":1,"status":"-1"})"}, false},
        {"a server error", {R"({"ec":1,"status":"-4"})"}, true},
        {"an HTTP failure", {"{}", 503}, true},
    };
    for (const auto& [what, answer, kept] : cases) {
        Data().pendingRuns.clear();
        const size_t sentBefore = Uploads().size();
        server->Script("updatePlayerData", answer);
        server->Script("login", {R"({"ec":0,"playerid":3})", 200, 0, 0});
        RunUploads::Queue(Data(), Json{{"total", 50}}, "RUN-1", kWeek);
        RunUploads::Flush(Data(), kWeek);
        RunUploads::Flush(Data(), kWeek);  // on its way already: not sent twice
        ASSERT_TRUE(Settle()) << what;
        EXPECT_EQ(RunUploads::InFlight(), 0) << what;
        EXPECT_EQ(QueuedRuns().size(), kept ? 1u : 0u) << what;
        EXPECT_EQ(Uploads().size(), sentBefore + 1) << what;
        server->ClearScripts();
    }
}

TEST_F(RunUploadTest, ARefusedTokenLogsInAgainAndTheQueueGoesOutWithTheNewOne) {
    UseHelper();
    User().playerId = 3;
    User().token = "stale";
    server->Script("updatePlayerData", {R"({"ec":1,"status":"-401"})"});
    server->Script("updatePlayerData", {R"({"ec":0})"});
    server->Script("login", {R"({"ec":0,"playerid":3,"token":"renewed"})", 200, 0, 0});
    RunUploads::Queue(Data(), Json{{"total", 50}}, "RUN-T", kWeek);
    RunUploads::Flush(Data(), kWeek);
    ASSERT_TRUE(Settle());
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0]["token"], "stale");
    EXPECT_EQ(uploads[1]["token"], "renewed");
    EXPECT_EQ(uploads[1]["run"], "RUN-T");
    EXPECT_TRUE(QueuedRuns().empty());
}

TEST_F(RunUploadTest, ANewerBestTakesTheOlderOnesPlaceAndTheQueueStaysBounded) {
    const std::string nextWeek = "2026/12/28 00:00:00";
    RunUploads::Queue(Data(), Json{{"week", 100}, {"total", 100}}, "G1", kWeek);
    RunUploads::Queue(Data(), Json{{"week", 150}}, "G2", kWeek);  // the week's best moves on
    ASSERT_EQ(Data().pendingRuns.size(), 2u);
    EXPECT_EQ(Data().pendingRuns[0].rankInfo, R"({"total":100})");                  // its weekly value is old news
    RunUploads::Queue(Data(), Json{{"daily", 90}}, "G3", kWeek);                    // another ranking: kept
    RunUploads::Queue(Data(), Json{{"week", 80}, {"total", 400}}, "G4", nextWeek);  // a new week, a new best
    EXPECT_EQ(QueuedRuns(), (std::vector<std::string>{"G2", "G3", "G4"}));
    RunUploads::Queue(Data(), Json{{"week", 170}}, "G5", kWeek);
    EXPECT_EQ(QueuedRuns(), (std::vector<std::string>{"G3", "G4", "G5"}));

    // Sent in the next week: the last week's values are not sent at all.
    UseHelper();
    User().playerId = 3;
    server->Script("updatePlayerData", {R"({"ec":0})", 200, 0, 0});
    RunUploads::Flush(Data(), nextWeek);
    ASSERT_TRUE(Settle());
    std::vector<std::string> sent;
    for (const auto& u : Uploads()) sent.push_back(u["run"].get<std::string>() + " " + u["rankInfo"].get<std::string>());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{R"(G3 {"daily":90})", R"(G4 {"week":80,"total":400})"}));

    for (int i = 0; i < 40; ++i) RunUploads::Queue(Data(), Json{{"daily", i}}, "D" + std::to_string(i), nextWeek);
    ASSERT_EQ(Data().pendingRuns.size(), GameData::kMaxPendingRuns);
    EXPECT_EQ(Data().pendingRuns.front().run, "D24");  // the oldest went
    EXPECT_EQ(Data().pendingRuns.back().run, "D39");
}

}  // namespace

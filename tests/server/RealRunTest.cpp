// The runs the real game leaves: the demo player plays whole games on the game screen, through the
// pointer, at different frame rates and across a kill of the app; every finished game's run plays
// back on the rules model to the game's score in no less time than the screen took, and the game
// server, which ranks only what a replay reaches, ranks every best the client sends.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServerFixture.h"
#include "app_ui/AppScreens.h"
#include "board/GameField.h"
#include "board/rules/Tables.h"
#include "board/runs/RunReplay.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/DemoMode.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "record/GameDataManager.h"

using namespace servertest;

namespace {

struct Ended {
    int score = 0;
    std::string run;
};

struct RealRunTest : ServerFixture {
    std::vector<Ended> ended;
    void SetUp() override {
        requireRuns = true;
        ServerFixture::SetUp();
    }
    void TearDown() override {
        GameServices::Reset();
        ServerFixture::TearDown();
    }
    GameData& Data() { return *GameDataManager::Instance()->data; }
    // Logged in, the game scene loaded with the app screens, and the demo player at the board.
    void StartPlaying(float dt) {
        driver->SetDt(dt);
        GameLang::Set("English");
        Data().tutorialStep = 7;
        Gxtech::GxHttpRequest::Init();
        ASSERT_TRUE(RunUntil([] { return Gxtech::GxDataManager::Instance()->data->playerId > 0; }));
        engine::SceneManager::LoadScene(1);
        driver->Frames(2);
        ASSERT_TRUE(GameField::inst);
        // Every game's end as the app hears of it (once the scene has wired its screens), with
        // its run.
        auto upload = gameHooks.gameEnded;
        ASSERT_TRUE(upload);
        gameHooks.gameEnded = [this, upload](int score) {
            if (GameField::inst) ended.push_back({GameField::inst->Rules().counters().score, GameField::inst->RunText()});
            upload(score);
        };
        DemoMode::WatchPlugin();
        auto* player = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
        player->thinkTime = 0;
        player_ = player;
    }
    engine::Ptr<DemoPlayer> player_;
    bool PlayUntilGames(size_t games) {
        return driver->RunUntil([&] { return ended.size() >= games; }, 300000);
    }
    void ExpectEveryRunPlaysBack() {
        for (size_t i = 0; i < ended.size(); ++i) {
            std::string error;
            auto run = runs::RunRecord::Decode(ended[i].run, error);
            ASSERT_TRUE(run) << "game " << i << ": " << error;
            const runs::ReplayResult r = runs::Replay(*run, rules::Tables::Defaults());
            EXPECT_EQ(r.outcome, runs::ReplayResult::Outcome::Played) << "game " << i << ": " << r.error;
            EXPECT_EQ(r.score, ended[i].score) << "game " << i;
            EXPECT_EQ(r.tooFastAction, -1) << "game " << i << ": short by " << r.shortByMs << " ms";
        }
    }
    int Ranked(const char* rank) {
        const auto& u = User();
        return Json::parse(server->Handle(
            Json{{"action", "rankGet"}, {"playerid", u.playerId}, {"rankName", rank}, {"token", u.token}}.dump()))["mine"]
            .value("value", -1);
    }
};

TEST_F(RealRunTest, EveryGameOfTheDemoPlayerPlaysBackAndItsBestsAreRanked) {
    std::uint64_t seed = 40;
    for (float dt : {1.0f / 30.0f, 1.0f / 144.0f}) {
        NewWorld();
        // Another game each time: the same seed would play the same game, which the server ranks
        // once, for the player who sent it first.
        engine::Random::InitState(++seed);
        ended.clear();
        StartPlaying(dt);
        ASSERT_TRUE(PlayUntilGames(2)) << "frame " << dt << ": " << ended.size() << " games, " << player_->moves << " moves, "
                                       << player_->restarts << " restarts, lost " << GameField::inst->Rules().lost()
                                       << ", popups " << GameField::inst->openPopups.size();
        ASSERT_TRUE(Settle());
        ExpectEveryRunPlaysBack();
        int best = 0;
        for (const auto& e : ended) best = std::max(best, e.score);
        EXPECT_EQ(Ranked("total"), best) << "frame " << dt;
        EXPECT_EQ(Ranked("week"), best) << "frame " << dt;
        EXPECT_TRUE(Data().pendingRuns.empty()) << "frame " << dt;
    }
}

TEST_F(RealRunTest, AGameKilledMidwayGoesOnWithItsRun) {
    const std::string dir = ::testing::TempDir() + "ts-real-run-kill";
    std::filesystem::remove_all(dir);
    NewWorld(dir);
    StartPlaying(1.0f / 60.0f);
    ASSERT_TRUE(driver->RunUntil([] { return GameField::inst && GameField::inst->Rules().counters().totalStep >= 12; }, 100000));
    const int stepsBefore = GameField::inst->Rules().counters().totalStep;
    // Killed: the world ends without a pause or quit notification; the record on disk is what
    // the last frame wrote.
    NewWorld(dir);
    ended.clear();
    StartPlaying(1.0f / 60.0f);
    ASSERT_TRUE(GameField::inst->HasRun()) << "the resumed game goes on with its run";
    EXPECT_GE(GameField::inst->Rules().counters().totalStep, stepsBefore - 1);
    ASSERT_TRUE(PlayUntilGames(1));
    ASSERT_TRUE(Settle());
    ExpectEveryRunPlaysBack();
    EXPECT_GT(ended[0].run.size(), 0u);
    EXPECT_EQ(Ranked("total"), ended[0].score);
    std::filesystem::remove_all(dir);
}

}  // namespace

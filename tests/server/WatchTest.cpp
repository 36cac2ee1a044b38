// Watching the first place's game: the rank screen's watch button fetches its run from the
// server and the game screen plays it, action after action, to the score it was ranked with;
// pause stops it and 2x doubles its pace; closing it brings the player's own game back untouched.
#include <gtest/gtest.h>

#include <fstream>

#include "ServerFixture.h"
#include "app_ui/AppScreens.h"
#include "app_ui/RankUI.h"
#include "board/GameField.h"
#include "board/rules/Tables.h"
#include "board/runs/DemoRun.h"
#include "board/runs/RunReplay.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/WatchMode.h"
#include "record/GameDataManager.h"
#include "support/TapUi.h"

using namespace servertest;

namespace {

struct WatchTest : ServerFixture {
    void SetUp() override {
        requireRuns = true;
        ServerFixture::SetUp();
    }
    void TearDown() override {
        if (WatchMode::Active()) WatchMode::Stop();
        engine::Time::SetTimeScale(1);
        GameServices::Reset();
        ServerFixture::TearDown();
    }
    GameData& Data() { return *GameDataManager::Instance()->data; }
    engine::GameObject* BarButton(const char* name) {
        if (!WatchPlayer::inst) return nullptr;
        for (auto* r : engine::World::FindObjectsOfType<engine::RectTransform>())
            if (r->gameObject()->name() == name && r->parent() && r->parent()->gameObject()->name() == "watchBar")
                return r->gameObject();
        return nullptr;
    }
};

TEST_F(WatchTest, TheFirstPlacesGameIsWatchedToItsScoreAndThePlayersGameComesBack) {
    // Another player's ranked game: the week's first place.
    const Json other = Json::parse(server->Handle(R"({"action":"login","playerid":0})"));
    runs::DemoOptions o;
    o.maxSteps = 24;
    const runs::RunRecord run = runs::DemoRun(3, rules::Tables::Defaults(), o);
    const int score = runs::Replay(run, rules::Tables::Defaults()).score;
    ASSERT_GT(score, 0);
    const Json up = Json::parse(server->Handle(Json{
        {"action", "updatePlayerData"},
        {"playerid", other["playerid"]},
        {"rankInfo", Json{{"week", score}}.dump()},
        {"run", run.Encode()},
        {"token", other["token"]}}.dump()));
    ASSERT_EQ(up["ec"], 0) << up.dump();

    GameLang::Set("English");
    Data().tutorialStep = 7;
    Gxtech::GxHttpRequest::Init();
    ASSERT_TRUE(RunUntil([] { return Gxtech::GxDataManager::Instance()->data->playerId > 0; }));
    engine::SceneManager::LoadScene(1);
    AppScreens::Wire();
    driver->Seconds(1.5f);
    ASSERT_TRUE(GameField::inst);
    const std::string mine = Data().ToJsonText();

    TapUi(*driver, MainUI::inst->rankBtn.get());
    auto ranks = engine::World::FindObjectsOfType<RankUI>();
    ASSERT_FALSE(ranks.empty());
    RankUI* rank = ranks.front();
    ASSERT_TRUE(RunUntil([&] { return rank->logic.weekly.state == RankBoard::State::Ready; }));
    ASSERT_TRUE(rank->weeklyParts.watch->activeInHierarchy());
    TapUi(*driver, rank->weeklyParts.watch.get());
    ASSERT_TRUE(RunUntil([] { return WatchPlayer::inst && GameField::inst; }));
    EXPECT_TRUE(WatchMode::Active());
    EXPECT_FALSE(rank->gameObject()->activeInHierarchy());

    // Paused: nothing moves on. Twice the speed: the game's time runs twice as fast.
    driver->Frames(30);
    TapUi(*driver, BarButton("pause"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const size_t at = WatchPlayer::inst->next;
    driver->Frames(300);
    EXPECT_EQ(WatchPlayer::inst->next, at);
    TapUi(*driver, BarButton("pause"));
    TapUi(*driver, BarButton("speed"));
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    // Played to its end: the board's own score is the ranked value.
    ASSERT_TRUE(driver->RunUntil([] { return WatchPlayer::inst->ended; }, 100000));
    EXPECT_EQ(WatchPlayer::inst->next, run.actions.size());
    EXPECT_EQ(GameField::inst->Rules().counters().score, score);
    EXPECT_EQ(WatchPlayer::inst->titleText->text, "The end: " + std::to_string(score) + " points");
    // Nothing is left to pause or speed up: only close stays on the bar.
    for (const char* done : {"pause", "speed"}) {
        engine::GameObject* b = BarButton(done);
        EXPECT_TRUE(!b || !b->activeInHierarchy()) << done;
    }
    // The player's record was not touched; closing the watch brings the player's game back.
    EXPECT_EQ(Data().ToJsonText(), mine);
    TapUi(*driver, BarButton("close"));
    driver->Seconds(1.0f);
    EXPECT_FALSE(WatchMode::Active());
    EXPECT_FALSE(WatchPlayer::inst);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(GameField::inst);
    EXPECT_TRUE(GameField::inst->HasRun());
    EXPECT_EQ(GameField::inst->Rules().counters().score, Data().score);
}

}  // namespace

namespace {

TEST_F(WatchTest, AFileWithARunOrARunAnswerIsWatchedAtTheNextStart) {
    const std::string dir = ::testing::TempDir();
    runs::DemoOptions o;
    o.maxSteps = 6;
    const runs::RunRecord run = runs::DemoRun(9, rules::Tables::Defaults(), o);
    const std::string answer = dir + "ts-watch-answer.json", bare = dir + "ts-watch-bare.run", bad = dir + "ts-watch-bad.run";
    std::ofstream(answer) << Json{{"ec", 0}, {"run", run.Encode()}, {"nickname", "Bo"}, {"value", 1}}.dump();
    std::ofstream(bare) << run.Encode() << "\n";
    std::ofstream(bad) << "not a run";
    EXPECT_FALSE(WatchMode::WatchFile(bad));
    EXPECT_FALSE(WatchMode::WatchFile(dir + "ts-watch-missing.run"));
    for (const std::string& file : {answer, bare}) {
        NewWorld();
        ASSERT_TRUE(WatchMode::WatchFile(file)) << file;
        engine::SceneManager::LoadScene(1);
        driver->Frames(3);
        ASSERT_TRUE(WatchPlayer::inst) << file;
        EXPECT_EQ(WatchPlayer::inst->title, file == answer ? "Bo" : "ts-watch-bare.run");
        ASSERT_TRUE(driver->RunUntil([] { return WatchPlayer::inst->ended; }, 50000)) << file;
        EXPECT_EQ(GameField::inst->Rules().counters().score, runs::Replay(run, rules::Tables::Defaults()).score) << file;
        WatchMode::Stop();
        driver->Frames(2);
    }
}

}  // namespace

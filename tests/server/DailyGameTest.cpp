// A game of the day's board in the game, online: the daily button and its Play start the day's
// ranked attempt with the game in play put aside; the demo player plays it to its tally; the
// tally's restart brings the game put aside back as it was and shows the day's result with its
// share text; the server ranks the day's value from its run; the next game of the day is practice.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ServerFixture.h"
#include "app_ui/AppScreens.h"
#include "app_ui/DailyLogic.h"
#include "app_ui/DailyPopup.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "board/runs/DailyBoard.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/DemoMode.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "record/GameDataManager.h"
#include "support/TapUi.h"

using namespace servertest;

namespace {

struct DailyGameTest : ServerFixture {
    void SetUp() override {
        requireRuns = true;
        ServerFixture::SetUp();
    }
    void TearDown() override {
        GameServices::Reset();
        ServerFixture::TearDown();
    }
    GameData& Data() { return *GameDataManager::Instance()->data; }
    engine::Ptr<DemoPlayer> player;
    void Play(bool on) {
        if (on && !player) {
            DemoMode::WatchPlugin();
            player = engine::GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
            player->thinkTime = 0;
            player->reviveChoice = "cancel";
        } else if (!on && player) {
            engine::Object::Destroy(player->gameObject());
            player = nullptr;
            driver->Frames(2);
        }
    }
    DailyPopup* Popup() {
        auto all = engine::World::FindObjectsOfType<DailyPopup>();
        return all.empty() || !all.front()->gameObject()->activeInHierarchy() ? nullptr : all.front();
    }
    engine::GameObject* Button(DailyPopup* p, const std::string& name) {
        engine::Transform* t = p->transform()->Find("Panel/" + name);
        return t ? t->gameObject() : nullptr;
    }
    int Ranked(const char* rank) {
        const auto& u = User();
        return Json::parse(server->Handle(
            Json{{"action", "rankGet"}, {"playerid", u.playerId}, {"rankName", rank}, {"token", u.token}}.dump()))["mine"]
            .value("value", -1);
    }
};

TEST_F(DailyGameTest, TheDaysRankedGamePutsTheGameInPlayAsideAndBringsItBack) {
    engine::Random::InitState(77);
    GameLang::Set("English");
    Data().tutorialStep = 7;
    Gxtech::GxHttpRequest::Init();
    ASSERT_TRUE(RunUntil([] { return Gxtech::GxDataManager::Instance()->data->playerId > 0; }));
    engine::SceneManager::LoadScene(1);
    AppScreens::Wire();
    driver->Seconds(1.5f);
    ASSERT_TRUE(GameField::inst && GameLifecycle::inst);
    // The game in play: a few drops.
    Play(true);
    ASSERT_TRUE(
        driver->RunUntil([] { return GameField::inst->Rules().counters().totalStep >= 6 && !GameField::inst->isMoving; }));
    Play(false);
    ASSERT_TRUE(driver->RunUntil([] { return !GameField::inst->isMoving; }));
    const std::vector<MapBlockInfo> boardBefore = Data().mapBlockList;
    const int scoreBefore = Data().score;
    const int stepsBefore = Data().totalStep;

    // The daily button, then Play: the ranked attempt of today's board.
    TapUi(*driver, MainUI::inst->dailyBtn.get());
    DailyPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(RunUntil([&] { return popup->logic.state == DailyLogic::State::Ready; }));
    driver->Frames(2);
    ASSERT_TRUE(popup->logic.choice.online);
    ASSERT_TRUE(popup->logic.choice.ranked());
    const runs::DailyBoard board = popup->logic.choice.board;
    TapUi(*driver, Button(popup, "Play"));
    ASSERT_TRUE(RunUntil([&] { return GameLifecycle::inst->InDailyGame(); }));
    EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
    const runs::RunRecord& run = GameField::inst->Run();
    EXPECT_TRUE(run.IsDaily());
    EXPECT_FALSE(run.flags & runs::RunRecord::kUnranked);
    EXPECT_EQ(run.seed, board.seed);
    EXPECT_EQ(GameField::inst->Rules().colourSet(), board.colorSet);
    EXPECT_EQ(Data().gameAside.size(), 1u);

    // Played to its tally; its restart brings the game put aside back and shows the day's result.
    int dailyScore = -1;
    // The final board as the result card must show it: one column of symbols, top row first.
    std::array<std::string, 9> finalColumns;
    auto ended = gameHooks.gameEnded;
    gameHooks.gameEnded = [&, ended](int score) {
        dailyScore = GameField::inst->Rules().counters().score;
        for (int col = 1; col <= 9; ++col) {
            std::string column;
            for (int row = 1; row <= 10; ++row) {
                ColorType c = ColorType::None;
                GameField::inst->Rules().grid().ForEach([&](BoardPos p, const rules::Cell& cell) {
                    if (p.row == row && p.column == col) c = cell.color;
                });
                if (row > 1) column += '\n';
                column += DailyLogic::Symbol(c);
            }
            finalColumns[static_cast<size_t>(col - 1)] = column;
        }
        ended(score);
    };
    Play(true);
    ASSERT_TRUE(driver->RunUntil([] { return !GameLifecycle::inst->InDailyGame(); }, 200000));
    Play(false);
    ASSERT_GT(dailyScore, 0);
    EXPECT_EQ(Data().mapBlockList, boardBefore);
    EXPECT_EQ(Data().score, scoreBefore);
    EXPECT_EQ(GameField::inst->Rules().counters().totalStep, stepsBefore);
    EXPECT_TRUE(GameField::inst->HasRun());  // the game put aside goes on with its own run
    EXPECT_FALSE(GameField::inst->Run().IsDaily());
    EXPECT_EQ(Data().dailyPlayedDay, board.day);
    EXPECT_EQ(Data().dailyScore, dailyScore);
    EXPECT_NE(Data().dailyShare.find(runs::SeedCode(board.seed, board.colorSet)), std::string::npos);
    popup = Popup();
    ASSERT_NE(popup, nullptr) << "the day's result is shown";
    ASSERT_TRUE(RunUntil([&] { return popup->logic.state == DailyLogic::State::Ready; }));
    driver->Frames(2);
    EXPECT_TRUE(popup->logic.choice.played);
    EXPECT_EQ(popup->playText->text, GameLang::Translate("dailyPractice"));
    EXPECT_TRUE(popup->shareButton->activeInHierarchy());
    // Its card shows the board the game ended on, its score and the code a friend plays it with.
    // Its rows line up: every column is drawn as tall as the first (ten lines, whatever symbols).
    for (size_t i = 0; i < finalColumns.size(); ++i) {
        EXPECT_EQ(popup->boardColumns[i]->text, finalColumns[i]) << "column " << i + 1;
        EXPECT_FLOAT_EQ(popup->boardColumns[i]->preferredHeight(), popup->boardColumns[0]->preferredHeight())
            << "column " << i + 1;
    }
    EXPECT_NE(popup->scoreLine->text.find(std::to_string(dailyScore)), std::string::npos) << popup->scoreLine->text;
    EXPECT_NE(popup->codeLine->text.find(runs::SeedCode(board.seed, board.colorSet)), std::string::npos);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Ranked("daily"), dailyScore);
    EXPECT_TRUE(Data().pendingRuns.empty());
    // The next game of the day is practice: unranked, nothing sent to the day's ranking.
    ASSERT_TRUE(driver->RunUntil([] { return !GameField::inst->isMoving; }));
    TapUi(*driver, Button(popup, "Play"));
    ASSERT_TRUE(RunUntil([&] { return GameLifecycle::inst->InDailyGame(); }));
    EXPECT_TRUE(GameField::inst->Run().flags & runs::RunRecord::kUnranked);
}

}  // namespace

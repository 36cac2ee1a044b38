// The day's board apart from its screen: the board of the local day without a server, the
// server's board when it names one, the one ranked attempt a day, and the text a player shares.
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "app_ui/AppHooks.h"
#include "app_ui/AppScreens.h"
#include "app_ui/AppTips.h"
#include "app_ui/DailyLogic.h"
#include "app_ui/DailyPopup.h"
#include "board/GameField.h"
#include "engine/Clipboard.h"
#include "engine/DateTime.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "record/GameDataManager.h"
#include "services/time/TimeManager.h"
#include "support/TapUi.h"

using namespace servertest;

namespace {

struct DailyTest : ServerFixture {
    GameData& Data() { return *GameDataManager::Instance()->data; }
    std::vector<DailyStart> started;
    void TearDown() override {
        appHooks.startDailyGame = nullptr;
        GameServices::Reset();
        engine::Clipboard::Clear();
        AppTips::Clear();
        ServerFixture::TearDown();
    }
    // The game scene, and the day's board opened with the main screen's daily button.
    DailyPopup* OpenFromTheButton() {
        GameLang::Set("English");
        Data().tutorialStep = 7;
        engine::SceneManager::LoadScene(1);
        AppScreens::Wire();
        driver->Seconds(1.5f);
        // The starts the popup asks for, instead of games (the scene's wiring is done by now).
        appHooks.startDailyGame = [this](const DailyStart& s) {
            started.push_back(s);
            return true;
        };
        EXPECT_TRUE(MainUI::inst && MainUI::inst->dailyBtn);
        if (!MainUI::inst || !MainUI::inst->dailyBtn) return nullptr;
        TapUi(*driver, MainUI::inst->dailyBtn.get());
        auto all = engine::World::FindObjectsOfType<DailyPopup>();
        return all.empty() ? nullptr : all.front();
    }
    engine::GameObject* Button(DailyPopup* p, const std::string& name) {
        engine::Transform* t = p->transform()->Find("Panel/" + name);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(DailyTest, WithoutAServerTheBoardOfTheLocalDayIsPlayedUnranked) {
    const engine::DateTime now(2026, 3, 14, 23, 59, 0);
    const int day = *runs::DayNumber(2026, 3, 14);
    DailyChoice c = DailyLogic::Offline(Data(), now);
    EXPECT_EQ(c.board, runs::DailyBoardOf(day));
    EXPECT_FALSE(c.online);
    EXPECT_FALSE(c.ranked());
    // The same day's board on every device; the next day another.
    EXPECT_EQ(DailyLogic::Offline(Data(), engine::DateTime(2026, 3, 14, 0, 0, 1)).board, c.board);
    EXPECT_NE(DailyLogic::Offline(Data(), engine::DateTime(2026, 3, 15, 0, 0, 1)).board.seed, c.board.seed);
    Data().dailyPlayedDay = day;
    Data().dailyScore = 420;
    c = DailyLogic::Offline(Data(), now);
    EXPECT_TRUE(c.played);
    EXPECT_EQ(c.score, 420);
}

TEST_F(DailyTest, OfflineTheDailyButtonPlaysTodaysBoardUnrankedAndPastesAFriendsCode) {
    DailyPopup* popup = OpenFromTheButton();
    ASSERT_NE(popup, nullptr);
    const DailyChoice today = DailyLogic::Offline(Data(), VektaFramework::TimeManager::Now());
    EXPECT_EQ(popup->logic.choice.board, today.board);
    EXPECT_EQ(popup->badge->text, GameLang::Translate("dailyUnranked"));
    EXPECT_EQ(popup->playText->text, GameLang::Translate("dailyPractice"));
    TapUi(*driver, Button(popup, "Play"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].board, today.board);
    EXPECT_FALSE(started[0].ranked);
    EXPECT_FALSE(started[0].friendsBoard);
    EXPECT_FALSE(popup->gameObject()->activeSelf());  // the game takes over

    // A friend's share text in the clipboard: the board of its code, unranked.
    popup = OpenFromTheButton();
    ASSERT_NE(popup, nullptr);
    engine::Clipboard::SetText("look at this\n" + runs::SeedCode(0x1234567ull, 2) + "\n");
    TapUi(*driver, Button(popup, "Paste"));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_TRUE(started[1].friendsBoard);
    EXPECT_FALSE(started[1].ranked);
    EXPECT_EQ(started[1].board.seed, 0x1234567ull);
    EXPECT_EQ(started[1].board.colorSet, 2);
    // Nothing that holds a code: a tip, and no game.
    popup = OpenFromTheButton();
    ASSERT_NE(popup, nullptr);
    engine::Clipboard::SetText("just words");
    TapUi(*driver, Button(popup, "Paste"));
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(AppTips::History().back(), "dailyNoCode");
    EXPECT_TRUE(popup->gameObject()->activeSelf());
}

TEST_F(DailyTest, TheServersAnswerNamesTheBoardAndWhetherTheRankedAttemptIsUsed) {
    const int day = 20526;
    struct Case {
        const char* answer;
        bool valid;
        bool played;
    };
    const Case cases[] = {
        {R"({"ec":0,"day":20526,"seed":"123456789","played":false})", true, false},
        {R"({"ec":0,"day":20526,"seed":"123456789","played":true,"score":77})", true, true},
        {R"({"ec":0,"day":20526,"seed":123456789})", false, false},  // the seed is text
        {R"({"ec":0,"day":"20526","seed":"1"})", false, false},
        {R"({"ec":0,"day":-3,"seed":"1"})", false, false},
        {R"({"ec":0,"day":20526,"seed":"12x"})", false, false},
        {R"({"ec":0,"day":20526,"seed":"99999999999999999999999"})", false, false},
        {R"({"ec":0})", false, false},
    };
    for (const auto& c : cases) {
        DailyChoice out;
        const bool ok = DailyLogic::FromAnswer(Json::parse(c.answer), Data(), out);
        EXPECT_EQ(ok, c.valid) << c.answer;
        if (!ok) continue;
        EXPECT_TRUE(out.online) << c.answer;
        EXPECT_EQ(out.board, runs::DailyBoardFromSeed(day, 123456789)) << c.answer;
        EXPECT_EQ(out.played, c.played) << c.answer;
        EXPECT_EQ(out.ranked(), !c.played) << c.answer;
    }
    // A ranked game the player already finished today is not offered again, whatever the server
    // has heard of it yet.
    Data().dailyPlayedDay = day;
    Data().dailyScore = 300;
    DailyChoice out;
    ASSERT_TRUE(DailyLogic::FromAnswer(Json::parse(cases[0].answer), Data(), out));
    EXPECT_TRUE(out.played);
    EXPECT_EQ(out.score, 300);
}

TEST_F(DailyTest, TheShareTextShowsTheBoardInSymbolsAndCarriesItsCode) {
    DailyLogic::Grid g{};
    for (auto& row : g) row.fill(ColorType::None);
    g[0] = {ColorType::Blue,   ColorType::Green, ColorType::Purple, ColorType::Red, ColorType::Yellow,
            ColorType::Colour, ColorType::None,  ColorType::Blue,   ColorType::Blue};
    g[1][4] = ColorType::Red;
    const runs::DailyBoard day = runs::DailyBoardOf(20526);
    for (const char* language : {"English", "Chinese"}) {
        ASSERT_TRUE(GameLang::Set(language));
        const std::string text = DailyLogic::ShareText(g, 1234, day, false);
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        lines.push_back(text.substr(from));
        ASSERT_EQ(lines.size(), 13u) << text;  // title, score, ten rows, the code
        EXPECT_NE(lines[0].find("20526"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("2026-03-14"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("1234"), std::string::npos) << lines[1];
        EXPECT_EQ(lines[2], "●▲◆♥★✦□●●");
        EXPECT_EQ(lines[3], "□□□□♥□□□□");
        EXPECT_EQ(lines[11], "□□□□□□□□□");
        // No colour names: only symbols stand for the cells.
        for (const char* colour : {"Blue", "Red", "蓝", "红"}) EXPECT_EQ(text.find(colour), std::string::npos) << colour;
        // A friend who pastes it plays the same board.
        auto code = runs::FindSeedCode(text);
        ASSERT_TRUE(code) << text;
        EXPECT_EQ(code->seed, day.seed);
        EXPECT_EQ(code->colorSet, day.colorSet);
    }
    ASSERT_TRUE(GameLang::Set("English"));
    const std::string friends = DailyLogic::ShareText(g, 5, day, true);
    EXPECT_EQ(friends.find("20526"), std::string::npos);  // a friend's board has no day of its own
    EXPECT_NE(friends.find(runs::SeedCode(day.seed, day.colorSet)), std::string::npos);
}

}  // namespace

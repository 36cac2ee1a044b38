// The day's board apart from its screen: the board of the local day without a server, the
// server's board when it names one, the one ranked attempt a day, and the text a player shares.
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "app_ui/DailyLogic.h"
#include "engine/DateTime.h"
#include "game_ui/Lang.h"
#include "record/GameDataManager.h"

using namespace servertest;

namespace {

struct DailyTest : ServerFixture {
    GameData& Data() { return *GameDataManager::Instance()->data; }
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

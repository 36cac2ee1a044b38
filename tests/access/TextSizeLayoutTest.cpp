// Every screen at every text size (100, 125, 150 %) in English and Chinese: the main screen, the
// tutorial's hint and every popup any layer opens by name. No text is cut off by the screen's
// edge, none lies over another, spills out of its button or covers another control or an icon.
//
// With TS_LAYOUT_SHOTS=<folder> in the environment the test also writes a picture of each screen
// there (to look at them).
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "access/AccessFixture.h"
#include "app_ui/DailyLogic.h"
#include "app_ui/RewardPopup.h"
#include "board/runs/DailyBoard.h"
#include "engine/render/Display.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupRegistry.h"
#include "game_ui/Lang.h"
#include "game_ui/TextSize.h"
#include "game_ui/Tips.h"
#include "support/TextLayout.h"

namespace {

struct Look {
    const char* language;
    int percent;
};

class TextSizeLayoutTest : public AccessFixture, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        GameLang::Set(GetParam().language);
        data().textSize = GetParam().percent;
        if (const char* dir = std::getenv("TS_LAYOUT_SHOTS"); dir && *dir) {
            shots_ = dir;
            std::filesystem::create_directories(shots_);
            engine::DisplayOptions o;
            o.headless = true;
            o.picture = true;
            o.width = 540;
            o.height = 960;
            engine::Display::Open(o);
        }
    }
    void TearDown() override {
        if (!shots_.empty()) engine::Display::Close();
        AccessFixture::TearDown();
    }
    // The faults of what is on screen now, each with the screen's name.
    void Look(const std::string& screen) {
        for (const std::string& p : layout::Problems()) problems_.push_back(screen + ": " + p);
        if (!shots_.empty())
            engine::Display::SaveScreenshot(shots_ + "/" + screen + "_" + GetParam().language + "_" +
                                            std::to_string(GetParam().percent) + ".png");
    }
    std::string shots_;
    std::vector<std::string> problems_;
};

TEST_P(TextSizeLayoutTest, NoTextIsCutOffOrOverlapsOnAnyScreen) {
    // A seasoned player's counters: six digits of best score, five of diamonds.
    data().bestScore = 123456;
    data().diamond = 12345;
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(engine::Text::textScale(), static_cast<float>(GetParam().percent) / 100.0f);
    d.Seconds(1);
    Look("main");
    std::vector<std::string> names = VektaFramework::PopupRegistry::Names();
    ASSERT_GE(names.size(), 10u);
    // The daily popup's result card, with a full board of every symbol.
    DailyLogic::Grid board{};
    const ColorType colours[] = {ColorType::Blue,   ColorType::Green,  ColorType::Purple, ColorType::Red,
                                 ColorType::Yellow, ColorType::Colour, ColorType::None};
    for (size_t r = 0; r < board.size(); ++r)
        for (size_t c = 0; c < board[r].size(); ++c) board[r][c] = colours[(r + c) % std::size(colours)];
    data().dailyShare = DailyLogic::ShareText(board, 123456, runs::DailyBoardOf(20526), false);
    for (const std::string& name : names) {
        if (name == "ClickEffect") continue;
        if (!VektaFramework::PopupRegistry::Open(name)) continue;
        // Something to show: goods granted, a tip of two lines.
        if (name == "RewardPopup")
            if (auto* r = VektaFramework::PopupManager::Instance()->Show<RewardPopup>())
                r->ShowReward(std::vector<RewardItem>{{"removeAD", ""}, {"diamond", "x60"}, {"refresh", "x5"}});
        if (name == "Tips") Tips::ShowText(GameLang::Translate("dailyTimesLimitTips") + " " + GameLang::Translate("cdLimitTips"));
        // Open animations and tallies run their course (a tip is looked at while it shows).
        d.Seconds(name == "Tips" ? 1.0f : 5.0f);
        Look(name);
        VektaFramework::PopupManager::Instance()->HideAllDialog();
        d.Frames(2);
    }
    std::string all;
    for (const std::string& p : problems_) all += "\n  " + p;
    EXPECT_TRUE(problems_.empty()) << problems_.size() << " layout faults:" << all;
}

// The tutorial's hint bubble over the board.
TEST_P(TextSizeLayoutTest, TheTutorialsHintFits) {
    data().tutorialStep = 1;
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    VektaFramework::PopupManager::Instance()->HideAllDialog();  // the guide that opens first
    d.Seconds(2);
    Look("tutorial");
    std::string all;
    for (const std::string& p : problems_) all += "\n  " + p;
    EXPECT_TRUE(problems_.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(EverySize, TextSizeLayoutTest,
                         ::testing::Values(Look{"English", 100}, Look{"English", 125}, Look{"English", 150}, Look{"Chinese", 100},
                                           Look{"Chinese", 125}, Look{"Chinese", 150}),
                         [](const ::testing::TestParamInfo<Look>& i) {
                             return std::string(i.param.language) + std::to_string(i.param.percent);
                         });

}  // namespace

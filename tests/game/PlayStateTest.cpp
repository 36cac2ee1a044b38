// The main screen's props and the piece input against the moving board, an advert over the game,
// and what a killed game finds again (a refresh, a rainbow piece, a restarted game), all through
// the real game scene and the real pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "board/Catalogue.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/DateTime.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/RevivalPopup.h"
#include "platform/AdMask.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"
#include "services/time/TimeManager.h"
#include "support/GameStart.h"
#include "support/TapUi.h"

using namespace engine;
using C = ColorType;

namespace {

// Every cell and every offered piece as the player sees them.
struct Seen {
    std::vector<std::tuple<int, int, int, int>> cells;                 // row, col, colour, second
    std::vector<std::tuple<int, int, bool, std::vector<int>>> pieces;  // slot, id, rainbow, colours
    bool operator==(const Seen&) const = default;
};

Seen Look(GameField* f) {
    Seen s;
    f->mapBlockList.ForEach(
        [&](BoardPos k, Block* const& b) { s.cells.emplace_back(k.row, k.column, ToInt(b->blockColor), ToInt(b->secondColor)); });
    std::sort(s.cells.begin(), s.cells.end());
    for (BlockGroup* g : f->_cubeGroups) {
        std::vector<int> cols;
        for (Block* b : g->cubes) cols.push_back(ToInt(b->blockColor));
        s.pieces.emplace_back(g->index, g->ShapeId(), g->isColour, cols);
    }
    std::sort(s.pieces.begin(), s.pieces.end());
    return s;
}

// The game as the rules hold it (what the record is written from), ahead of the screen while an
// action is still being shown.
Seen Held(GameField* f) {
    Seen s;
    f->Rules().grid().ForEach(
        [&](BoardPos k, const rules::Cell& c) { s.cells.emplace_back(k.row, k.column, ToInt(c.color), ToInt(c.second)); });
    std::sort(s.cells.begin(), s.cells.end());
    for (const rules::Piece& p : f->Rules().offer()) {
        std::vector<int> cols;
        for (ColorType c : p.colours) cols.push_back(ToInt(c));
        s.pieces.emplace_back(p.slot, p.id, p.rainbow, cols);
    }
    std::sort(s.pieces.begin(), s.pieces.end());
    return s;
}

int RainbowCap() { return MainProject::ColorBlockData::Instance()->colourProgressScore; }

}  // namespace

class PlayStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        language_ = GameLang::Current();
        clock_ = VektaFramework::TimeManager::Now();
    }
    void TearDown() override {
        AdMaskOff();
        World::Reset();
        GameServices::Reset();
        GameLang::Set(language_);
        VektaFramework::TimeManager::SetNow(clock_);
    }
    static void AdMaskOff() {
        if (VektaFramework::AdMask::isMasking) VektaFramework::AdMask::Instance()->Hide();
    }
    GameData* Data() { return GameDataManager::Instance()->data.get(); }
    // A saved game: row 1 full (no two neighbours alike), three one-cell Red pieces, colour set
    // Blue, Red, Yellow, two refreshes held.
    void SaveGame(int rainbowProgress = 0) {
        GameData* d = Data();
        d->tutorialStep = 7;
        d->round = 1;
        d->colorIndex = 1;
        d->refreshTimes = 2;
        d->nowRefreshTimes = 0;
        d->lastColorProgress = rainbowProgress;
        d->totalStep = 0;
        d->score = 0;
        const C row[] = {C::Blue, C::Yellow};
        d->mapBlockList.clear();
        for (int c = 1; c <= 9; ++c) d->mapBlockList.push_back({1, c, row[c % 2], C::None});
        d->blockGroupList = {{0, 1, {C::Red}}, {1, 1, {C::Red}}, {2, 1, {C::Red}}};
    }
    GameField* Start() { return StartGameScene(driver); }
    void Settle(GameField* f) { ASSERT_TRUE(SettleBoard(driver, f)); }
    // Forgets the world as a killed process would (no quit, no pause) and loads the stored record.
    void Kill() {
        AdMaskOff();
        World::Reset();
        GameServices::Reset();
    }
    BlockGroup* InSlot(GameField* f, int slot) {
        for (BlockGroup* g : f->_cubeGroups)
            if (Exists(g) && g->index == slot) return g;
        return nullptr;
    }
    // Press on the piece, drag it over `column`, release there; the board is not waited for.
    void Drop(GameField* f, BlockGroup* g, int column) {
        ASSERT_NE(g, nullptr);
        const Vector3 at = DemoPlayer::DropPoint(f, g->Width(), column);
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        driver.MoveWorld(at);
        driver.Frame();
        driver.ReleaseWorld(at);
        driver.Frame();
    }
    // Taps the main screen's button of that name.
    void TapMain(const std::string& name) {
        Transform* t = MainUI::inst->transform()->Find(name);
        ASSERT_NE(t, nullptr) << name;
        TapUi(driver, t->gameObject());
    }

    Driver driver;
    std::string language_;
    DateTime clock_;
};

TEST_F(PlayStateTest, PropButtonsWaitWhileTheLastPieceOfAnOfferIsStepping) {
    for (const std::string button : {"refreshBtn", "colorBlockBtn"}) {
        SCOPED_TRACE(button);
        SaveGame(RainbowCap());
        GameField* f = Start();
        ASSERT_NE(f, nullptr);
        Drop(f, InSlot(f, 0), 2);
        Settle(f);
        Drop(f, InSlot(f, 1), 4);
        Settle(f);
        Drop(f, InSlot(f, 2), 6);
        ASSERT_TRUE(f->isMoving);
        ASSERT_TRUE(f->_cubeGroups.empty());
        TapMain(button);
        Settle(f);
        // The step ended as if nothing was pressed: the new line pushed row 1 down, a fresh
        // offer came, and neither prop was spent.
        EXPECT_EQ(f->mapBlockList.Count(), 9 + 3 + 9);
        for (int c = 1; c <= 9; ++c) EXPECT_NE(f->CellAt({1, c}), nullptr) << c;
        EXPECT_EQ(f->_cubeGroups.size(), 3u);
        EXPECT_EQ(Data()->refreshTimes, 2);
        EXPECT_EQ(Data()->nowRefreshTimes, 0);
        EXPECT_EQ(f->useRefreshTimes, 0);
        EXPECT_EQ(f->useColourTimes, 0);
        EXPECT_EQ(MainUI::inst->ColourProgress(), RainbowCap());
        for (BlockGroup* g : f->_cubeGroups) EXPECT_FALSE(g->isColour);
        Kill();
    }
}

TEST_F(PlayStateTest, PropButtonsWaitWhileAPieceIsStepping) {
    SaveGame(RainbowCap());
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    Drop(f, InSlot(f, 0), 2);
    ASSERT_TRUE(f->isMoving);
    const Seen during = Look(f);
    TapMain("colorBlockBtn");
    TapMain("refreshBtn");
    Settle(f);
    EXPECT_EQ(Look(f).pieces, during.pieces);
    EXPECT_EQ(MainUI::inst->ColourProgress(), RainbowCap());
    EXPECT_EQ(Data()->refreshTimes, 2);
    // Once the board is idle both act.
    TapMain("colorBlockBtn");
    EXPECT_EQ(MainUI::inst->ColourProgress(), 0);
    EXPECT_EQ(f->useColourTimes, 1);
    EXPECT_EQ(std::count_if(f->_cubeGroups.begin(), f->_cubeGroups.end(), [](BlockGroup* g) { return g->isColour; }), 1);
    TapMain("refreshBtn");
    EXPECT_EQ(Data()->refreshTimes, 1);
}

TEST_F(PlayStateTest, AKilledGameFindsItsRefreshedOfferAndItsRainbowPiece) {
    for (const std::string button : {"refreshBtn", "colorBlockBtn"}) {
        SCOPED_TRACE(button);
        SaveGame(RainbowCap());
        GameField* f = Start();
        ASSERT_NE(f, nullptr);
        const Seen before = Look(f);
        TapMain(button);
        driver.Frame();  // the record reaches storage at the end of a frame
        const Seen after = Look(f);
        ASSERT_NE(after.pieces, before.pieces);
        const int refreshes = Data()->refreshTimes;
        const int progress = MainUI::inst->ColourProgress();
        Kill();

        GameField* again = Start();
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(GameLifecycle::inst->resumed());
        EXPECT_EQ(Look(again), after);
        EXPECT_EQ(Data()->refreshTimes, refreshes);
        EXPECT_EQ(MainUI::inst->ColourProgress(), progress);
        Kill();
    }
}

TEST_F(PlayStateTest, AnAdvertOverTheGameSendsAHeldPieceHome) {
    // The advert comes: while the piece is dragged, or after the last drag frame just before the
    // release.
    for (const bool duringDrag : {true, false}) {
        SCOPED_TRACE(duringDrag ? "during the drag" : "at the release");
        SaveGame();
        GameField* f = Start();
        ASSERT_NE(f, nullptr);
        BlockGroup* g = InSlot(f, 0);
        ASSERT_NE(g, nullptr);
        const Vector3 at = DemoPlayer::DropPoint(f, 1, 2);
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        if (duringDrag) VektaFramework::AdMask::Instance()->ShowEmpty();
        driver.MoveWorld(at);
        driver.Frame();
        if (!duringDrag) VektaFramework::AdMask::Instance()->ShowEmpty();
        driver.ReleaseWorld(at);
        driver.Frame();
        driver.Seconds(0.5f);
        EXPECT_EQ(f->totalStep, 0);
        EXPECT_EQ(f->mapBlockList.Count(), 9);
        ASSERT_TRUE(Exists(g));
        EXPECT_EQ(g->transform()->localPosition(), Vector3(0, 0, 0));  // back in its slot
        // While the advert is up the piece cannot be picked up again.
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        EXPECT_FALSE(g->isClick);
        driver.ReleaseWorld(g->transform()->position());
        driver.Frame();
        AdMaskOff();
        // Gone again: the piece goes in.
        Drop(f, g, 2);
        Settle(f);
        EXPECT_EQ(f->totalStep, 1);
        Kill();
    }
}

TEST_F(PlayStateTest, ARestartedGameIsStoredAtOnce) {
    // Killed in the frame after the restart (its first start line is in) and after both lines:
    // the new game comes back whole, as the rules made it (both its start lines), also when the
    // second line had not yet slid in on screen.
    for (const float wait : {0.0f, 2.0f}) {
        SCOPED_TRACE(wait);
        SaveGame();
        GameField* f = Start();
        ASSERT_NE(f, nullptr);
        Drop(f, InSlot(f, 0), 2);
        Settle(f);
        GameLifecycle::inst->Restart();
        driver.Frame();
        if (wait > 0) {
            driver.Seconds(wait);
            Settle(f);
        }
        const Seen fresh = Held(f);
        ASSERT_FALSE(Look(f).cells.empty());
        ASSERT_EQ(fresh.pieces.size(), 3u);
        if (wait > 0) {
            EXPECT_EQ(Look(f), fresh) << "the screen has caught up";
        }
        const int colours = Data()->colorIndex;
        Kill();

        GameField* again = Start();
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(GameLifecycle::inst->resumed());
        EXPECT_EQ(Look(again), fresh);
        EXPECT_EQ(Data()->colorIndex, colours);
        EXPECT_EQ(again->totalStep, 0);
        Kill();
    }
}

TEST_F(PlayStateTest, RevivalVideosPerDayFollowTheGameClockNotTheDevice) {
    // The device says 15 June all along (the driver's clock); the game's clock decides the day.
    struct Case {
        DateTime gameNow;
        bool newDay;
    };
    const Case cases[] = {{DateTime(2026, 6, 16, 9, 0, 0), true}, {DateTime(2026, 6, 15, 23, 0, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newDay ? "next day" : "same day");
        GameLang::Set("English");
        SaveGame();
        const int limit = GameSetting::Instance()->dayVideoTimes;
        Data()->todayVideoTimes = limit;
        Data()->SetLastPlayTime(DateTime(2026, 6, 15));
        GameField* f = Start();
        ASSERT_NE(f, nullptr);
        VektaFramework::TimeManager::SetNow(c.gameNow);
        auto* popup = VektaFramework::PopupManager::Instance()->Show<RevivalPopup>();
        ASSERT_NE(popup, nullptr);
        driver.Frame();
        EXPECT_EQ(popup->btnRestart->activeSelf(), c.newDay);
        EXPECT_EQ(Data()->todayVideoTimes, c.newDay ? 0 : limit);
        Kill();
    }
}

// A game killed after any step and resumed plays on exactly as if it had never stopped: the
// record keeps the rules' random source and the board's order with the board. An older record
// without them resumes too, with a fresh random source.
TEST_F(PlayStateTest, AResumedGamePlaysOnAsIfItHadNeverStopped) {
    // The same choices in both runs: the demo player's, its ties broken by a source of our own.
    rules::Random ties;
    auto play = [this, &ties](GameField* f, int moves, std::vector<std::string>& seen) {
        for (int i = 0; i < moves && !f->isLost; ++i) {
            DemoPlayer::Move m;
            if (!DemoPlayer::ChooseMove(f, m, {}, &ties)) break;
            Drop(f, m.group, m.column);
            Settle(f);
            const rules::Saved s = f->Rules().Save();
            seen.push_back(std::to_string(s.counters.score) + " " + std::to_string(s.cells.size()) + " " +
                           f->Rules().random().ToText());
        }
    };
    std::vector<std::string> whole, resumed;
    {
        SaveGame();
        Data()->rules = RulesState{};
        ties.Seed(99);
        GameField* f = Start();
        play(f, 18, whole);
        Kill();
    }
    {
        ties.Seed(99);
        SaveGame();
        Data()->rules = RulesState{};
        GameField* f = Start();
        play(f, 7, resumed);
        ASSERT_FALSE(Data()->rules.random.empty()) << "the random source is in the record";
        Kill();
        GameField* again = Start();
        ASSERT_TRUE(GameLifecycle::inst->resumed());
        play(again, 11, resumed);
        Kill();
    }
    ASSERT_EQ(resumed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(resumed[i], whole[i]) << "after move " << i + 1;
}

/*
 * Drives the real game scene to check how a game begins, resumes after a kill, is revived or
 * restarted, and when the idle advert shows. A test first writes the player record, because Start
 * loads the scene that reads it, then waits for the board to settle. Moves go in through the
 * driver's pointer, and the result is compared with the record or with a Snapshot. A test that
 * kills the game has to call Start again and use the new field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/Storage.h"
#include "engine/World.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "record/GameDataManager.h"

using namespace engine;
using C = ColorType;

namespace {

// What a player sees of a game: the colour set, every cell with its second colour, the pieces in
// their slots with their colours, the score and the rainbow progress.
struct Snapshot {
    std::array<ColorType, 3> colors{};
    std::vector<std::tuple<int, int, int, int>> cells;                 // row, col, colour, second
    std::vector<std::tuple<int, int, bool, std::vector<int>>> pieces;  // slot, id, rainbow, colours
    int score = 0;
    int progress = 0;
    int totalStep = 0;
    // Compares every member, vectors element by element and in order, which is why Take sorts
    // them.
    bool operator==(const Snapshot&) const = default;
};

// Copies the live blocks into plain numbers, so the snapshot stays usable after Kill has destroyed
// the field it was taken from.
Snapshot Take(GameField* f) {
    Snapshot s;
    s.colors = f->colors;
    f->mapBlockList.ForEach(
        [&](BoardPos k, Block* const& b) { s.cells.emplace_back(k.row, k.column, ToInt(b->blockColor), ToInt(b->secondColor)); });
    // Sorted by row, then column, so that a resumed board compares equal even if its cells are
    // visited in another order.
    std::sort(s.cells.begin(), s.cells.end());
    for (BlockGroup* g : f->_cubeGroups) {
        std::vector<int> cols;
        for (Block* b : g->cubes) cols.push_back(ToInt(b->blockColor));
        s.pieces.emplace_back(g->index, g->ShapeId(), g->isColour, cols);
    }
    std::sort(s.pieces.begin(), s.pieces.end());
    s.score = f->score;
    s.progress = f->ColourProgress();
    s.totalStep = f->totalStep;
    return s;
}

}  // namespace

class LifecycleTest : public ::testing::Test {
protected:
    // The world and the services are global, so whatever a test left there would reach the next
    // one.
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    // Fetched afresh on each call: Kill replaces the record, so a pointer must not be kept across
    // it.
    GameData* Data() { return GameDataManager::Instance()->data.get(); }
    // The record has to be filled in before this call.
    GameField* Start() {
        SceneManager::LoadScene(1);
        driver.Frames(2);
        GameField* f = GameField::inst.get();
        EXPECT_NE(f, nullptr);
        Settle(f);
        return f;
    }
    // Returns on an idle board or on an open popup, so that a lost game does not wait for a board
    // that stays busy. A caller that needs a game still going checks openPopups itself.
    void Settle(GameField* f) {
        EXPECT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f) || !f->openPopups.empty(); }, 20000));
    }
    // Drops the best piece like a player: press, drag, release.
    bool PlayMove(GameField* f) {
        // Returns false when no move is found. Press, drag and release each get a frame of their
        // own, so the game sees three separate pointer states.
        DemoPlayer::Move m;
        if (!DemoPlayer::ChooseMove(f, m)) return false;
        driver.PressWorld(m.group->transform()->position());
        driver.Frame();
        driver.MoveWorld(DemoPlayer::DropPoint(f, m.group->Width(), m.column));
        driver.Frame();
        driver.ReleaseWorld(DemoPlayer::DropPoint(f, m.group->Width(), m.column));
        driver.Frame();
        Settle(f);
        return true;
    }
    // Forgets the world as a killed process would (no quit, no pause, no save) and loads the
    // player record again from storage.
    void Kill() {
        World::Reset();
        GameServices::Reset();
    }
    Driver driver;
};

TEST_F(LifecycleTest, NewPlayerStartsTheTutorialWithOneLineAndSetThree) {
    GameField* f = Start();
    EXPECT_EQ(Data()->tutorialStep, 1);
    EXPECT_EQ(Data()->colorIndex, 3);
    EXPECT_EQ(f->colors, (std::array<ColorType, 3>{C::Green, C::Purple, C::Yellow}));
    EXPECT_EQ(f->mapBlockList.Count(), 6);  // the tutorial's first line
    ASSERT_EQ(f->_cubeGroups.size(), 1u);
    EXPECT_EQ(f->_cubeGroups[0]->index, 0);
    EXPECT_FALSE(GameLifecycle::inst->resumed());
}

TEST_F(LifecycleTest, InterruptedTutorialWithSavedCellsStartsOverAtStepOne) {
    Data()->tutorialStep = 3;
    Data()->mapBlockList = {{10, 1, C::Blue, C::None}, {10, 2, C::Red, C::None}};
    Data()->blockGroupList = {{0, 1, {C::Green}}};
    GameField* f = Start();
    EXPECT_EQ(Data()->tutorialStep, 1);
    EXPECT_EQ(f->mapBlockList.Count(), 6);
    // The saved cell in row 10 is gone, so the six cells are the tutorial's own and not a mix with
    // the old board.
    EXPECT_FALSE(f->CellAt({10, 1}));
}

TEST_F(LifecycleTest, SavedGameResumesExactlyWithSecondColoursAndARainbowPiece) {
    GameData* d = Data();
    d->tutorialStep = 7;
    d->colorIndex = 1;  // Blue, Red, Yellow
    d->score = 321;
    d->lastColorProgress = 150;
    d->totalStep = 12;
    d->maxCombo = 3;
    d->mapBlockList = {{1, 1, C::Blue, C::Red},    {1, 2, C::Red, C::None},  {2, 1, C::Yellow, C::Blue},
                       {1, 9, C::Yellow, C::None}, {2, 9, C::Blue, C::None}, {3, 9, C::Red, C::Yellow}};
    // Slot 0 is empty: pieces only in slots 1 and 2, the one in slot 1 a rainbow piece.
    d->blockGroupList = {{1, 0, {C::Colour}}, {2, 2, {C::Red, C::Blue}}};
    // Copied before the scene starts, since the running game writes to this same record.
    const auto savedCells = d->mapBlockList;
    const auto savedPieces = d->blockGroupList;
    GameField* f = Start();
    EXPECT_TRUE(GameLifecycle::inst->resumed());
    EXPECT_EQ(f->colors, (std::array<ColorType, 3>{C::Blue, C::Red, C::Yellow}));
    EXPECT_EQ(f->score, 321);
    EXPECT_EQ(f->ColourProgress(), 150);
    EXPECT_EQ(f->reviveTimes, 2);
    ASSERT_EQ(f->mapBlockList.Count(), 6);
    EXPECT_EQ(f->CellAt({1, 1})->secondColor, C::Red);
    EXPECT_EQ(f->CellAt({2, 1})->secondColor, C::Blue);
    EXPECT_EQ(f->CellAt({1, 2})->secondColor, C::None);
    ASSERT_EQ(f->_cubeGroups.size(), 2u);
    // GetGroup takes the position in the list, not the slot: with slot 0 empty, group 0 sits in
    // slot 1 and group 1 in slot 2.
    BlockGroup* rainbow = f->GetGroup(0);
    EXPECT_EQ(rainbow->index, 1);
    EXPECT_TRUE(rainbow->isColour);
    EXPECT_EQ(rainbow->cubes.at(0)->blockColor, C::Colour);
    EXPECT_EQ(f->GetGroup(1)->index, 2);
    EXPECT_EQ(f->GetGroup(1)->ShapeId(), 2);

    // Saved again unchanged, the record reads back as it was written.
    f->SaveData();
    driver.Frame();
    EXPECT_EQ(Data()->mapBlockList, savedCells);
    EXPECT_EQ(Data()->blockGroupList, savedPieces);
}

TEST_F(LifecycleTest, EveryStepReachesStorageAndAKillResumesIt) {
    Data()->tutorialStep = 7;
    GameField* f = Start();
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(PlayMove(f)) << i;
    // Settle also stops at a popup, so this makes sure the seven moves left a game that can be
    // resumed.
    ASSERT_TRUE(f->openPopups.empty());
    const Snapshot before = Take(f);
    // The stored record (not the one in memory) holds the last step.
    auto text = Storage::ReadText("GameData");
    ASSERT_TRUE(text.has_value());
    const auto doc = nlohmann::json::parse(*text);
    EXPECT_EQ(doc["mapBlockList"].size(), before.cells.size());
    EXPECT_EQ(doc["score"].get<int>(), before.score);

    Kill();
    GameField* again = Start();
    EXPECT_TRUE(GameLifecycle::inst->resumed());
    EXPECT_EQ(Take(again), before);
}

TEST_F(LifecycleTest, RevivalClearsTheBottomRowsAndMakesANewOffer) {
    Data()->tutorialStep = 7;
    GameField* f = Start();
    // Fills the gaps in rows 6 to 10, Blue in odd columns and Yellow in even ones, until no
    // offered piece has room.
    for (int c = 1; c <= 9; ++c)
        for (int r = 6; r <= 10; ++r)
            if (!f->CellAt({r, c})) f->PlaceCell({r, c}, c % 2 ? C::Blue : C::Yellow, C::None);
    // Nothing fits any more: the game is lost (a revival is for a lost game only).
    ASSERT_TRUE(f->LoseIfStuck());
    // Set by hand so that the check below shows the revival itself releases the board.
    f->isMoving = true;
    // Row 10 is the lowest, so 3 clears rows 8, 9 and 10 and leaves row 7 as it was.
    GameLifecycle::inst->RestartDestroyRow(3);
    for (int c = 1; c <= 9; ++c) {
        EXPECT_FALSE(f->CellAt({8, c}));
        EXPECT_FALSE(f->CellAt({9, c}));
        EXPECT_FALSE(f->CellAt({10, c}));
        EXPECT_TRUE(f->CellAt({7, c}));  // the rest keep their places
    }
    EXPECT_EQ(f->_cubeGroups.size(), 3u);
    EXPECT_FALSE(f->isMoving);
    EXPECT_TRUE(f->isRevival);
    // A game starts with two revivals, and this one used the first.
    EXPECT_EQ(f->reviveTimes, 1);
}

TEST_F(LifecycleTest, RestartStartsAFreshGameAndKeepsThePlayer) {
    Data()->tutorialStep = 7;
    Data()->bestScore = 500;
    GameField* f = Start();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PlayMove(f));
    Data()->nowRefreshTimes = 2;
    GameLifecycle::inst->Restart();
    driver.Seconds(2);  // both start lines
    Settle(f);
    EXPECT_EQ(f->score, 0);
    EXPECT_EQ(f->totalStep, 0);
    EXPECT_EQ(f->reviveTimes, 2);
    EXPECT_EQ(f->bestScore, 500);
    EXPECT_EQ(f->_cubeGroups.size(), 3u);
    // One line has at most 9 cells, one per column, so more than 9 proves that the second line
    // came in.
    EXPECT_GT(f->mapBlockList.Count(), 9);  // two start lines
    driver.Frame();
    // After a frame the record must show the new game too, with the best score kept.
    EXPECT_EQ(Data()->score, 0);
    EXPECT_EQ(Data()->bestScore, 500);
}

TEST_F(LifecycleTest, IdleAdvertOnlyFromTheFourthGameWithItsCoolDown) {
    int shown = 0;
    // Rounds 0 and 2 must stay without an advert; 3 must show it.
    for (int round : {0, 2, 3}) {
        Data()->tutorialStep = 7;
        Data()->round = round;
        GameField* f = Start();
        gameHooks.showInterstitial = [&] { ++shown; };
        // The counter runs on through the rounds, so each round compares with its own starting
        // value.
        const int before = shown;
        driver.Seconds(31);
        if (round < 3) {
            EXPECT_EQ(shown, before) << round;
        } else {
            EXPECT_EQ(shown, before + 1);
            EXPECT_FALSE(f->canWatchAD);
            // The advert came within the first 31 seconds. At 40 seconds the cool-down still
            // holds, and at 42 it is over.
            driver.Seconds(9);
            EXPECT_EQ(shown, before + 1);
            driver.Seconds(2);
            EXPECT_TRUE(f->canWatchAD);
            // Starts the idle wait again from zero: 29 seconds are too short for the next advert,
            // 31 are enough.
            f->checkClickTime = 0;  // a touch
            driver.Seconds(29);
            EXPECT_EQ(shown, before + 1);
            driver.Seconds(2);
            EXPECT_EQ(shown, before + 2);
        }
        Kill();
    }
}

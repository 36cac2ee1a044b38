// Board model, colour sets and the offer, new lines, the placement test, the lost game, saving.
#include <gtest/gtest.h>

#include <limits>

#include <set>

#include "BoardFixture.h"
#include "engine/Random.h"

namespace {

using C = ColorType;

// The fixture has already built the scene, set the tutorial step to 7 and chosen the colour set
// Blue, Red, Yellow. Tests that need something else change it themselves.
class BoardRulesTest : public BoardFixture {
protected:
    // Board colours of row 1 after one new line.
    std::vector<C> NewLine() {
        // The new line enters as row 1 and fills all nine columns, so every CellAt below finds a
        // block. Index 0 of the result is column 1.
        field->AddNewLine();
        std::vector<C> out;
        for (int c = 1; c <= 9; ++c) out.push_back(field->CellAt({1, c})->blockColor);
        return out;
    }
    // The line is drawn from the engine's shared random generator. Seeding it before each line
    // makes every case repeatable from the seed printed on failure.
    void Reseed(std::uint64_t s) { engine::Random::InitState(s); }
};

TEST(BoardGeometryTest, CellCentresAndScreenScale) {
    // Within a few units in the last place: compilers may fuse the multiply and add.
    const auto expectCentre = [](engine::Vector3 got, float x, float y) {
        EXPECT_FLOAT_EQ(got.x, x);
        EXPECT_FLOAT_EQ(got.y, y);
        EXPECT_EQ(got.z, 0.0f);
    };
    // Neighbouring cells are 0.74 apart. Nine columns span 8 * 0.74 = 5.92, from -2.96 to 2.96,
    // and ten rows span 9 * 0.74 = 6.66, from 3.33 down to -3.33, so row 1 is at the top.
    expectCentre(GameField::LocalCenter({10, 9}), 2.96f, -3.33f);
    expectCentre(GameField::LocalCenter({1, 1}), -2.96f, 3.33f);
    EXPECT_FLOAT_EQ(GameField::ScaleForScreen(1080, 1920), 1.0f);
    // A screen taller than 1080 x 1920 at the same width shrinks the board by 1920 / 2340, about
    // 0.8205.
    EXPECT_NEAR(GameField::ScaleForScreen(1080, 2340), 0.8205f, 0.00005f);
}

TEST_F(BoardRulesTest, CellColoursMaterialsAndSecondColour) {
    Block* b = Put(1, 1, C::Colour);
    EXPECT_TRUE(b->mask->activeSelf());
    EXPECT_EQ(b->spRenderer->material, b->colorScroll);
    // Giving a rainbow cell a plain colour must undo both signs of the rainbow, the mask and the
    // scrolling material.
    b->SetColor(C::Red);
    EXPECT_FALSE(b->mask->activeSelf());
    EXPECT_EQ(b->spRenderer->material, b->normalMaterial);
    Block* t = Put(1, 2, C::Red, C::Blue);
    EXPECT_TRUE(t->secondRenderer->gameObject()->activeSelf());
    // Removing the second colour does not leave the first one standing: the second moves up, so
    // Red over Blue becomes plain Blue.
    t->DestroySecondColor();
    EXPECT_EQ(t->blockColor, C::Blue);
    EXPECT_EQ(t->secondColor, C::None);
    EXPECT_FALSE(t->secondRenderer->gameObject()->activeSelf());
}

TEST_F(BoardRulesTest, ColourPickingHelpers) {
    rules::Game g;
    ASSERT_EQ(g.SetColourSet(0), rules::Error::None);  // Blue, Purple, Yellow
    std::set<C> drawn;
    // Red is not in this set, so nothing is excluded and all three colours must turn up. With 200
    // draws, missing one by chance is practically impossible.
    for (int i = 0; i < 200; ++i) drawn.insert(g.OtherColour(C::Red));
    EXPECT_EQ(drawn, (std::set<C>{C::Blue, C::Purple, C::Yellow}));
    drawn.clear();
    for (int i = 0; i < 200; ++i) drawn.insert(g.OtherColour(C::Blue));
    EXPECT_EQ(drawn, (std::set<C>{C::Purple, C::Yellow}));
    const C except[] = {C::Purple, C::Blue};
    // Two of the three colours are ruled out, which leaves Yellow as the only possible answer on
    // every draw.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(g.ColourExcept(except), C::Yellow);
    std::set<int> sets;
    for (int i = 0; i < 300; ++i) {
        field->RandomColor();
        sets.insert(record->colorIndex);
        // The chosen index goes into the record and the colours into the field. The two must
        // agree, or a reloaded game would use another set.
        EXPECT_EQ(field->colors, field->colorCombinationList[static_cast<size_t>(record->colorIndex)]);
    }
    // All seven combinations have to come up within the 300 draws.
    EXPECT_EQ(sets.size(), 7u);
}

TEST_F(BoardRulesTest, TutorialOffers) {
    field->SetTutorialStep(1);
    field->AutoSpawnGroup();
    // Step 1 offers a single piece. Stopping here when the count is off keeps the indexing below
    // within the list.
    ASSERT_EQ(field->_cubeGroups.size(), 1u);
    EXPECT_EQ(field->_cubeGroups[0]->index, 0);
    EXPECT_EQ(field->_cubeGroups[0]->cubes[0]->blockColor, C::Yellow);
    for (int step = 2; step <= 5; ++step) {
        field->SetTutorialStep(step);
        field->AutoSpawnGroup();
        // Still three after each further call, so a new offer replaces the old one instead of
        // adding to it.
        ASSERT_EQ(field->_cubeGroups.size(), 3u);
        EXPECT_EQ(field->_cubeGroups[0]->ShapeId(), 1);
        EXPECT_EQ(field->_cubeGroups[1]->ShapeId(), 5);
        EXPECT_EQ(field->_cubeGroups[2]->ShapeId(), 16);
        std::vector<C> last;
        for (Block* b : field->_cubeGroups[2]->cubes) last.push_back(b->blockColor);
        EXPECT_EQ(last, (std::vector<C>{C::Green, C::Yellow, C::Yellow, C::Green, C::Green, C::Yellow}));
        EXPECT_EQ(field->_cubeGroups[0]->cubes[0]->blockColor, C::Green);
    }
}

TEST_F(BoardRulesTest, RainbowPropAtTutorialStep4ConvertsSlot0AndAdvances) {
    int goSteps = 0;
    // Counts how often the tutorial is told to move on. Using the prop must do so exactly once.
    field->hooks.tutorialGoStep = [&goSteps] { ++goSteps; };
    field->SetTutorialStep(4);
    field->AutoSpawnGroup();
    // The prop can be used only with a full bar, so the test fills it directly instead of scoring
    // its way there.
    field->SetColourProgress(field->Rules().tables().ProgressCap());
    ASSERT_TRUE(field->UseRainbow());
    ASSERT_EQ(field->_cubeGroups.size(), 3u);
    EXPECT_TRUE(field->_cubeGroups[0]->isColour);
    EXPECT_EQ(field->_cubeGroups[0]->index, 0);
    EXPECT_EQ(field->_cubeGroups[0]->ShapeId(), 0);
    EXPECT_EQ(record->tutorialStep, 5);
    EXPECT_EQ(goSteps, 1);
    // The test never calls SaveData, so using the prop must itself have written the changed offer
    // to the record.
    ASSERT_EQ(record->blockGroupList.size(), 3u);
    EXPECT_EQ(record->blockGroupList[0].colors, (std::vector<C>{C::Colour}));
    EXPECT_EQ(record->blockGroupList[0].id, 0);
    EXPECT_EQ(field->ColourProgress(), 0) << "the prop empties the bar";
    // Without any offered piece the prop does nothing (and the full bar stays).
    field->ClearOffer();
    // The first use emptied the bar. Filling it again leaves the missing pieces as the only reason
    // for the refusal below.
    field->SetColourProgress(field->Rules().tables().ProgressCap());
    EXPECT_FALSE(field->UseRainbow());
    EXPECT_TRUE(field->_cubeGroups.empty());
    EXPECT_TRUE(field->Rules().barFull());
}

TEST_F(BoardRulesTest, RainbowPropKeepsTheSlotAndListPosition) {
    field->AutoSpawnGroup();
    ASSERT_EQ(field->_cubeGroups.size(), 3u);
    for (int i = 0; i < 10; ++i) {
        // Each round starts from a fresh offer, so a rainbow piece left from the round before
        // cannot be counted again.
        field->AutoSpawnGroup();
        field->SetColourProgress(field->Rules().tables().ProgressCap());
        ASSERT_TRUE(field->UseRainbow());
        int rainbow = 0;
        for (size_t k = 0; k < 3; ++k) {
            // The converted piece must take both the slot number and the list place of the one it
            // replaces. Appending it at the end would put the indices out of step with k.
            EXPECT_EQ(field->_cubeGroups[k]->index, static_cast<int>(k));
            rainbow += field->_cubeGroups[k]->isColour;
        }
        EXPECT_EQ(rainbow, 1);
    }
}

TEST_F(BoardRulesTest, NewLinesOnAnEmptyBoardNeverRunThreeOfAColour) {
    std::set<C> firsts;
    for (std::uint64_t s = 1; s <= 300; ++s) {
        Reseed(s);
        field->ClearMap();
        auto line = NewLine();
        firsts.insert(line[0]);
        // Starts at the third cell, the first with two neighbours on its left. Index 2 is reported
        // as column 3.
        for (size_t c = 2; c < line.size(); ++c)
            EXPECT_FALSE(line[c] == line[c - 1] && line[c] == line[c - 2]) << "seed " << s << " column " << c + 1;
        driver.Frames(20);
    }
    // Guards against a rule that avoids runs by never using one of the colours: over 300 seeds the
    // first cell must take each of the three.
    EXPECT_EQ(firsts, (std::set<C>{C::Blue, C::Red, C::Yellow}));
}

TEST_F(BoardRulesTest, NewCellAvoidsTheColourOfAPairBelowIt) {
    for (std::uint64_t s = 1; s <= 200; ++s) {
        Reseed(s);
        field->ClearMap();
        // The new line pushes this pair to rows 2 and 3, directly under the new cell in column 3.
        // A red cell there would complete three in a column.
        Put(1, 3, C::Red);
        Put(2, 3, C::Red);
        auto line = NewLine();
        EXPECT_NE(line[2], C::Red) << "seed " << s;
        driver.Frames(20);
    }
}

TEST_F(BoardRulesTest, NewCellAvoidsALoneBelowColourRepeatedOnItsLeft) {
    int seen = 0;
    for (std::uint64_t s = 1; s <= 300; ++s) {
        Reseed(s);
        field->ClearMap();
        Put(1, 2, C::Red);  // alone; column 1 is empty, so the new cell there is never paired
        auto line = NewLine();
        // Only these seeds test the rule. The red cell pushed down to (2, 2) and a red new cell at
        // (1, 1) would join through a red one at (1, 2) into a group of three.
        if (line[0] == C::Red) {
            ++seen;
            EXPECT_NE(line[1], C::Red) << "seed " << s;
        }
        driver.Frames(20);
    }
    // Without a seed that gave a red first cell, the loop would have passed without checking
    // anything.
    EXPECT_GT(seen, 0);
}

TEST_F(BoardRulesTest, SecondColoursOnlyAboveTheFormulasStart) {
    const int start = MainProject::TwoColorBlockWeight::Instance()->ratioFormula.minScore;
    // Counts the two-coloured cells among 60 lines of nine, 540 cells, at one score. The seeds are
    // the same on each call, so the score is what makes the difference.
    auto seconds = [&](int score) {
        field->SetScore(score);
        int n = 0;
        for (std::uint64_t s = 1; s <= 60; ++s) {
            Reseed(s);
            field->ClearMap();
            field->AddNewLine();
            for (int c = 1; c <= 9; ++c) {
                Block* b = field->CellAt({1, c});
                if (b->secondColor != C::None) {
                    ++n;
                    EXPECT_NE(b->secondColor, b->blockColor);
                    EXPECT_TRUE(b->secondRenderer->gameObject()->activeSelf());
                }
            }
            driver.Frames(20);
        }
        return n;
    };
    // The start itself still gives none; second colours begin only above it.
    EXPECT_EQ(seconds(start), 0);
    EXPECT_GT(seconds(20000), 0);
}

TEST_F(BoardRulesTest, ANewLinePushesTheBoardDownAndSlidesIn) {
    Put(1, 4, C::Green);
    Put(2, 4, C::Purple);
    field->AddNewLine();
    EXPECT_EQ(field->CellAt({2, 4})->blockColor, C::Green);
    EXPECT_EQ(field->CellAt({3, 4})->blockColor, C::Purple);
    // The position is kept twice, as the key in the board's map and in the block itself. Both have
    // to move with the push.
    EXPECT_EQ(field->CellAt({3, 4})->blockLocation, (BoardPos{3, 4}));
    // Set by hand because Settle waits for this flag to clear. With it already false, Settle would
    // run only its fixed half second.
    field->isMoving = true;
    Settle();
    EXPECT_FALSE(field->isMoving);
    EXPECT_TRUE(field->CellAt({1, 1})->gameObject()->activeSelf());
    // The slide has to end exactly on the cell centres of the new rows, not just near them.
    EXPECT_FLOAT_EQ(field->CellAt({1, 1})->transform()->localPosition().y, GameField::LocalY(1));
    EXPECT_FLOAT_EQ(field->CellAt({3, 4})->transform()->localPosition().y, GameField::LocalY(3));
}

TEST_F(BoardRulesTest, TutorialLineIsFixedAndAdvancesTheTutorial) {
    field->SetTutorialStep(6);
    field->AddNewLine_Tutorial();
    // Listed from column 1 to 9 as first and second colour, so column c is entry c - 1.
    const std::pair<C, C> want[] = {{C::Purple, C::None}, {C::Purple, C::Green},  {C::Green, C::None},
                                    {C::Yellow, C::None}, {C::Purple, C::Yellow}, {C::Purple, C::None},
                                    {C::Green, C::None},  {C::Yellow, C::Purple}, {C::Yellow, C::None}};
    for (int c = 1; c <= 9; ++c) {
        Block* b = field->CellAt({1, c});
        EXPECT_EQ(b->blockColor, want[c - 1].first) << c;
        EXPECT_EQ(b->secondColor, want[c - 1].second) << c;
        EXPECT_EQ(b->secondRenderer->gameObject()->activeSelf(), want[c - 1].second != C::None) << c;
    }
    // Laying the line is itself what takes the tutorial from step 6 to 7.
    EXPECT_EQ(record->tutorialStep, 7);
}

TEST_F(BoardRulesTest, PlacementTest) {
    BlockGroup* l = Offer(0, 12, {C::Red, C::Red, C::Blue, C::Red});  // rows needed 2, 1, 1
    ASSERT_EQ(l->groupMaxRow, (std::vector<int>{2, 1, 1}));
    // Fills rows 1 to 9, which leaves one free cell, row 10, at the bottom of each column. The
    // piece needs two in its first column, so it fits nowhere.
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 9; ++r) Put(r, c, (r + c) % 2 ? C::Green : C::Purple);
    EXPECT_FALSE(field->AnyPieceFits());
    // Column 5 now has rows 9 and 10 free, and columns 6 and 7 have one each, which is just what
    // 2, 1, 1 asks for.
    field->RemoveCell({9, 5});
    EXPECT_TRUE(field->AnyPieceFits());
    field->ClearOffer();
    // With no piece on offer the answer is false, even though the board has not changed.
    EXPECT_FALSE(field->AnyPieceFits());
}

TEST_F(BoardRulesTest, LostGameOpensRevivalWhileRevivalsAreLeft) {
    field->reviveTimes = 1;
    field->GameLost();
    field->reviveTimes = 0;
    field->GameLost();
    // Nothing closes the first popup, so the list shows both in the order they were opened.
    EXPECT_EQ(field->openPopups, (std::vector<std::string>{"RevivalPopup", "GameOverPopup"}));
}

TEST_F(BoardRulesTest, AMoveWhileTheLastStepIsShownIsRefusedAndChangesNothing) {
    Put(1, 1, C::Red);
    Put(1, 2, C::Red);
    Offer(0, 1, {C::Red});
    Offer(1, 1, {C::Blue});
    // The piece from slot 0 lands in column 3 beside the two reds and completes three in a row.
    // The removal takes time to show, which keeps isMoving set.
    ASSERT_EQ(field->PlayAction(rules::Action::Drop(0, 3)), rules::Error::None);
    ASSERT_TRUE(field->isMoving);
    // Taken after the drop and compared after the three refused moves, so a move that is refused
    // but has already changed the rules' state is caught.
    const rules::Saved during = field->Rules().Save();
    for (const rules::Action& a : {rules::Action::Drop(1, 5), rules::Action::Refresh(), rules::Action::Rainbow()})
        EXPECT_EQ(field->PlayAction(a), rules::Error::StepUnderWay);
    EXPECT_EQ(field->Rules().Save(), during);
    Settle();
    EXPECT_EQ(field->PlayAction(rules::Action::Drop(1, 5)), rules::Error::None) << "once shown, the next move plays";
}

TEST_F(BoardRulesTest, TheNewRecordEffectPlaysOncePerGame) {
    int effects = 0;
    std::vector<int> labels;
    field->hooks.showBestScore = [&effects] { ++effects; };
    field->hooks.showBestScoreLabel = [&labels](int best) { labels.push_back(best); };
    // The best score is held by both the record and the field, so both start from 15.
    record->bestScore = 15;
    field->bestScore = 15;
    field->AddScore(10);
    EXPECT_EQ(effects, 0);
    // 10 + 10 = 20 passes 15 and plays the effect. The next 5 raises the best to 25 and updates
    // the label, but plays no second effect.
    field->AddScore(10);
    field->AddScore(5);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(labels, (std::vector<int>{20, 25}));
    EXPECT_EQ(record->bestScore, 25);
    EXPECT_EQ(record->totalScore, 25);
    EXPECT_EQ(field->onceScore, 25);
}

TEST_F(BoardRulesTest, ScoresNearTheTopStopThereInsteadOfWrapping) {
    // A score given by a save or a scenario just under the top, then a big removal.
    const int top = GameData::kMaxScore;
    record->bestScore = top - 5;
    field->bestScore = top - 5;
    field->SetScore(top - 5);
    field->AddScore(500);
    EXPECT_EQ(field->score, top);
    EXPECT_EQ(field->bestScore, top);
    EXPECT_EQ(record->bestScore, top);
    // Adding this to a score already at the top would overflow an int, so the limit has to be
    // applied without first forming the plain sum.
    field->AddScore(std::numeric_limits<int>::max());
    EXPECT_EQ(field->score, top);
    EXPECT_EQ(field->onceScore, top);
    // The total across games takes the same huge additions. A sum that wrapped would show up as a
    // negative number.
    EXPECT_GT(record->totalScore, 0);
    EXPECT_LE(field->ColourProgress(), top);
}

TEST_F(BoardRulesTest, RainbowBarFillsOnlyWhileBelowItsTarget) {
    const int cap = MainProject::ColorBlockData::Instance()->colourProgressScore;
    field->AddScore(cap - 10);
    EXPECT_EQ(field->ColourProgress(), cap - 10);
    // From cap - 10, another 30 would reach cap + 20. The bar stops at the cap and the surplus is
    // lost.
    field->AddScore(30);
    EXPECT_EQ(field->ColourProgress(), cap);
}

TEST_F(BoardRulesTest, GradeNames) {
    // Combos below 3 have no name, and 6 is the last step, so 9 gets the same name as 6.
    const std::pair<int, std::string> grades[] = {{2, ""},        {3, "good"},    {4, "great"},
                                                  {5, "perfect"}, {6, "amazing"}, {9, "amazing"}};
    for (auto& [combo, name] : grades) {
        field->combo = combo;
        EXPECT_EQ(field->ScoreLv(), name) << combo;
    }
}

TEST_F(BoardRulesTest, SaveAndReloadRestoreTheBoardInItsOrderAndTheOffer) {
    Put(1, 3, C::Red);
    Put(1, 1, C::Blue, C::Yellow);
    Put(2, 1, C::Yellow);
    field->RemoveCell({1, 3});
    Put(3, 1, C::Green);  // takes the freed first place
    // Slot 2 is offered before slot 0, so the record must keep the order of offering and not sort
    // by slot.
    Offer(2, 12, {C::Red, C::Blue, C::Red, C::Yellow});
    field->AddOfferedPiece(0, 2, true);
    field->SetScore(120);
    field->SaveData();
    // Set on the record after the save. When the field shows 3 after the reload, it was read from
    // the record.
    record->maxCombo = 3;
    ASSERT_EQ(record->mapBlockList.size(), 3u);
    EXPECT_EQ(record->mapBlockList[0], (MapBlockInfo{3, 1, C::Green, C::None}));
    EXPECT_EQ(record->mapBlockList[1], (MapBlockInfo{1, 1, C::Blue, C::Yellow}));
    ASSERT_EQ(record->blockGroupList.size(), 2u);
    EXPECT_EQ(record->blockGroupList[0].touchFieldIndex, 2);
    EXPECT_EQ(record->blockGroupList[0].id, 12);
    EXPECT_EQ(record->blockGroupList[1].id, 2);
    EXPECT_EQ(record->score, 120);
    EXPECT_EQ(record->maxCombo, 3);

    // Copied because the next call empties the record's own list, and the reload needs these cells
    // back.
    const auto saved = record->mapBlockList;
    field->ClearMap();  // also empties the record's board
    EXPECT_TRUE(record->mapBlockList.empty());
    record->mapBlockList = saved;
    field->ClearOffer();
    // Cleared so that the 120 found after the reload must come from the record.
    field->SetScore(0);
    field->ReloadLastGame();
    std::vector<BoardPos> keys = field->mapBlockList.Keys();
    // The order of the keys is part of the saved state: (3, 1) comes first because it took the
    // place freed by (1, 3).
    EXPECT_EQ(keys, (std::vector<BoardPos>{{3, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(field->CellAt({1, 1})->secondColor, C::Yellow);
    ASSERT_EQ(field->_cubeGroups.size(), 2u);
    EXPECT_EQ(field->_cubeGroups[0]->index, 2);
    EXPECT_EQ(field->_cubeGroups[0]->cubes[3]->blockColor, C::Yellow);
    EXPECT_TRUE(field->_cubeGroups[1]->isColour);
    EXPECT_EQ(field->score, 120);
    EXPECT_EQ(field->maxCombo, 3);
}

TEST_F(BoardRulesTest, ReloadKeepsOneCellPerPositionWhateverTheRecordLists) {
    // A record filled in memory (not through the store's checks) with repeats and strays.
    record->mapBlockList.clear();
    // The first entry for a position wins: (4, 4) stays Red despite 5000 later Blue ones. Row 0 is
    // off the board and is dropped.
    record->SaveMapBlockInfo(4, 4, C::Red, C::None);
    for (int i = 0; i < 5000; ++i) record->SaveMapBlockInfo(4, 4, C::Blue, C::None);
    record->SaveMapBlockInfo(0, 4, C::Blue, C::None);
    record->SaveMapBlockInfo(5, 5, C::Yellow, C::None);
    field->ReloadLastGame();
    EXPECT_EQ(field->mapBlockList.Keys(), (std::vector<BoardPos>{{4, 4}, {5, 5}}));
    EXPECT_EQ(field->CellAt({4, 4})->blockColor, C::Red);
}

TEST_F(BoardRulesTest, DamagedSavedEntriesAreSkipped) {
    record->mapBlockList = {
        {0, 1, C::Red, C::None}, {4, 12, C::Red, C::None}, {2, 2, C::None, C::None}, {2, 3, C::Red, C::Colour}};
    // There is no slot 5 and no shape 999, so only the third piece survives. It keeps its own slot
    // 1 instead of moving to 0.
    record->blockGroupList = {{5, 1, {C::Red}}, {0, 999, {C::Red}}, {1, 1, {C::Red}}};
    field->ReloadLastGame();
    // Of the four cells, row 0, column 12 and the one without a colour are dropped. The last is
    // kept, but the rainbow is no valid second colour and is cleared.
    EXPECT_EQ(field->mapBlockList.Count(), 1);
    EXPECT_EQ(field->CellAt({2, 3})->secondColor, C::None);
    ASSERT_EQ(field->_cubeGroups.size(), 1u);
    EXPECT_EQ(field->_cubeGroups[0]->index, 1);
}

}  // namespace

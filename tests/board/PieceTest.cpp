// Pieces: building, the colour correction of fresh pieces (the rules' own), the column pick and
// the fit test of the drag.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/rules/Pieces.h"
#include "board/rules/Random.h"

namespace {

using C = ColorType;
// The order counts: the expected results below take Blue as the replacement for Red and Red for
// any other colour, and never Yellow.
const std::array<C, 3> kSet{C::Blue, C::Red, C::Yellow};  // away from Red is Blue, from Blue is Red

// A shape id with its cell colours before and after correction, in the order of the piece's cells.
struct FixedCase {
    int id;
    std::vector<C> in;
    std::vector<C> out;
};

// Cases whose result is the same whatever the random source would give. Position matters as well
// as colour: id 20 keeps three Reds followed by Green, while the same Reds after Green lose one in
// the next test.
TEST(ColourCorrectionTest, RulesWithoutADraw) {
    const FixedCase cases[] = {
        {1, {C::Red}, {C::Red}},  // one cell never changes
        {5, {C::Red, C::Red, C::Yellow}, {C::Red, C::Red, C::Yellow}},
        {20, {C::Red, C::Red, C::Red, C::Green}, {C::Red, C::Red, C::Red, C::Green}},  // only the last run counts
        {10, {C::Red, C::Red, C::Red, C::Red}, {C::Blue, C::Red, C::Red, C::Blue}},
        {10, {C::Red, C::Red, C::Blue, C::Red}, {C::Red, C::Red, C::Blue, C::Blue}},
        {10, {C::Red, C::Blue, C::Blue, C::Blue}, {C::Red, C::Blue, C::Blue, C::Red}},
        {11, {C::Red, C::Red, C::Red, C::Red}, {C::Red, C::Red, C::Red, C::Blue}},
        {12, {C::Red, C::Red, C::Red}, {C::Red, C::Red, C::Blue}},
        {12, {C::Red, C::Red, C::Red, C::Red}, {C::Blue, C::Red, C::Red, C::Red}},
        {15, {C::Red, C::Red, C::Red, C::Red, C::Blue}, {C::Red, C::Red, C::Blue, C::Red, C::Blue}},
        {15, {C::Blue, C::Red, C::Red, C::Yellow, C::Red}, {C::Blue, C::Red, C::Red, C::Yellow, C::Blue}},
        {15, {C::Red, C::Blue, C::Red, C::Blue, C::Red}, {C::Blue, C::Blue, C::Red, C::Blue, C::Red}},
        {16, {C::Red, C::Blue, C::Red, C::Red, C::Blue, C::Yellow}, {C::Blue, C::Blue, C::Red, C::Red, C::Blue, C::Yellow}},
        {16, {C::Yellow, C::Blue, C::Red, C::Blue, C::Yellow, C::Blue}, {C::Yellow, C::Blue, C::Red, C::Blue, C::Yellow, C::Red}},
    };
    rules::Random random(4);
    for (const auto& c : cases) {
        // CorrectColours works in place, so it gets a copy and the case stays as written.
        auto col = c.in;
        rules::CorrectColours(c.id, col, kSet, random);
        EXPECT_EQ(col, c.out) << "id " << c.id;
    }
}

// Repeats each case 60 times on one seeded source and collects which cell changed. The seed is
// fixed, so a run of the test gives the same draws every time.
TEST(ColourCorrectionTest, RulesWithADrawRecolourOneOfTheNamedCells) {
    struct DrawCase {
        int id;
        std::vector<C> in;
        std::vector<int> candidates;  // exactly one of these turns away from its colour
    };
    const DrawCase cases[] = {
        {20, {C::Green, C::Red, C::Red, C::Red}, {1, 2, 3}},
        {13, {C::Red, C::Red, C::Red, C::Red}, {1, 2}},
        {14, {C::Blue, C::Red, C::Red, C::Red}, {1, 2, 3}},
        {11, {C::Red, C::Blue, C::Red, C::Red}, {2, 3}},
        {15, {C::Red, C::Blue, C::Blue, C::Blue, C::Red}, {1, 3}},
        {16, {C::Blue, C::Red, C::Red, C::Red, C::Red, C::Yellow}, {2, 3}},
    };
    rules::Random random(4);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            auto col = c.in;
            rules::CorrectColours(c.id, col, kSet, random);
            // Stays -1 when nothing changed. The assertion on the count has to come before the
            // index is used, or -1 would become a huge size_t.
            int changed = -1, count = 0;
            for (size_t k = 0; k < col.size(); ++k)
                if (col[k] != c.in[k]) {
                    changed = static_cast<int>(k);
                    ++count;
                }
            ASSERT_EQ(count, 1) << "id " << c.id;
            EXPECT_EQ(col[static_cast<size_t>(changed)], c.in[static_cast<size_t>(changed)] == C::Red ? C::Blue : C::Red);
            seen.insert(changed);
        }
        // Equality checks both ways: no cell outside the candidates was recoloured, and each
        // candidate was drawn at least once.
        EXPECT_EQ(seen, std::set<int>(c.candidates.begin(), c.candidates.end())) << "id " << c.id;
    }
}

class PieceTest : public BoardFixture {};

TEST_F(PieceTest, LayoutAndRowsNeededPerColumn) {
    BlockGroup* g = Offer(0, 12, {C::Red, C::Blue, C::Red, C::Blue});  // 100 / 111
    // One entry per column: the first column holds two cells, the others one each.
    EXPECT_EQ(g->groupMaxRow, (std::vector<int>{2, 1, 1}));
    ASSERT_EQ(g->cubes.size(), 4u);
    EXPECT_EQ(g->cubes[0]->blockLocation, (BoardPos{0, 0}));
    EXPECT_EQ(g->cubes[3]->blockLocation, (BoardPos{1, 2}));
    EXPECT_FLOAT_EQ(g->cubes[0]->LargePos.x, -0.74f);
    EXPECT_FLOAT_EQ(g->cubes[0]->LargePos.y, 0.37f);
    EXPECT_FLOAT_EQ(g->cubes[0]->SmallPos.x, -0.37f);
    EXPECT_EQ(g->cubes[2]->blockColor, C::Red);
    // With true as the last argument the piece is a rainbow one: its cell has the colour Colour
    // and its effect object is switched on.
    BlockGroup* r = field->AddOfferedPiece(1, 0, true);
    EXPECT_TRUE(r->isColour);
    EXPECT_EQ(r->cubes.front()->blockColor, C::Colour);
    EXPECT_TRUE(r->psColour->activeSelf());
}

struct PickCase {
    int id;      // shape (its width matters)
    float x;     // pointer world x over the board
    int column;  // expected pick
};

// Column 5 is centred on x 0 and columns are 0.74 wide, so -2.96 is the centre of column 1. A
// pointer beyond the edge is clamped by shape: at 3.5 id 1 picks column 9 and id 2 column 8, while
// id 5 stays within 2 to 8.
TEST_F(PieceTest, ColumnPickFollowsThePointerBands) {
    const PickCase cases[] = {
        {1, -2.96f, 1}, {1, 2.96f, 9}, {1, 0.0f, 5},
        {1, -3.5f, 1},  {1, 3.5f, 9},  {2, -0.37f, 4},  // on the boundary of columns 4 and 5: the point 0.375 to its left decides
        {2, -3.5f, 1},  {2, 3.5f, 8},  {5, 0.0f, 5},
        {5, -3.5f, 2},  {5, 3.5f, 8},  {5, -2.5f, 2},
    };
    int slot = 0;
    for (const auto& c : cases) {
        // Offer takes one colour per cell, so the list is sized from the shape's own data.
        BlockGroup* g =
            Offer(slot, c.id,
                  std::vector<C>(static_cast<size_t>(MainProject::BlockGroupsData::Instance()->GetGroupData(c.id)->CellCount()),
                                 C::Red));
        Hold(g, c.x);
        EXPECT_EQ(field->putColumn, c.column) << "id " << c.id << " x " << c.x;
        EXPECT_TRUE(g->canPut);
        Release(c.x, -6.0f);  // released below the board: returns to its slot
        EXPECT_TRUE(InOffer(g));
        field->ClearOffer();
        driver.Frames(2);
        // Goes round the three offer slots, so the pick is tried with pieces lifted from each of
        // them.
        slot = (slot + 1) % 3;
    }
}

// The column has ten rows. With eight filled, a piece needing three would reach row 11 and is
// refused, while one needing two just fits.
TEST_F(PieceTest, AColumnWithTooFewFreeRowsTurnsThePreviewRedAndTheReleaseReturnsThePiece) {
    // Alternating colours keep equal cells from touching in the column.
    for (int r = 1; r <= 8; ++r) Put(r, 5, r % 2 ? C::Red : C::Blue);
    BlockGroup* g = Offer(0, 4, {C::Red, C::Blue, C::Red});  // needs 3 rows
    Hold(g, 0.0f);
    EXPECT_EQ(field->putColumn, 5);
    EXPECT_FALSE(g->canPut);
    EXPECT_EQ(field->preview->color, engine::Color(1, 0, 0, 0.5f));
    Release(0.0f);
    EXPECT_TRUE(InOffer(g));
    // A refused release does not count as a step.
    EXPECT_EQ(field->totalStep, 0);
    driver.Seconds(0.5f);
    // The position is relative to the slot, so zero means the piece is home once the half second
    // has passed.
    EXPECT_EQ(g->transform()->localPosition(), engine::Vector3(0, 0, 0));
    // Two free rows suffice for a piece needing two.
    BlockGroup* d = Offer(1, 3, {C::Yellow, C::Blue});
    Hold(d, 0.0f);
    EXPECT_TRUE(d->canPut);
    Release(0.0f);
    Settle();
    // The second cell ends in row 10, the last one, above it Yellow in row 9 and the Blue already
    // in row 8.
    EXPECT_EQ(field->CellAt({10, 5})->blockColor, C::Blue);
}

// The pointer is at the centre of a free column, so its height alone forbids the drop.
TEST_F(PieceTest, PointerBelowTheBoardCannotDrop) {
    BlockGroup* g = Offer(0, 1, {C::Red});
    Hold(g, 0.0f, -4.8f);
    EXPECT_FALSE(g->canPut);
    Release(0.0f, -4.8f);
    EXPECT_TRUE(InOffer(g));
}

// In this step a wrong column hides the preview altogether, where a full column would tint it red.
// The refused piece stays in slot 0 and is dragged again, now to column 5.
TEST_F(PieceTest, TutorialStep1AcceptsOnlyColumn5) {
    field->SetTutorialStep(1);
    BlockGroup* g = Offer(0, 1, {C::Yellow});
    Hold(g, GameField::LocalX(4));
    EXPECT_FALSE(g->canPut);
    EXPECT_FALSE(field->preview->gameObject()->activeSelf());
    Release(GameField::LocalX(4));
    EXPECT_TRUE(InOffer(g));
    Offer(1, 1, {C::Red});
    Hold(g, GameField::LocalX(5));
    EXPECT_TRUE(g->canPut);
    Release(GameField::LocalX(5));
    // The tutorial moves on at the release itself, before the board has settled.
    EXPECT_EQ(record->tutorialStep, 2);
    Settle();
    EXPECT_EQ(field->CellAt({1, 5})->blockColor, C::Yellow);
}

TEST_F(PieceTest, APopupDuringTheDragSendsThePieceHome) {
    bool popup = false;
    // The hook reads the local flag by reference, so the test can open the popup in the middle of
    // the drag.
    field->hooks.isPopupShowing = [&popup] { return popup; };
    BlockGroup* g = Offer(0, 1, {C::Red});
    Hold(g, 0.0f);
    popup = true;
    // One frame is enough for the drag to notice the popup and let the piece go.
    driver.Frame();
    EXPECT_LT(g->transform()->localScale().x, 1.01f);
    EXPECT_FLOAT_EQ(g->cubes[0]->transform()->localScale().x, 0.47f);  // small layout again
    // The pointer is still over a free column, but the drag has already ended, so this release
    // must not place the piece.
    Release(0.0f);
    driver.Seconds(0.4f);
    EXPECT_EQ(g->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(InOffer(g));
    EXPECT_EQ(field->totalStep, 0);
}

// The flag is set by hand, without a real move. The press must then leave no trace: the piece is
// not held and no preview cells are made.
TEST_F(PieceTest, PiecesCannotBeGrabbedWhileTheBoardMoves) {
    BlockGroup* g = Offer(0, 1, {C::Red});
    field->isMoving = true;
    Hold(g, 0.0f);
    EXPECT_FALSE(g->isClick);
    EXPECT_TRUE(field->previewBlocks.empty());
}

}  // namespace

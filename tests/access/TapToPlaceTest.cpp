// Tap to place, as a player taps the screen: a tap on a piece picks it (it lifts, its landing
// preview shows), a tap on a column moves it there, a second tap there (or on the piece) drops
// it, a tap anywhere else puts it back; dragging works beside it.
#include "access/AccessFixture.h"
#include "game_ui/LandingPreview.h"

namespace {

struct TapToPlaceTest : AccessFixture {
    LandingPreview* preview() { return field()->GetComponent<LandingPreview>(); }
};

TEST_F(TapToPlaceTest, ATapPicksATapOnAColumnMovesItATapThereAgainDropsIt) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    BlockGroup* g = Slot(0);
    ASSERT_TRUE(g);
    const int W = g->Width();
    TapPiece(0);
    ASSERT_EQ(picker()->held(), g);
    EXPECT_TRUE(g->isClick);
    d.Frame();
    EXPECT_TRUE(preview()->shown);
    const int first = picker()->column();
    EXPECT_GE(first, g->FirstColumn());
    // Another column where it fits.
    int target = 0;
    std::vector<std::pair<int, int>> cells;
    for (int c = g->LastColumn(); c >= g->FirstColumn() && !target; --c)
        if (c != first && DemoPlayer::Landing(f, g, c, cells)) target = c;
    ASSERT_NE(target, 0);
    const int steps = f->totalStep;
    TapColumn(W, target);
    EXPECT_EQ(picker()->held(), g) << "the first tap on a column only moves the piece";
    EXPECT_EQ(picker()->column(), target);
    EXPECT_EQ(f->totalStep, steps);
    d.Frame();
    EXPECT_EQ(preview()->leftColumn, W == 3 ? target - 1 : target);
    TapColumn(W, target);
    Settle();
    EXPECT_EQ(f->totalStep, steps + 1);
    EXPECT_FALSE(picker()->held());
    EXPECT_EQ(Slot(0), nullptr) << "the piece left the offer";
}

TEST_F(TapToPlaceTest, ATapElsewherePutsItBackAndATapOnAnotherPiecePicksThatOne) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    BlockGroup* a = Slot(0);
    BlockGroup* b = Slot(1);
    ASSERT_TRUE(a && b);
    TapPiece(0);
    ASSERT_EQ(picker()->held(), a);
    TapPiece(1);
    EXPECT_EQ(picker()->held(), b);
    EXPECT_FALSE(a->isClick) << "the first piece went home";
    // Above the board, where nothing takes a tap (the score).
    const engine::Vector3 top = f->gameCenter->TransformPoint({0, GameField::LocalY(1) + 1.2f, 0});
    sdltest::Tap(d, f->MainCamera()->WorldToScreenPoint(top).xy());
    EXPECT_FALSE(picker()->held());
    EXPECT_FALSE(b->isClick);
    d.Seconds(0.5f);
    EXPECT_EQ(b->transform()->localPosition(), (engine::Vector3{0, 0, 0})) << "back in its slot";
    EXPECT_EQ(f->totalStep, 0);
    // The picked piece tapped again drops where it is aimed.
    TapPiece(1);
    ASSERT_EQ(picker()->held(), b);
    const int steps = f->totalStep;
    TapPiece(1);
    Settle();
    EXPECT_EQ(f->totalStep, steps + 1);
}

TEST_F(TapToPlaceTest, WhereThePieceDoesNotFitTheDropIsRefusedAndItStaysPicked) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    // Column 9 full to the bottom row: nothing fits under it.
    for (int row = 1; row <= 10; ++row)
        if (!f->CellAt({row, 9})) f->PlaceCell({row, 9}, row % 2 ? ColorType::Blue : ColorType::Yellow, ColorType::None);
    BlockGroup* g = Slot(0);
    ASSERT_TRUE(g);
    TapPiece(0);
    ASSERT_EQ(picker()->held(), g);
    TapColumn(g->Width(), g->LastColumn());
    ASSERT_EQ(picker()->column(), g->LastColumn());
    const long long frame = engine::Time::frameCount();
    TapColumn(g->Width(), g->LastColumn());
    d.Frames(3);
    EXPECT_EQ(picker()->held(), g);
    EXPECT_TRUE(Played("drop_fail", frame));
    EXPECT_EQ(f->totalStep, 0);
}

TEST_F(TapToPlaceTest, DraggingStillDropsAPiece) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    BlockGroup* g = Slot(2);
    ASSERT_TRUE(g);
    const int column = FirstFit(g);
    ASSERT_NE(column, 0);
    d.PressWorld(g->transform()->position());
    d.Frame();
    for (int i = 1; i <= 6; ++i) {
        const engine::Vector3 from = g->transform()->position(), to = DemoPlayer::DropPoint(f, g->Width(), column);
        d.MoveWorld(from + (to - from) * (static_cast<float>(i) / 6.0f));
        d.Frame();
    }
    d.ReleaseWorld(DemoPlayer::DropPoint(f, g->Width(), column));
    Settle();
    EXPECT_EQ(f->totalStep, 1);
    EXPECT_FALSE(picker()->held());
}

}  // namespace

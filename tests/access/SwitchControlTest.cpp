// Switch control: the game highlights the offered pieces and the screen's buttons in turn, then a
// picked piece's columns and "Put back", or a popup's controls; one key or a tap anywhere chooses
// the highlighted one. Each item stays for the player's scan time.
#include "access/AccessFixture.h"
#include "engine/Input.h"
#include "game_ui/RevivalPopup.h"
#include "game_ui/SwitchScan.h"

namespace {

struct SwitchControlTest : AccessFixture {
    void SetUp() override {
        AccessFixture::SetUp();
        data().switchControl = true;
        data().scanMs = 500;
    }
    SwitchScan* scan() { return SwitchScan::inst.get(); }
    // Frames until the scan highlights what `want` accepts (false if it never does).
    template <class F>
    bool WaitFor(F want, int maxFrames = 3000) {
        return d.RunUntil([&] { return scan()->current() && want(*scan()->current()); }, maxFrames);
    }
};

TEST_F(SwitchControlTest, EachItemStaysForTheScanTimeInTurn) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    d.Frames(2);
    ASSERT_TRUE(scan()->current());
    const std::vector<SwitchScan::Item> items = scan()->Items();
    ASSERT_GE(items.size(), 4u);  // three pieces and the screen's buttons
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[static_cast<size_t>(i)].piece.get(), Slot(i));
    EXPECT_TRUE(items[3].control) << "then the buttons";
    // 0.5 s per item at 60 frames a second: the highlight moves on every 30 frames; at 2 s per
    // item, every 120.
    for (const int ms : {500, 2000}) {
        data().scanMs = ms;
        ASSERT_TRUE(WaitFor([&](const SwitchScan::Item& it) { return it.piece.get() == Slot(0); }));
        ASSERT_TRUE(WaitFor([&](const SwitchScan::Item& it) { return it.piece.get() == Slot(1); }));
        int frames = 0;
        while (scan()->current()->piece.get() == Slot(1) && frames < 1000) {
            d.Frame();
            ++frames;
        }
        EXPECT_NEAR(frames, ms * 60 / 1000, 1) << ms << " ms";
        EXPECT_EQ(scan()->current()->piece.get(), Slot(2));
    }
}

TEST_F(SwitchControlTest, OneKeyPicksThePieceAndDropsItInTheHighlightedColumn) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    BlockGroup* g = Slot(1);
    ASSERT_TRUE(WaitFor([&](const SwitchScan::Item& it) { return it.piece.get() == g; }));
    sdltest::Key(d, SDLK_SPACE);
    ASSERT_EQ(picker()->held(), g);
    // Now the columns, then "Put back".
    const std::vector<SwitchScan::Item> items = scan()->Items();
    ASSERT_EQ(items.size(), static_cast<size_t>(g->LastColumn() - g->FirstColumn() + 2));
    EXPECT_EQ(items.front().column, g->FirstColumn());
    EXPECT_EQ(items.back().control.get(), scan()->putBackButton());
    const int target = g->LastColumn();
    ASSERT_TRUE(WaitFor([&](const SwitchScan::Item& it) { return it.column == target; }));
    EXPECT_EQ(picker()->column(), target) << "the piece and its preview follow the scan";
    sdltest::Key(d, SDLK_RETURN);
    Settle();
    EXPECT_EQ(f->totalStep, 1);
    EXPECT_FALSE(picker()->held());
}

TEST_F(SwitchControlTest, ATapAnywhereIsTheSwitchAndPutBackSendsThePieceHome) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    BlockGroup* g = Slot(0);
    ASSERT_TRUE(WaitFor([&](const SwitchScan::Item& it) { return it.piece.get() == g; }));
    // A tap on the board, far from the piece: it chooses the highlighted piece, nothing else.
    sdltest::Tap(d, ColumnPoint(1, 9));
    ASSERT_EQ(picker()->held(), g);
    ASSERT_TRUE(WaitFor([&](const SwitchScan::Item& it) { return it.control && it.control.get() == scan()->putBackButton(); }));
    EXPECT_NE(engine::FocusRing::focused(), nullptr) << "the ring is on Put back";
    sdltest::Tap(d, {5, 5});
    EXPECT_FALSE(picker()->held());
    EXPECT_EQ(f->totalStep, 0);
    // Switched off: taps reach the game again.
    data().switchControl = false;
    d.Seconds(0.5f);
    EXPECT_FALSE(engine::Input::pointerCaptured());
    TapPiece(0);
    EXPECT_EQ(picker()->held(), Slot(0));
}

TEST_F(SwitchControlTest, APopupsControlsAreScannedAndChosen) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    auto* revival = VektaFramework::PopupManager::Instance()->Show<RevivalPopup>();
    ASSERT_TRUE(revival);
    d.Frames(30);
    const std::vector<SwitchScan::Item> items = scan()->Items();
    ASSERT_FALSE(items.empty());
    for (const auto& it : items) {
        ASSERT_TRUE(it.control);
        EXPECT_TRUE(it.control->transform()->IsChildOf(revival->transform())) << it.control->gameObject()->name();
    }
    engine::Selectable* cancel = Control("btnCancel");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(WaitFor([&](const SwitchScan::Item& it) { return it.control.get() == cancel; }));
    sdltest::Key(d, SDLK_SPACE);
    d.Frames(30);
    EXPECT_FALSE(revival->gameObject()->activeInHierarchy());
}

}  // namespace

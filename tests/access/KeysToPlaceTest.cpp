// Play by keys, as a keyboard or a gamepad sends them through SDL: 1, 2, 3 (or the arrows and
// Return while none is held) pick a piece, the arrows move it across the columns, Return drops
// it and Escape puts it back; R and B press the refresh and rainbow buttons; Tab and the up and
// down arrows move a visible ring through the buttons of the screen or of the popup on top, and
// Return presses the one in the ring.
#include "access/AccessFixture.h"
#include "app_ui/AppHooks.h"
#include "app_ui/AppInit.h"
#include "app_ui/SettingPopup.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/MainUI.h"

namespace {

using engine::FocusRing;

struct KeysToPlaceTest : AccessFixture {
    // The names of the controls the ring visits with Tab, until it comes round again.
    std::vector<std::string> TabRound() {
        std::vector<std::string> names;
        sdltest::Key(d, SDLK_TAB);
        engine::Selectable* first = FocusRing::focused();
        if (!first) return names;
        do {
            names.push_back(FocusRing::focused()->gameObject()->name());
            sdltest::Key(d, SDLK_TAB);
        } while (FocusRing::focused() && FocusRing::focused() != first && names.size() < 40);
        return names;
    }
    static bool Inside(engine::Selectable* s, engine::GameObject* root) {
        return s && s->transform()->IsChildOf(root->transform());
    }
};

TEST_F(KeysToPlaceTest, ADigitPicksTheArrowsAimAndReturnDrops) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    BlockGroup* g = Slot(1);
    ASSERT_TRUE(g);
    sdltest::Key(d, SDLK_2);
    ASSERT_EQ(picker()->held(), g);
    // Right until the last column, where it stays; then one back.
    for (int i = 0; i < 10; ++i) sdltest::Key(d, SDLK_RIGHT);
    EXPECT_EQ(picker()->column(), g->LastColumn());
    sdltest::Key(d, SDLK_LEFT);
    EXPECT_EQ(picker()->column(), g->LastColumn() - 1);
    EXPECT_EQ(f->putColumn, g->LastColumn() - 1);
    sdltest::Key(d, SDLK_RETURN);
    Settle();
    EXPECT_EQ(f->totalStep, 1);
    EXPECT_EQ(Slot(1), nullptr);
}

TEST_F(KeysToPlaceTest, WithNothingHeldTheArrowsRingThePiecesAndReturnPicksTheOneInTheRing) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    sdltest::Key(d, SDLK_RIGHT);
    EXPECT_EQ(picker()->ringSlot(), 0);
    const engine::Rect ring = FocusRing::shownRect();
    const engine::Rect piece = PiecePicker::ScreenRectOf(Slot(0));
    EXPECT_GT(ring.width, piece.width);  // drawn around the piece
    EXPECT_LT(ring.x, piece.x);
    sdltest::Key(d, SDLK_RIGHT);
    sdltest::Key(d, SDLK_RIGHT);
    EXPECT_EQ(picker()->ringSlot(), 2);
    sdltest::Key(d, SDLK_RIGHT);
    EXPECT_EQ(picker()->ringSlot(), 0) << "round again";
    sdltest::Key(d, SDLK_LEFT);
    EXPECT_EQ(picker()->ringSlot(), 2);
    sdltest::Key(d, SDLK_SPACE);
    EXPECT_EQ(picker()->held(), Slot(2));
    EXPECT_EQ(f->totalStep, 0);
}

TEST_F(KeysToPlaceTest, EscapePutsTheHeldPieceBackAndOnlyThenIsTheBackKey) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    AppInit::Instance();
    int backs = 0;
    auto keep = appHooks.backPressed;
    appHooks.backPressed = [&backs] { ++backs; };
    sdltest::Key(d, SDLK_1);
    ASSERT_TRUE(picker()->held());
    sdltest::Key(d, SDLK_ESCAPE);
    EXPECT_FALSE(picker()->held());
    EXPECT_EQ(backs, 0) << "one press, one thing";
    sdltest::Key(d, SDLK_ESCAPE);
    EXPECT_EQ(backs, 1);
    appHooks.backPressed = keep;
}

TEST_F(KeysToPlaceTest, RAndBPressTheRefreshAndRainbowButtons) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    data().SetRefreshTimes(2);
    MainUI::inst->ShowRefreshTimes();
    d.Frame();
    sdltest::Key(d, SDLK_1);  // a held piece goes home first
    sdltest::Key(d, SDLK_r);
    Settle();
    EXPECT_EQ(data().refreshTimes, 1);
    EXPECT_EQ(data().nowRefreshTimes, 1);
    EXPECT_FALSE(picker()->held());
    f->SetColourProgress(100000);
    d.Frame();
    sdltest::Key(d, SDLK_b);
    Settle();
    int rainbow = 0;
    for (BlockGroup* g : f->_cubeGroups)
        if (engine::Exists(g) && g->isColour) ++rainbow;
    EXPECT_EQ(rainbow, 1);
}

TEST_F(KeysToPlaceTest, TabRingsTheScreensButtonsAndThenThoseOfThePopupOnTop) {
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    const std::vector<std::string> board = TabRound();
    for (const char* name : {"settingBtn_EN", "colorBlockBtn", "refreshBtn"})
        EXPECT_NE(std::find(board.begin(), board.end(), name), board.end()) << name;
    // Reading order: the settings button (top right) before the refresh button (under the board).
    EXPECT_LT(std::find(board.begin(), board.end(), "settingBtn_EN"), std::find(board.begin(), board.end(), "refreshBtn"));
    // Shift+Tab goes back.
    engine::Selectable* at = FocusRing::focused();
    sdltest::ShiftKey(d, SDLK_TAB);
    sdltest::Key(d, SDLK_TAB);
    EXPECT_EQ(FocusRing::focused(), at);
    // The ring on the settings button, Return: the settings open and the ring goes in with them.
    while (FocusRing::focused()->gameObject()->name() != "settingBtn_EN") sdltest::Key(d, SDLK_DOWN);
    sdltest::Key(d, SDLK_RETURN);
    d.Frames(30);
    SettingPopup* settings = nullptr;
    for (auto* p : engine::World::FindObjectsOfType<SettingPopup>()) settings = p;
    ASSERT_TRUE(settings && settings->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Inside(FocusRing::focused(), settings->gameObject()));
    const std::vector<std::string> popup = TabRound();
    EXPECT_GE(popup.size(), 8u);
    for (int i = 0; i < 12; ++i) {
        sdltest::Key(d, SDLK_TAB);
        EXPECT_TRUE(Inside(FocusRing::focused(), settings->gameObject())) << "only the popup's controls";
    }
    // A toggle in the ring flips with Return; "Continue" closes the popup.
    while (FocusRing::focused()->gameObject()->name() != "shakeActivate") sdltest::Key(d, SDLK_TAB);
    const bool before = data().isOpenShake;
    sdltest::Key(d, SDLK_RETURN);
    EXPECT_NE(data().isOpenShake, before);
    while (FocusRing::focused()->gameObject()->name() != "Continue") sdltest::Key(d, SDLK_TAB);
    sdltest::Key(d, SDLK_RETURN);
    d.Frames(30);
    EXPECT_FALSE(settings->gameObject()->activeInHierarchy());
    // A tap hides the ring.
    sdltest::Key(d, SDLK_TAB);
    ASSERT_TRUE(FocusRing::focused());
    sdltest::Tap(d, {5, 5});
    EXPECT_FALSE(FocusRing::focused());
    EXPECT_EQ(FocusRing::shownRect().width, 0);
}

TEST_F(KeysToPlaceTest, AGamepadPlaysWithTheSameKeys) {
    sdltest::VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    GameField* f = StartGame();
    ASSERT_TRUE(f);
    pad.Press(d, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(picker()->ringSlot(), 0);
    pad.Press(d, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(picker()->held(), Slot(0));
    const int column = picker()->column();
    pad.Press(d, column < Slot(0)->LastColumn() ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_NE(picker()->column(), column);
    pad.Press(d, SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(picker()->held());
    pad.Press(d, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad.Press(d, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(picker()->held());
    pad.Press(d, SDL_CONTROLLER_BUTTON_A);
    Settle();
    EXPECT_EQ(f->totalStep, 1);
}

}  // namespace

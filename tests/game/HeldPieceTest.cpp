// A piece in the player's hand, in the real game scene with the real pointer: an interrupted drag
// puts it back (never dropped by a later tap), a gesture faster than a frame lands as a slow one,
// a press the board cannot take yet is answered, and a held piece is drawn above the finger and
// drops only where it is seen over the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app_ui/AppScreens.h"
#include "board/GameField.h"
#include "engine/AppLifecycle.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/LandingPreview.h"
#include "platform/AdMask.h"
#include "record/GameDataManager.h"

using namespace engine;
using C = ColorType;

namespace {

class HeldPieceTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (VektaFramework::AdMask::isMasking) VektaFramework::AdMask::Instance()->Hide();
        AppLifecycle::EnterForeground();
        World::Reset();
        GameServices::Reset();
    }
    // A returning player's game: row 1 full, three pieces of heights 1, 2 and 3 (one column each).
    GameField* Start() {
        GameData* d = GameDataManager::Instance()->data.get();
        d->tutorialStep = 7;
        d->round = 1;
        d->colorIndex = 1;  // Blue, Red, Yellow
        d->totalStep = 0;
        d->score = 0;
        d->mapBlockList.clear();
        for (int c = 1; c <= 9; ++c) d->mapBlockList.push_back({1, c, c % 2 ? C::Blue : C::Yellow, C::None});
        d->blockGroupList = {{0, 1, {C::Red}}, {1, 3, {C::Red, C::Blue}}, {2, 4, {C::Red, C::Yellow, C::Blue}}};
        SceneManager::LoadScene(1);
        AppScreens::Wire();
        driver.Frames(2);
        GameField* f = GameField::inst.get();
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        Settle(f);
        auto real = gameHooks.playSound;
        gameHooks.playSound = [this, real](const std::string& key) {
            sounds.push_back(key);
            if (real) real(key);
        };
        return f;
    }
    void Settle(GameField* f) {
        ASSERT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 20000));
    }
    BlockGroup* InSlot(GameField* f, int slot) {
        for (BlockGroup* g : f->_cubeGroups)
            if (Exists(g) && g->index == slot) return g;
        return nullptr;
    }
    static Vector3 Over(GameField* f, BlockGroup* g, int column) { return DemoPlayer::DropPoint(f, g->Width(), column); }
    // Pressed on the piece and dragged over `column` (two frames).
    void Grab(GameField* f, BlockGroup* g, int column) {
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        driver.MoveWorld(Over(f, g, column));
        driver.Frame();
    }
    // Back in its slot, small, not held and no preview of it.
    void ExpectHome(GameField* f, BlockGroup* g) {
        ASSERT_TRUE(Exists(g));
        EXPECT_FALSE(g->isClick);
        EXPECT_EQ(g->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_FLOAT_EQ(g->cubes[0]->transform()->localScale().x, 0.47f);
        EXPECT_FALSE(f->preview->gameObject()->activeSelf());
        EXPECT_FALSE(f->GetComponent<LandingPreview>()->shown);
    }
    int Heard(const std::string& key) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), key)); }

    Driver driver;
    std::vector<std::string> sounds;
};

struct Interruption {
    const char* what;
    std::function<void(Driver&, Vector3 at)> interrupt;  // while the piece is held over `at`
};

TEST_F(HeldPieceTest, AnInterruptedDragPutsThePieceBackAndNoLaterTapDropsIt) {
    const Interruption cases[] = {
        {"the app goes to the background and the release comes while it is away",
         [](Driver& d, Vector3 at) {
             AppLifecycle::EnterBackground();
             d.Frames(3);
             d.ReleaseWorld(at);
             d.Frames(3);
             AppLifecycle::EnterForeground();
         }},
        {"the app goes to the background and the release never comes",
         [](Driver& d, Vector3) {
             AppLifecycle::EnterBackground();
             d.Frames(3);
             AppLifecycle::EnterForeground();
         }},
        {"the touch is cancelled",
         [](Driver& d, Vector3 at) {
             Input::InjectPointerCancel();
             d.ReleaseWorld(at);
             d.Frame();
         }},
        {"a popup opens and closes while the pointer is held",
         [](Driver& d, Vector3) {
             AppScreens::Open("SettingPopup");
             d.Frames(30);
             VektaFramework::PopupManager::Instance()->CloseDialog("SettingPopup");
             d.Seconds(1);
         }},
        {"an advert comes and goes while the pointer is held",
         [](Driver& d, Vector3) {
             VektaFramework::AdMask::Instance()->ShowEmpty();
             d.Frames(3);
             VektaFramework::AdMask::Instance()->Hide();
             d.Frame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameField* f = Start();
        ASSERT_NE(f, nullptr);
        BlockGroup* g = InSlot(f, 0);
        ASSERT_NE(g, nullptr);
        Grab(f, g, 3);
        ASSERT_TRUE(g->isClick);
        c.interrupt(driver, Over(f, g, 3));
        // Back at the game, the player moves the pointer over the board and taps elsewhere.
        driver.MoveWorld(Over(f, g, 7));
        driver.Frame();
        driver.TapWorld(Over(f, g, 7));
        driver.Seconds(0.5f);
        EXPECT_EQ(f->totalStep, 0);
        EXPECT_EQ(f->mapBlockList.Count(), 9);
        ExpectHome(f, g);
        // It is picked up and dropped as usual afterwards.
        Grab(f, g, 7);
        driver.ReleaseWorld(Over(f, g, 7));
        driver.Frame();
        Settle(f);
        EXPECT_EQ(f->totalStep, 1);
        EXPECT_NE(f->CellAt({2, 7}), nullptr);
        World::Reset();
        GameServices::Reset();
    }
}

// A press on another piece while one is still held (its release was lost): the first goes home,
// the second is taken.
TEST_F(HeldPieceTest, APressWithoutTheLastReleaseSendsTheHeldPieceHome) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    BlockGroup* first = InSlot(f, 0);
    BlockGroup* second = InSlot(f, 1);
    Grab(f, first, 3);
    driver.PressWorld(second->transform()->position());
    driver.Frame();
    EXPECT_FALSE(first->isClick);
    EXPECT_TRUE(second->isClick);
    driver.MoveWorld(Over(f, second, 6));
    driver.Frame();
    driver.ReleaseWorld(Over(f, second, 6));
    driver.Frame();
    Settle(f);
    EXPECT_EQ(f->totalStep, 1);
    EXPECT_EQ(f->CellAt({2, 3}), nullptr);
    EXPECT_NE(f->CellAt({2, 6}), nullptr);
    ExpectHome(f, first);
}

// Press, drag and release all between two frames (a quick flick on a slow frame) land where the
// release was, as the same drag spread over frames does.
TEST_F(HeldPieceTest, AGestureWithinOneFrameLandsAsASlowerDrag) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    // Two of the three pieces: the third would bring the next offer and its new line.
    const int columns[] = {1, 9};
    int slot = 0;
    for (int column : columns) {
        SCOPED_TRACE(column);
        BlockGroup* g = InSlot(f, slot++);
        ASSERT_NE(g, nullptr);
        const Vector3 from = g->transform()->position(), to = Over(f, g, column);
        driver.PressWorld(from);
        driver.MoveWorld((from + to) * 0.5f);
        driver.MoveWorld(to);
        driver.ReleaseWorld(to);
        driver.Frames(3);
        Settle(f);
        EXPECT_EQ(f->totalStep, slot);
        Block* landed = f->CellAt({2, column});
        ASSERT_NE(landed, nullptr);
        EXPECT_EQ(landed->blockColor, C::Red);
    }
}

TEST_F(HeldPieceTest, APressWhileTheBoardMovesIsAnsweredAndTakesNothing) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    BlockGroup* dropped = InSlot(f, 0);
    Grab(f, dropped, 2);
    driver.ReleaseWorld(Over(f, dropped, 2));
    driver.Frame();
    ASSERT_TRUE(f->isMoving);
    BlockGroup* g = InSlot(f, 1);
    const int caught = Heard("catch_block");
    driver.PressWorld(g->transform()->position());
    driver.Frame();
    driver.Frames(3);
    EXPECT_FALSE(g->isClick);
    EXPECT_EQ(Heard("press_wait"), 1);
    EXPECT_EQ(Heard("catch_block"), caught);
    EXPECT_GT(std::abs(g->transform()->localRotationZ()), 1.0f);  // it shakes its head
    driver.ReleaseWorld(g->transform()->position());
    Settle(f);
    driver.Seconds(0.5f);
    EXPECT_FLOAT_EQ(g->transform()->localRotationZ(), 0.0f);
    ExpectHome(f, g);
    // Once the board is still, the same press takes it.
    Grab(f, g, 6);
    EXPECT_TRUE(g->isClick);
}

// Every height: the lowest cell is drawn the same gap above the pointer, and the drop (and its
// preview) needs that cell over the board.
TEST_F(HeldPieceTest, AHeldPieceIsDrawnAboveThePointerAndDropsOnlyOverTheBoard) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    const float g = f->gameFieldScale;
    const float pitch = GameField::kPitch * g;
    // The board's lower edge in the world: row 10's centre, half a pitch lower.
    const float boardBottom = f->gameCenter->TransformPoint(GameField::LocalCenter({10, 5})).y - pitch / 2;
    float gap = -1;
    for (int slot = 0; slot < 3; ++slot) {
        BlockGroup* piece = InSlot(f, slot);
        ASSERT_NE(piece, nullptr);
        SCOPED_TRACE(piece->Height());
        const Vector3 over = Over(f, piece, 5);
        driver.PressWorld(piece->transform()->position());
        driver.Frame();
        // Pointer heights around the one that puts the lowest cell's edge on the board's edge.
        for (float dy : {-0.6f, -0.05f, 0.05f, 0.6f}) {
            SCOPED_TRACE(dy);
            float lowest = 1e9f;
            driver.MoveWorld({over.x, boardBottom - 0.63f * g + dy * g, 0});
            driver.Frame();
            const float pointer = piece->transform()->position().y;
            for (Block* b : piece->cubes) lowest = std::min(lowest, b->transform()->position().y - pitch / 2);
            if (gap < 0) gap = lowest - pointer;
            EXPECT_NEAR(lowest - pointer, gap, 1e-3f);
            EXPECT_EQ(piece->canPut, lowest >= boardBottom - 1e-3f);
            EXPECT_EQ(f->GetComponent<LandingPreview>()->shown, piece->canPut);
        }
        // The old reach: a little above the slot, far below the board.
        driver.MoveWorld(piece->transform()->parent()->position() + Vector3{0, 0.4f * g, 0});
        driver.Frame();
        EXPECT_FALSE(piece->canPut);
        driver.ReleaseWorld(piece->transform()->parent()->position() + Vector3{0, 0.4f * g, 0});
        driver.Seconds(0.5f);
        ExpectHome(f, piece);
    }
    EXPECT_GT(gap, 0.5f * g);
    EXPECT_EQ(f->totalStep, 0);
}

}  // namespace

// The floating group scores and the tap ripple in the real game scene.
#include <gtest/gtest.h>

#include "board/Block.h"
#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/pool/PoolManager.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/BlockScoreCount.h"
#include "game_ui/ClickEffect.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/MainUI.h"
#include "game_ui/RevivalPopup.h"
#include "record/GameDataManager.h"
#include "support/GameStart.h"

using namespace engine;

namespace {

class BoardFeedbackTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    GameData* Data() { return GameDataManager::Instance()->data.get(); }
    // A returning player's game (no tutorial) in the game scene, settled for the first move.
    GameField* Start(int round = 0) {
        Data()->tutorialStep = 7;
        Data()->round = round;
        return StartGameScene(driver);
    }
    static std::vector<BlockScoreCount*> Labels() { return World::FindObjectsOfType<BlockScoreCount>(); }
    ClickEffect* Ripple() {
        for (auto* c : World::FindObjectsOfType<ClickEffect>()) return c;
        return nullptr;
    }
    Driver driver;
};

TEST_F(BoardFeedbackTest, GroupScoreFloatsAboveItsCellInTheGroupColourAndGoesBackToThePool) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->hooks.showGroupScore) << "the game scene fills the board's floating-score hook";
    // A cell low on the board: one unit above it nothing else is in the label's way (the top rows'
    // labels make room for the score).
    Block* cell = nullptr;
    BoardPos at{};
    f->mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
        if (!cell || k.row > at.row) {
            cell = b;
            at = k;
        }
    });
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(Labels().empty());

    f->hooks.showGroupScore(at.row, at.column, ColorType::Red, 15);
    auto shown = Labels();
    ASSERT_EQ(shown.size(), 1u);
    BlockScoreCount* label = shown[0];
    ASSERT_TRUE(label->score);
    EXPECT_EQ(label->score->text, "+15");
    EXPECT_EQ(label->score->color, label->colorList[static_cast<size_t>(ColorType::Red)]);
    EXPECT_NE(label->colorList[static_cast<size_t>(ColorType::Red)], label->colorList[static_cast<size_t>(ColorType::Blue)]);
    EXPECT_EQ(label->transform()->parent(), MainUI::inst->scoreContent->transform());
    const Vector3 cellAt = cell->transform()->position();
    driver.Frame();
    const Vector3 p = label->transform()->position();
    EXPECT_NEAR(p.x, cellAt.x, 1e-4f);
    EXPECT_NEAR(p.y, cellAt.y + 1, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);

    // Fully shown through the hold, gone and parked in the pool once the fade has ended.
    driver.Seconds(0.6f);
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(label->score->color.a, 1.0f);
    driver.Seconds(0.42f);
    EXPECT_FALSE(label->gameObject()->activeInHierarchy());
    EXPECT_EQ(VektaFramework::PoolManager::Instance()->IdleCount("BlockScoreCount"), 1);

    // The next group takes the parked label again, opaque and in its own colour.
    driver.Seconds(0.2f);
    f->hooks.showGroupScore(at.row, at.column, ColorType::Blue, 7);
    shown = Labels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], label);
    EXPECT_EQ(label->score->text, "+7");
    EXPECT_EQ(label->score->color, label->colorList[static_cast<size_t>(ColorType::Blue)]);
    EXPECT_FLOAT_EQ(label->score->color.a, 1.0f);
}

TEST_F(BoardFeedbackTest, LabelsWithoutABoardCellOrOutsideTheColoursStayHarmless) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    // An empty board place: the label floats above where that cell would be.
    BoardPos empty{0, 0};
    for (int r = 1; r <= 10 && empty.row == 0; ++r)
        for (int c = 1; c <= 9; ++c)
            if (!f->CellAt({r, c})) {
                empty = {r, c};
                break;
            }
    ASSERT_NE(empty.row, 0);
    // The value 42 lies outside the label's colour list. It must fall back to white instead of
    // reading past the end.
    f->hooks.showGroupScore(empty.row, empty.column, static_cast<ColorType>(42), 3);
    auto shown = Labels();
    ASSERT_EQ(shown.size(), 1u);
    // With no block to take the position from, the place is worked out from the cell's coordinates
    // and turned into world space by the board's content.
    const Vector3 place = f->blockContent->TransformPoint(GameField::LocalCenter(empty));
    EXPECT_NEAR(shown[0]->transform()->position().y, place.y + 1, 1e-4f);
    EXPECT_EQ(shown[0]->score->text, "+3");
    EXPECT_EQ(shown[0]->score->color, Color::White());
    driver.Seconds(1.1f);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(BoardFeedbackTest, TapMovesTheRippleAndRestartsTheIdleAdvertTimer) {
    GameField* f = Start(3);
    ASSERT_NE(f, nullptr);
    int interstitials = 0;
    gameHooks.showInterstitial = [&] { ++interstitials; };
    ClickEffect* ripple = Ripple();
    ASSERT_NE(ripple, nullptr) << "the main screen opens the ripple when it starts";
    ASSERT_TRUE(ripple->clickSpine);
    EXPECT_FALSE(VektaFramework::PopupManager::Instance()->IsShowing());

    driver.Seconds(20);
    const Vector2 screen{300, 1200};
    driver.Tap(screen);
    EXPECT_LT(f->checkClickTime, 0.1f);
    ASSERT_TRUE(ripple->clickSpine->gameObject()->activeInHierarchy());
    const TrackEntry* anim = ripple->clickSpine->state().GetCurrent(0);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->animationName, "animation");
    EXPECT_FALSE(anim->loop);
    const Vector2 seen = ripple->uiCanvas->WorldToScreen(ripple->clickSpine->transform()->position());
    EXPECT_NEAR(seen.x, screen.x, 0.5f);
    EXPECT_NEAR(seen.y, screen.y, 0.5f);
    // Nothing of the ripple takes the pointer: pieces and buttons under it stay reachable.
    for (const auto& hit : EventSystem::RaycastAll(screen))
        EXPECT_FALSE(hit.gameObject && hit.gameObject->transform()->IsChildOf(ripple->transform()));
    // Its animation over, the ripple hides until the next tap.
    driver.Seconds(0.6f);
    EXPECT_FALSE(ripple->clickSpine->gameObject()->activeInHierarchy());

    // A dialog opened later does not cover the next ripple, and its buttons still take the tap.
    auto* revival = VektaFramework::PopupManager::Instance()->Show<RevivalPopup>();
    ASSERT_NE(revival, nullptr);
    driver.Frame();
    ASSERT_TRUE(revival->btnRestart);
    const Vector2 onButton =
        VektaFramework::PopupManager::Instance()->dialogCanvas->WorldToScreen(revival->btnRestart->transform()->position());
    driver.PointerDown(onButton);
    driver.Frame();
    EXPECT_GT(ripple->transform()->GetSiblingIndex(), revival->transform()->GetSiblingIndex());
    EXPECT_TRUE(ripple->clickSpine->gameObject()->activeInHierarchy());
    const auto hits = EventSystem::RaycastAll(onButton);
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().gameObject->transform()->IsChildOf(revival->btnRestart->transform()));
    driver.PointerUp(onButton);
    revival->gameObject()->SetActive(false);
    driver.Frame();

    // 20 s before and 25 s after the tap: more than the 30 s limit in all, but not since the tap.
    driver.Seconds(25);
    EXPECT_EQ(interstitials, 0);
    driver.Seconds(6);
    EXPECT_EQ(interstitials, 1);
}

TEST_F(BoardFeedbackTest, NewRecordConfettiBurstsAndIsDestroyedOnceItsPiecesHaveFallen) {
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(MainUI::inst);
    // Taken before the burst, so the same count at the end shows that no particle system was left
    // over.
    const auto before = World::FindObjectsOfType<ParticleSystem>().size();
    MainUI::inst->ShowBestScore();
    // These pointers turn empty when their object is destroyed, which is what the check at the end
    // relies on; raw pointers would be left dangling.
    std::vector<Ptr<ParticleSystem>> confetti;
    for (auto* ps : World::FindObjectsOfType<ParticleSystem>())
        if (ps->gameObject()->name() == "PS_NewRecordConfetti") confetti.push_back(ps);
    ASSERT_FALSE(confetti.empty());
    // The pieces are counted only after a frame, once the systems have had a chance to emit.
    driver.Frame();
    for (auto& ps : confetti) EXPECT_GT(ps->particleCount(), 0);
    driver.Seconds(2.5f);
    for (auto& ps : confetti) EXPECT_FALSE(ps) << "destroyed with its last piece";
    EXPECT_EQ(World::FindObjectsOfType<ParticleSystem>().size(), before);
}

}  // namespace

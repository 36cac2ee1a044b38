// The warning that the stack nears the bottom, in the real game scene with pieces dropped by the
// pointer: it comes (glow and sound) when a column's lowest cell reaches row 9, stays while the
// board moves, and goes when a match takes the danger away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DangerGlow.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "record/GameDataManager.h"

using namespace engine;
using C = ColorType;

namespace {

class StackWarningTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    // Row 1 full; column 5 down to row `deepest` (Red there, Blue and Yellow above it); three
    // one-cell Red pieces.
    GameField* Start(int deepest) {
        GameData* d = GameDataManager::Instance()->data.get();
        d->tutorialStep = 7;
        d->round = 1;
        d->colorIndex = 1;
        d->totalStep = 0;
        d->score = 0;
        d->mapBlockList.clear();
        for (int c = 1; c <= 9; ++c) d->mapBlockList.push_back({1, c, c % 2 ? C::Blue : C::Yellow, C::None});
        for (int r = 2; r <= deepest; ++r)
            d->mapBlockList.push_back({r, 5, r == deepest ? C::Red : (r % 2 ? C::Blue : C::Yellow), C::None});
        d->blockGroupList = {{0, 1, {C::Red}}, {1, 1, {C::Red}}, {2, 1, {C::Red}}};
        SceneManager::LoadScene(1);
        driver.Frames(2);
        GameField* f = GameField::inst.get();
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        Settle(f);
        gameHooks.playSound = [this](const std::string& key) { sounds.push_back(key); };
        return f;
    }
    void Settle(GameField* f) {
        ASSERT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 20000));
    }
    void Drop(GameField* f, int slot, int column) {
        BlockGroup* g = nullptr;
        for (BlockGroup* p : f->_cubeGroups)
            if (Exists(p) && p->index == slot) g = p;
        ASSERT_NE(g, nullptr);
        const Vector3 at = DemoPlayer::DropPoint(f, g->Width(), column);
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        driver.MoveWorld(at);
        driver.Frame();
        driver.ReleaseWorld(at);
        driver.Frame();
    }
    static bool GlowShown(GameField* f) {
        DangerGlow* d = f->GetComponent<DangerGlow>();
        return d && d->glow && d->glow->gameObject()->activeInHierarchy() && d->glow->color.a > 0.5f;
    }
    int Heard(const std::string& key) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), key)); }

    Driver driver;
    std::vector<std::string> sounds;
};

TEST_F(StackWarningTest, TheGlowComesAtRowNineAndGoesWithTheDanger) {
    GameField* f = Start(8);
    ASSERT_NE(f, nullptr);
    driver.Seconds(0.5f);
    EXPECT_FALSE(GlowShown(f)) << "row 8 is no danger yet";
    Drop(f, 0, 5);  // a Red lands in row 9, beside the Red of row 8
    Settle(f);
    driver.Seconds(0.5f);
    EXPECT_EQ(DangerGlow::DeepestRow(f), 9);
    EXPECT_TRUE(GlowShown(f));
    EXPECT_EQ(Heard("danger_near"), 1);
    Drop(f, 1, 5);  // row 10: three Reds, removed
    ASSERT_TRUE(f->isMoving);
    EXPECT_TRUE(GlowShown(f)) << "while the board moves the warning stays as it was";
    Settle(f);
    driver.Seconds(0.5f);
    EXPECT_EQ(DangerGlow::DeepestRow(f), 7);
    EXPECT_FALSE(GlowShown(f));
    EXPECT_EQ(Heard("danger_near"), 1) << "the sound marks the warning's coming only";
}

TEST_F(StackWarningTest, AGameResumedInDangerShowsTheGlow) {
    GameField* f = Start(9);
    ASSERT_NE(f, nullptr);
    driver.Seconds(0.5f);
    EXPECT_TRUE(GlowShown(f));
}

}  // namespace

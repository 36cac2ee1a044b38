// A game saved just before it was lost (its new line left no place for any offered piece) is lost
// again when it resumes, instead of waiting for a move that cannot be made; a game quit at its
// revival offer comes back to the same offer, with the losing move on the board and the revivals
// it had left.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/Storage.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/RevivalPopup.h"
#include "record/GameDataManager.h"
#include "support/TapUi.h"

using namespace engine;
using C = ColorType;

namespace {

class ResumeLostGameTest : public ::testing::Test {
protected:
    void SetUp() override { language_ = GameLang::Current(); }
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
        GameLang::Set(language_);
    }
    static GameData* Data() { return GameDataManager::Instance()->data.get(); }
    // Forgets the world as a killed process would (no quit, no pause) and loads the stored record.
    static void Kill() {
        World::Reset();
        GameServices::Reset();
    }
    GameField* Start() {
        SceneManager::LoadScene(1);
        driver.Frames(5);
        return GameField::inst.get();
    }
    // Press on the offered piece, drag it over `column`, release there.
    void Drop(GameField* f, int column) {
        ASSERT_EQ(f->_cubeGroups.size(), 1u);
        BlockGroup* g = *f->_cubeGroups.begin();
        const Vector3 at = DemoPlayer::DropPoint(f, g->Width(), column);
        driver.PressWorld(g->transform()->position());
        driver.Frame();
        driver.MoveWorld(at);
        driver.Frame();
        driver.ReleaseWorld(at);
        driver.Frame();
    }
    static RevivalPopup* ShownRevival() {
        for (auto* p : World::FindObjectsOfType<RevivalPopup>())
            if (p->gameObject()->activeInHierarchy()) return p;
        return nullptr;
    }
    static bool ShownGameOver() {
        for (auto* p : World::FindObjectsOfType<GameOverPopup>())
            if (p->gameObject()->activeInHierarchy()) return true;
        return false;
    }
    std::string language_;
    // Rows 1 to `rows` full in every column, and one offered piece: a vertical bar of three.
    void SaveBoard(int rows) {
        GameData* d = GameDataManager::Instance()->data.get();
        d->tutorialStep = 7;
        d->isLost = false;
        d->reviveTimes = -1;
        d->colorIndex = 1;  // Blue, Red, Yellow
        const C colours[] = {C::Blue, C::Red, C::Yellow};
        d->mapBlockList.clear();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 9; ++c) d->mapBlockList.push_back({r, c, colours[(r + c) % 3], C::None});
        d->blockGroupList = {{1, 4, {C::Blue, C::Red, C::Yellow}}};
    }
    Driver driver;
};

TEST_F(ResumeLostGameTest, ABoardWithoutPlaceOffersTheRevivalAndOneWithPlaceWaitsForTheMove) {
    struct Case {
        int rows;
        bool lost;
    };
    for (const Case& c : {Case{8, true}, Case{7, false}}) {
        SCOPED_TRACE(c.rows);
        SaveBoard(c.rows);
        SceneManager::LoadScene(1);
        driver.Frames(5);
        GameField* f = GameField::inst.get();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(GameLifecycle::inst->resumed());
        ASSERT_EQ(f->_cubeGroups.size(), 1u);
        EXPECT_EQ(!World::FindObjectsOfType<RevivalPopup>().empty(), c.lost);
        World::Reset();
        GameServices::Reset();
    }
}

TEST_F(ResumeLostGameTest, AGameQuitAtItsRevivalOfferComesBackToTheSameOfferWithItsLosingMove) {
    GameLang::Set("English");
    SaveBoard(7);
    Data()->diamond = 10;
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 600));
    // The bar fills rows 8 to 10 of column 5: the stack reaches the bottom row.
    Drop(f, 5);
    ASSERT_TRUE(driver.RunUntil([] { return ShownRevival() != nullptr; }, 600));
    const auto stored = nlohmann::json::parse(Storage::ReadText("GameData").value_or("{}"));
    EXPECT_EQ(stored.value("isLost", false), true);
    EXPECT_EQ(stored.value("reviveTimes", -1), 2);

    // Quit at the offer: the next start shows it again, over the board the move left.
    Kill();
    f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(GameLifecycle::inst->resumed());
    RevivalPopup* offer = ShownRevival();
    ASSERT_NE(offer, nullptr);
    for (int r = 8; r <= 10; ++r) EXPECT_NE(f->CellAt({r, 5}), nullptr) << r;
    EXPECT_EQ(f->reviveTimes, 2);

    // Revive with diamonds; the used revival stays used across the next start.
    TapUi(driver, offer->btnDiamondRestart);
    driver.Frames(3);
    EXPECT_EQ(Data()->diamond, 10 - 2);
    EXPECT_EQ(f->reviveTimes, 1);
    Kill();
    f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->reviveTimes, 1);
    EXPECT_EQ(ShownRevival(), nullptr);
    EXPECT_FALSE(f->isLost);
    EXPECT_EQ(f->CellAt({10, 5}), nullptr);
}

TEST_F(ResumeLostGameTest, AGameWithNoRevivalLeftEndsOnceAndDoesNotComeBack) {
    SaveBoard(7);
    Data()->reviveTimes = 0;  // both revivals of this game are used
    const int round = Data()->round;
    GameField* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 600));
    Drop(f, 5);
    ASSERT_TRUE(driver.RunUntil([] { return ShownGameOver(); }, 600));
    EXPECT_EQ(ShownRevival(), nullptr);
    EXPECT_EQ(Data()->round, round + 1);
    // Quit during the tally: the game is over, a new one starts.
    Kill();
    f = Start();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(GameLifecycle::inst->resumed());
    EXPECT_EQ(ShownRevival(), nullptr);
    EXPECT_FALSE(ShownGameOver());
    EXPECT_EQ(Data()->round, round + 1);
    EXPECT_EQ(f->reviveTimes, 2);
}

}  // namespace

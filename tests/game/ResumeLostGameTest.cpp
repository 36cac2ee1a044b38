// A game saved just before it was lost (its new line left no place for any offered piece) is lost
// again when it resumes, instead of waiting for a move that cannot be made.
#include <gtest/gtest.h>

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Driver.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game_ui/GameServices.h"
#include "game_ui/RevivalPopup.h"
#include "record/GameDataManager.h"

using namespace engine;
using C = ColorType;

namespace {

class ResumeLostGameTest : public ::testing::Test {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
    }
    // Rows 1 to `rows` full in every column, and one offered piece: a vertical bar of three.
    void SaveBoard(int rows) {
        GameData* d = GameDataManager::Instance()->data.get();
        d->tutorialStep = 7;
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

}  // namespace

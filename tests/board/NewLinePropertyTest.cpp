// New lines on the board over many seeded boards: the line comes in as the rules chose it (the
// search over the whole line is checked against every colouring in tests/rules), the board moves
// one row down, and every cell on screen is the rules' cell, colours and second colours included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/Random.h"

namespace {

using C = ColorType;

#if defined(TS_SANITIZE_BUILD)
constexpr int kLines = 150;
#else
constexpr int kLines = 1200;
#endif

class NewLinePropertyTest : public BoardFixture {
protected:
    // A random board hanging from row 1 in one of the colour sets, now and then with rainbow and
    // two-colour cells.
    void RandomBoard() {
        field->ClearMap();
        field->SetColorSet(engine::Random::Range(0, 7));
        const bool rainbows = engine::Random::Range(0, 4) == 0;
        for (int c = 1; c <= 9; ++c) {
            const int depth = engine::Random::Range(0, 9);
            for (int r = 1; r <= depth; ++r) {
                C colour = field->colors[static_cast<size_t>(engine::Random::Range(0, 3))];
                if (rainbows && engine::Random::Range(0, 100) < 6) colour = C::Colour;
                const C second = colour != C::Colour && engine::Random::Range(0, 10) == 0
                                     ? field->colors[static_cast<size_t>(engine::Random::Range(0, 3))]
                                     : C::None;
                Put(r, c, colour, second);
            }
        }
    }
};

TEST_F(NewLinePropertyTest, TheLineOnScreenIsTheRulesLineAndTheBoardMovesDownAsOne) {
    std::vector<std::string> faults;
    for (int i = 0; i < kLines && faults.size() < 10; ++i) {
        engine::Random::InitState(static_cast<std::uint64_t>(20261224 + i));
        field->SeedRandom(static_cast<std::uint64_t>(i) + 1);
        field->SetScore(i % 3 == 0 ? 9000 : 0);  // second colours on some lines
        RandomBoard();
        std::vector<std::pair<BoardPos, C>> old;
        field->mapBlockList.ForEach([&](BoardPos k, Block* const& b) { old.push_back({{k.row + 1, k.column}, b->blockColor}); });
        const int before = field->mapBlockList.Count();
        field->AddNewLine();
        const std::string where = "board " + std::to_string(i);
        ASSERT_EQ(field->mapBlockList.Count(), before + 9) << where;
        for (auto& [p, colour] : old) {
            Block* b = field->CellAt(p);
            ASSERT_TRUE(b && b->blockColor == colour) << where << ": an old cell moved or changed";
        }
        for (int c = 1; c <= 9; ++c) {
            Block* b = field->CellAt({1, c});
            ASSERT_NE(b, nullptr) << where;
            if (std::find(field->colors.begin(), field->colors.end(), b->blockColor) == field->colors.end())
                faults.push_back(where + ": a new cell outside the colour set");
        }
        // Every cell on screen is the rules' cell at that place.
        EXPECT_EQ(field->mapBlockList.Count(), field->Rules().grid().Count()) << where;
        field->Rules().grid().ForEach([&](BoardPos p, const rules::Cell& cell) {
            Block* b = field->CellAt(p);
            if (!b || b->blockColor != cell.color || b->secondColor != cell.second || !(b->blockLocation == p))
                faults.push_back(where + ": the cell on screen at " + std::to_string(p.row) + "," + std::to_string(p.column) +
                                 " is not the rules' cell");
            else if ((cell.second != C::None) != b->secondRenderer->gameObject()->activeSelf())
                faults.push_back(where + ": a second colour's marker is wrong");
        });
        ASSERT_TRUE(driver.RunUntil([this] { return !field->isMoving; }, 600));
        field->openPopups.clear();
    }
    for (auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace

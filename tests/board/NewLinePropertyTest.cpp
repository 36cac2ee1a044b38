// New lines over many seeded boards: a new line never completes a same-colour group of three or
// more with the cells it touches, keeps to the game's colour set, and removes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/Random.h"

namespace {

using C = ColorType;

#if defined(TS_SANITIZE_BUILD)
constexpr int kLines = 600;
#else
constexpr int kLines = 4000;
#endif

// The same-colour group (rainbow cells belong to every colour) of the cell at `start` with colour
// `colour`, over `colourAt`, stopping at three.
template <class At>
int GroupSize(BoardPos start, C colour, At colourAt) {
    std::vector<BoardPos> group{start};
    for (size_t i = 0; i < group.size() && group.size() < 3; ++i) {
        const BoardPos p = group[i];
        const BoardPos next[4] = {{p.row, p.column - 1}, {p.row, p.column + 1}, {p.row - 1, p.column}, {p.row + 1, p.column}};
        for (BoardPos n : next) {
            C nc = C::None;
            if (!colourAt(n, nc) || (nc != colour && nc != C::Colour)) continue;
            if (std::find(group.begin(), group.end(), n) != group.end()) continue;
            group.push_back(n);
        }
    }
    return static_cast<int>(group.size());
}

class NewLinePropertyTest : public BoardFixture {
protected:
    static std::string Row(const std::vector<C>& line) {
        std::string row;
        for (C x : line) row += std::to_string(ToInt(x));
        return row;
    }
    // A random settled-looking board: columns hanging from row 1, colours of the set, and with
    // `rainbows` a few rainbow cells among them.
    void RandomBoard(bool rainbows) {
        field->ClearMap();
        field->SetColorSet(engine::Random::Range(0, 7));
        for (int c = 1; c <= 9; ++c) {
            const int depth = engine::Random::Range(0, 9);
            for (int r = 1; r <= depth; ++r) {
                C colour = field->colors[static_cast<size_t>(engine::Random::Range(0, 3))];
                if (rainbows && engine::Random::Range(0, 100) < 6) colour = C::Colour;
                Put(r, c, colour);
            }
        }
    }
};

TEST_F(NewLinePropertyTest, NoNewCellEndsUpInAGroupOfThree) {
    int rainbowExceptions = 0;
    std::vector<std::string> faults;
    for (int i = 0; i < kLines && faults.size() < 10; ++i) {
        engine::Random::InitState(static_cast<std::uint64_t>(20261224 + i));
        const bool rainbows = i % 4 == 3;
        RandomBoard(rainbows);
        // The board as it will stand under the line: every cell one row lower.
        std::vector<std::pair<BoardPos, C>> old;
        field->mapBlockList.ForEach([&](BoardPos k, Block* const& b) { old.push_back({{k.row + 1, k.column}, b->blockColor}); });
        const int before = field->mapBlockList.Count();

        field->isMoving = true;
        field->AddNewLine();
        ASSERT_EQ(field->mapBlockList.Count(), before + 9) << "seed " << i;
        for (auto& [p, colour] : old) {
            Block* b = field->CellAt(p);
            ASSERT_TRUE(b && b->blockColor == colour) << "seed " << i << ": an old cell moved or changed";
        }
        std::vector<C> line;
        for (int c = 1; c <= 9; ++c) {
            Block* b = field->CellAt({1, c});
            ASSERT_NE(b, nullptr);
            line.push_back(b->blockColor);
            EXPECT_NE(std::find(field->colors.begin(), field->colors.end(), b->blockColor), field->colors.end());
        }
        auto onBoard = [&](BoardPos p, C& out) {
            Block* b = Board::InRange(p) ? field->CellAt(p) : nullptr;
            if (!b) return false;
            out = b->blockColor;
            return true;
        };
        for (int c = 1; c <= 9; ++c) {
            const C colour = line[static_cast<size_t>(c - 1)];
            // Without rainbow cells no new cell is in a group of three, whatever came after it.
            if (!rainbows && GroupSize({1, c}, colour, onBoard) >= 3) {
                faults.push_back("seed " + std::to_string(i) + ": new cell in column " + std::to_string(c) +
                                 " is in a group of three (line " + Row(line) + ")");
                continue;
            }
            // The group as it stood when the cell was chosen (the line's cells to its right not
            // there yet) reaches three only where every colour of the set would have.
            auto whenChosen = [&](C x) {
                return [&, x](BoardPos p, C& out) {
                    if (p.row == 1 && p.column > c) return false;
                    if (p.row == 1 && p.column == c) {
                        out = x;
                        return true;
                    }
                    return onBoard(p, out);
                };
            };
            if (GroupSize({1, c}, colour, whenChosen(colour)) < 3) continue;
            bool avoidable = false;
            for (C x : field->colors) avoidable = avoidable || GroupSize({1, c}, x, whenChosen(x)) < 3;
            if (avoidable || !rainbows) {
                faults.push_back("seed " + std::to_string(i) + ": new cell in column " + std::to_string(c) +
                                 " completes a group that another colour would not (line " + Row(line) + ")");
            } else {
                ++rainbowExceptions;
            }
        }
        ASSERT_TRUE(driver.RunUntil([this] { return !field->isMoving; }, 600));
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
    RecordProperty("unavoidableRainbowGroups", rainbowExceptions);
}

}  // namespace

// New lines over many seeded boards (rainbow and two-colour cells among them): a line never
// completes a same-colour group of three with the cells it touches where any colouring of it
// would avoid one; where none would, it leaves the fewest cells in groups. Checked against every
// colouring of the line for the boards where a group was left.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/rules/Game.h"

namespace {

using C = ColorType;

// Sanitizer builds play a share of the boards and check a few of the lines that leave a group
// against every colouring (the release build: all of them).
#if defined(TS_SANITIZE_BUILD)
constexpr int kBoards = 400;
constexpr int kCheckedWhole = 4;
#else
constexpr int kBoards = 10000;
constexpr int kCheckedWhole = 1 << 30;
#endif

// The board as it stands after a line: colour at (row, column), with `line` in row 1 and the old
// board one row lower.
struct LineBoard {
    std::array<std::array<C, rules::kColumns + 2>, rules::kRows + 3> at;
    LineBoard() {
        for (auto& r : at) r.fill(C::None);
    }
    C Get(BoardPos p) const {
        if (p.row < 1 || p.row > rules::kRows + 1 || p.column < 1 || p.column > rules::kColumns) return C::None;
        return at[static_cast<size_t>(p.row)][static_cast<size_t>(p.column)];
    }
};

// Cells in groups of three or more (rainbow cells belong to every colour) that hold a cell of
// row 1; counting stops past `stop`.
int CellsInGroups(const LineBoard& b, int stop = 1 << 20) {
    constexpr int kW = rules::kColumns + 2;
    std::array<std::uint8_t, (rules::kRows + 3) * kW> counted{};
    int total = 0;
    for (int c = 1; c <= rules::kColumns; ++c) {
        const C colour = b.Get({1, c});
        std::array<std::uint8_t, (rules::kRows + 3) * kW> in{};
        BoardPos group[(rules::kRows + 1) * rules::kColumns];
        int size = 0;
        group[size++] = {1, c};
        in[static_cast<size_t>(kW + c)] = 1;
        for (int i = 0; i < size; ++i) {
            const BoardPos p = group[i];
            const BoardPos next[4] = {{p.row, p.column - 1}, {p.row, p.column + 1}, {p.row - 1, p.column}, {p.row + 1, p.column}};
            for (BoardPos n : next) {
                const C nc = b.Get(n);
                if (nc == C::None || (nc != colour && nc != C::Colour)) continue;
                const size_t k = static_cast<size_t>(n.row * kW + n.column);
                if (in[k]) continue;
                in[k] = 1;
                group[size++] = n;
            }
        }
        if (size < 3) continue;
        for (int i = 0; i < size; ++i) {
            const size_t k = static_cast<size_t>(group[i].row * kW + group[i].column);
            if (!counted[k]) {
                counted[k] = 1;
                if (++total > stop) return total;
            }
        }
    }
    return total;
}

std::string Row(const rules::Game& g) {
    std::string s;
    for (int c = 1; c <= rules::kColumns; ++c) s += std::to_string(ToInt(g.CellAt({1, c})->color));
    return s;
}

TEST(NewLineSearchTest, ALineCompletesNoGroupThatAnyColouringWouldAvoid) {
    int forced = 0;
    std::vector<std::string> faults;
    for (int i = 0; i < kBoards && faults.size() < 10; ++i) {
        std::mt19937 rng(static_cast<unsigned>(20270101 + i));
        rules::Game g;
        const int set = static_cast<int>(rng() % 7);
        ASSERT_EQ(g.SetColourSet(set), rules::Error::None);
        g.random().Seed(static_cast<std::uint64_t>(i) + 1);
        // A board hanging from row 1: half the boards hold rainbow cells, and many two-colour
        // cells.
        const bool rainbows = i % 2 != 0;
        LineBoard before;
        for (int c = 1; c <= rules::kColumns; ++c) {
            const int depth = static_cast<int>(rng() % 9);
            for (int r = 1; r <= depth; ++r) {
                C colour = g.colours()[rng() % 3];
                if (rainbows && rng() % 100 < 6) colour = C::Colour;
                const C second = colour != C::Colour && rng() % 100 < 10 ? g.colours()[rng() % 3] : C::None;
                ASSERT_EQ(g.PutCell({r, c}, colour, second), rules::Error::None);
                before.at[static_cast<size_t>(r + 1)][static_cast<size_t>(c)] = colour;
            }
        }
        rules::Events ev;
        g.InsertLine(ev);
        LineBoard after = before;
        for (int c = 1; c <= rules::kColumns; ++c) {
            const rules::Cell* cell = g.CellAt({1, c});
            ASSERT_NE(cell, nullptr);
            ASSERT_NE(std::find(g.colours().begin(), g.colours().end(), cell->color), g.colours().end()) << "board " << i;
            after.at[1][static_cast<size_t>(c)] = cell->color;
        }
        for (int r = 2; r <= rules::kRows; ++r)
            for (int c = 1; c <= rules::kColumns; ++c) {
                const rules::Cell* cell = g.CellAt({r, c});
                const C was = before.Get({r, c});
                ASSERT_EQ(cell ? cell->color : C::None, was) << "board " << i << ": an old cell moved or changed";
            }
        const int cost = CellsInGroups(after);
        if (cost == 0) {
            EXPECT_FALSE(g.lastLineForced()) << "board " << i;
            continue;
        }
        // A group was left: no colouring of the line may do better.
        ++forced;
        if (!g.lastLineForced()) faults.push_back("board " + std::to_string(i) + ": a group left without need, line " + Row(g));
        if (forced > kCheckedWhole) continue;
        int least = cost;
        LineBoard trial = before;
        for (int code = 0; code < 19683 && least > 0; ++code) {
            int k = code;
            for (int c = 1; c <= rules::kColumns; ++c, k /= 3)
                trial.at[1][static_cast<size_t>(c)] = g.colours()[static_cast<size_t>(k % 3)];
            least = std::min(least, CellsInGroups(trial, least));
        }
        if (least < cost)
            faults.push_back("board " + std::to_string(i) + ": line " + Row(g) + " leaves " + std::to_string(cost) +
                             " cells in groups where " + std::to_string(least) + " would do");
    }
    for (const auto& f : faults) ADD_FAILURE() << f;
    RecordProperty("forcedLines", forced);
    EXPECT_GT(forced, 0) << "the boards should include some where no colouring avoids a group";
}

}  // namespace

// Thousands of seeded games with a random player: the board stays consistent after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "board/GameField.h"
#include "engine/World.h"
#include "sim/BoardSim.h"

namespace {

// Sanitizer builds run about thirty times slower; they play a smaller share of the games so the
// suite stays quick, the release build plays them all.
#if defined(TS_SANITIZE_BUILD)
constexpr int kGames = 400;
#else
constexpr int kGames = 2000;
#endif

// Called after every step of every game. It keeps the last game and score between calls and
// collects faults as text, so one bad step does not stop the run.
struct Checker {
    // Starts at -1 so that the first call for game 0 counts as a new game and takes its score as
    // the base.
    int lastGame = -1;
    int lastScore = 0;
    long long checks = 0;
    std::vector<std::string> faults;

    // Keeps the first 20 faults only, since a broken board would repeat its fault after each later
    // step.
    void Fault(int game, const std::string& what) {
        if (faults.size() < 20) faults.push_back("game " + std::to_string(game) + ": " + what);
    }

    void operator()(GameField* f, int game) {
        ++checks;
        if (game != lastGame) {
            lastGame = game;
            lastScore = f->score;
        }
        if (f->score < lastScore) Fault(game, "score went down");
        lastScore = f->score;

        // Rows run from 1 to 10 and columns from 1 to 9. The arrays are one larger, so positions
        // index them directly and index 0 stays empty.
        std::array<std::array<int, 10>, 11> seen{};
        std::vector<const Block*> cells;
        bool bad = false;
        f->mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
            // Has to come first, because the checks after it read the cell.
            if (!engine::Exists(b)) {
                Fault(game, "a board entry points at a destroyed cell");
                bad = true;
                return;
            }
            if (!(k == b->blockLocation)) {
                Fault(game, "key and cell location differ");
                bad = true;
            }
            // Guards the array access below; a position off the board would index outside it.
            if (!Board::InRange(k)) {
                Fault(game, "a cell outside the board at " + std::to_string(k.row) + "," + std::to_string(k.column));
                bad = true;
                return;
            }
            // Counts the entries at a position, while the search after it looks for one cell
            // listed at two positions.
            if (++seen[static_cast<size_t>(k.row)][static_cast<size_t>(k.column)] > 1) Fault(game, "two cells at one position");
            if (std::find(cells.begin(), cells.end(), b) != cells.end()) Fault(game, "one cell under two keys");
            cells.push_back(b);
        });
        if (bad || f->isMoving) return;  // a lost game may stop in the middle of a step

        // Settled: every cell hangs from row 1, directly or through the placed piece.
        std::array<std::array<bool, 10>, 11> reached{};
        // A flood fill from the occupied cells of row 1 through side, upper and lower neighbours.
        std::vector<BoardPos> stack;
        for (int c = 1; c <= 9; ++c)
            if (f->CellAt({1, c})) {
                reached[1][static_cast<size_t>(c)] = true;
                stack.push_back({1, c});
            }
        while (!stack.empty()) {
            BoardPos p = stack.back();
            stack.pop_back();
            const BoardPos next[4] = {{p.row, p.column - 1}, {p.row, p.column + 1}, {p.row - 1, p.column}, {p.row + 1, p.column}};
            for (BoardPos n : next) {
                // The range test must stand before the lookup in reached. Cells are marked when
                // pushed, so each goes on the stack once and the loop ends.
                if (!Board::InRange(n) || reached[static_cast<size_t>(n.row)][static_cast<size_t>(n.column)] || !f->CellAt(n))
                    continue;
                reached[static_cast<size_t>(n.row)][static_cast<size_t>(n.column)] = true;
                stack.push_back(n);
            }
        }
        // A cell in row 3 with nothing above it passes if a neighbour links it to row 1; one with
        // no such path is reported.
        f->mapBlockList.ForEach([&](BoardPos k, Block* const&) {
            if (!reached[static_cast<size_t>(k.row)][static_cast<size_t>(k.column)])
                Fault(game,
                      "a loose cell at " + std::to_string(k.row) + "," + std::to_string(k.column) + " after the step settled");
        });
    }
};

TEST(BoardPropertyTest, RandomGamesKeepTheBoardConsistent) {
    Checker check;
    BoardSim::Options opt;
    opt.dt = BoardSim::kBotDt;
    opt.randomPlayer = true;
    // Captures the checker by reference, so its counts and faults are still there after the run.
    opt.afterStep = [&check](GameField* f, int game) { check(f, game); };
    const auto stats = BoardSim::RunBot(kGames, 77, opt);
    engine::World::Reset();
    EXPECT_EQ(stats.games, kGames);
    // Shows that the callback really ran: 2000 games need more than 10000 checks, or an empty
    // fault list would prove nothing.
    EXPECT_GT(check.checks, kGames * 5LL);
    for (auto& f : check.faults) ADD_FAILURE() << f;
}

}  // namespace

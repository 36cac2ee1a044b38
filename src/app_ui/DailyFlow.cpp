/*
 * Turns a chosen daily board into run flags for the lifecycle to start with, and reads such flags
 * back from the finished run to decide what enters the player's record.
 */
#include "app_ui/DailyFlow.h"

#include "app_ui/DailyLogic.h"
#include "app_ui/DailyPopup.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "record/GameData.h"

namespace DailyFlow {

bool Start(const DailyStart& start) {
    GameField* f = GameField::inst.get();
    GameLifecycle* life = GameLifecycle::inst.get();
    if (!f || !life || f->isMoving) return false;
    std::uint8_t flags = runs::RunRecord::kDaily;
    if (!start.ranked) flags |= runs::RunRecord::kUnranked;
    // A friend's board is unranked even when start.ranked is true, so GameEnded won't count it as
    // the day's attempt.
    if (start.friendsBoard) flags |= runs::RunRecord::kFromCode | runs::RunRecord::kUnranked;
    life->StartDailyGame(start.board.seed, start.board.colorSet, flags, start.board.day);
    return true;
}

void GameEnded(GameData& data, const GameField& field, int score) {
    const runs::RunRecord& run = field.Run();
    DailyLogic::Grid grid{};
    for (auto& row : grid) row.fill(ColorType::None);
    // Positions count from 1: (1, 1) lands in grid[0][0] and (10, 9) in grid[9][8]. Cells outside
    // are dropped, and places not visited stay None.
    field.Rules().grid().ForEach([&](BoardPos p, const rules::Cell& c) {
        if (p.row >= 1 && p.row <= 10 && p.column >= 1 && p.column <= 9)
            grid[static_cast<size_t>(p.row - 1)][static_cast<size_t>(p.column - 1)] = c.color;
    });
    runs::DailyBoard board;
    board.day = run.day;
    board.seed = run.seed;
    board.colorSet = run.colorSet;
    const bool ranked = !(run.flags & runs::RunRecord::kUnranked);
    // A practice game shares its own result, but never in place of that day's ranked one.
    if (ranked || data.dailyPlayedDay != run.day)
        data.dailyShare = DailyLogic::ShareText(grid, score, board, (run.flags & runs::RunRecord::kFromCode) != 0);
    // The day comes from the run, so a game that ends after midnight still counts for its own day.
    if (ranked) {
        data.dailyPlayedDay = run.day;
        data.dailyScore = score;
    }
}

}  // namespace DailyFlow

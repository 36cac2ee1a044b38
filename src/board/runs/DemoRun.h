#pragma once
// A headless player of whole games on the rules model that records its run, as a player would
// leave it: each action after the screen's least time for the one before plus some thought. For
// tests, benchmarks and load tests that need real runs without the game screen.
#include <cstdint>

#include "board/runs/DailyBoard.h"
#include "board/runs/RunRecord.h"
#include "board/runs/RunReplay.h"

namespace rules {
struct Tables;
}

namespace runs {

struct DemoOptions {
    // Stops dropping after this many steps (the run then just ends, as an upload mid-game would);
    // at the first lost game without revivals it ends anyway.
    int maxSteps = 100000;
    // Gives the game up (a restart) after this many steps; 0: never.
    int restartAfter = 0;
    // Thinking time before each action, in ms, on top of what the screen takes.
    double thinkMs = 350;
    // Revives (by video, then by diamonds) while revivals are left; uses the rainbow prop when the
    // bar is full and refreshes now and then.
    bool revive = true;
    bool props = true;
    // Plays the day's board `board` instead of the seed's own game.
    bool daily = false;
    DailyBoard board;
    std::uint8_t extraFlags = 0;
    int rulesVersion = 0;  // 0: the model's own
    // Plays each candidate drop on a copy of the game, and with 2 also the best next drop of the
    // pieces left, and keeps the one that leaves the board lowest (a far stronger player whose
    // games last hundreds or thousands of steps; slower). 0: a quick greedy player.
    int lookahead = 0;
    // Games given up (a drop and a restart each) before the one recorded: its run then starts from
    // the random source's state after them.
    int afterRestarts = 0;
    StepTimings timings;
};

RunRecord DemoRun(std::uint64_t seed, const rules::Tables& tables, const DemoOptions& options = {});

}  // namespace runs

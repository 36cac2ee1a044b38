#pragma once
// Plays a run again on the rules model, headless, and says what it reached: the game server's
// check of a ranked value, the watch screen's preview, the tests. Nothing of the screen: the only
// time is the run's own game time, checked against the least time the game screen takes to show
// each action (its rises, waits and new lines).
#include <cstdint>
#include <string>

#include "board/runs/RunRecord.h"

namespace rules {
struct Events;
struct Tables;
}  // namespace rules

namespace runs {

// The game screen's movement timings (the game settings' values), in seconds.
struct StepTimings {
    float blockMoveA = 0.03f;       // a rise or float-up takes blockMoveA per row ...
    float blockMoveB = 0.1f;        // ... plus blockMoveB
    float moveDelayTime = 0.05f;    // the pause after a float-up
    float addNewLineDelay = 0.15f;  // before a new line, after a step that removed cells
};

// The least game time, in seconds, the screen takes to show the events of one action before the
// player may act again: the rise of a dropped piece, each float-up's wait, each wait for a cell
// whose second colour took over, the end of the step, the pause before a new line and the line's
// slide. A lower bound: the screen never takes less, whatever its frame rate.
double LeastSeconds(const rules::Events& events, const StepTimings& timings);

struct ReplayResult {
    enum class Outcome {
        Played,      // every action was played
        OtherRules,  // the run's rules version (or format) is not one this model plays
        Illegal,     // an action the rules refuse (failedAction, error)
        OtherStart,  // the game the seed starts is not the run's (its colour set differs)
    };
    Outcome outcome = Outcome::Played;
    std::string error;       // why, in words, when not Played
    int failedAction = -1;   // the index of the action refused
    int score = 0;           // the score after the last action played
    int steps = 0;           // pieces dropped
    bool lost = false;       // the game is lost after the last action (or it was restarted)
    bool restarted = false;  // the last action gave the game up
    // The first action taken sooner than the screen allows after the one before (or after the
    // start lines), -1 when none; `shortByMs` says by how much.
    int tooFastAction = -1;
    double shortByMs = 0;
    // The least game time the whole run can take, in ms, and the least time the screen takes
    // after its last action (a game resumed from its record goes on after that).
    double leastMs = 0;
    double lastLeastMs = 0;
};

// Plays `run` with `tables`: the colour set is the seed's own draw for an ordinary game (and must
// be the recorded one), given for a day's board; a run that began in the tutorial starts it; a
// run that began after a restart starts with a restart from its random state.
// `toleranceMs` is allowed per action for the rounding of recorded times.
ReplayResult Replay(const RunRecord& run, const rules::Tables& tables, const StepTimings& timings = {}, double toleranceMs = 2.0);

// The rules version of the model this program plays.
int CurrentRulesVersion();

}  // namespace runs

// The game's run: begun with each new game, an action added for each action the rules take,
// written into the record with the board (SaveData), and taken back from the record with a
// resumed game, after checking that it plays back to that game.
#include <cmath>

#include "board/GameField.h"
#include "board/runs/RunReplay.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

runs::ActionKind KindOf(rules::ActionKind k) {
    switch (k) {
        case rules::ActionKind::Drop: return runs::ActionKind::Drop;
        case rules::ActionKind::Refresh: return runs::ActionKind::Refresh;
        case rules::ActionKind::Rainbow: return runs::ActionKind::Rainbow;
        case rules::ActionKind::ReviveByVideo: return runs::ActionKind::ReviveVideo;
        case rules::ActionKind::ReviveByDiamonds: return runs::ActionKind::ReviveDiamonds;
        case rules::ActionKind::Restart: return runs::ActionKind::Restart;
    }
    return runs::ActionKind::Restart;
}

std::int64_t Ms(double ms) { return static_cast<std::int64_t>(std::ceil(ms)); }

}  // namespace

void GameField::Update() { runClockMs_ += static_cast<double>(engine::Time::deltaTime()) * 1000.0; }

std::string GameField::RunText() const {
    if (!runKept_) return {};
    runs::RunRecord r = run_;
    r.clockMs = std::max(r.clockMs, Ms(runClockMs_));
    return r.Encode();
}

void GameField::BeginRun(bool tutorial) {
    run_ = runs::RunRecord{};
    run_.rules = game_.version();
    run_.seed = game_.seed();
    run_.colorSet = game_.colourSet();
    run_.flags = static_cast<std::uint8_t>(nextRunFlags_ | (tutorial ? runs::RunRecord::kTutorial : 0));
    run_.day = nextRunDay_;
    runClockMs_ = 0;
    runKept_ = true;
}

void GameField::RecordAction(const rules::Action& action, int stepBefore, const rules::Random::State& before) {
    if (action.kind == rules::ActionKind::Restart) {
        // The game given up ends its run; the game after it goes on with the random source, so
        // its run starts from the source's state as the restart found it.
        run_ = runs::RunRecord{};
        run_.rules = game_.version();
        run_.seed = before.seed;
        for (int i = 0; i < 4; ++i) run_.state[i] = before.s[i];
        run_.colorSet = game_.colourSet();
        run_.flags = runs::RunRecord::kFromState;
        runClockMs_ = 0;
        runKept_ = true;
        return;
    }
    if (!runKept_) return;
    if (run_.actions.size() >= runs::RunRecord::kMaxActions) {
        engine::Log::Warning("GameField: the game's run is full; this game cannot rank any more");
        runKept_ = false;
        return;
    }
    run_.Add(KindOf(action.kind), stepBefore, Ms(runClockMs_), action.slot, action.column);
}

void GameField::ResumeRun(const std::string& text) {
    runKept_ = false;
    if (text.empty()) return;  // a record from before runs: this game cannot rank
    std::string error;
    auto run = runs::RunRecord::Decode(text, error);
    if (!run) {
        engine::Log::Warning("GameField: the saved game's run cannot be read (" + error + "); this game cannot rank");
        return;
    }
    const runs::ReplayResult r = runs::Replay(*run, game_.tables());
    if (r.outcome != runs::ReplayResult::Outcome::Played || r.score != game_.counters().score ||
        r.steps != game_.counters().totalStep) {
        engine::Log::Warning("GameField: the saved game's run does not play back to it; this game cannot rank");
        return;
    }
    run_ = *run;
    runKept_ = true;
    // The resumed game shows the last action whole at once: the run goes on from after the time
    // its screen would have taken.
    const double last = run_.actions.empty() ? 0.0 : static_cast<double>(run_.actions.back().timeMs);
    runClockMs_ = std::max(static_cast<double>(run_.clockMs), last + r.lastLeastMs);
}

#include "board/runs/RunReplay.h"

#include <algorithm>

#include "board/rules/Game.h"

namespace runs {

namespace {

rules::Action ActionOf(const RunAction& a) {
    switch (a.kind) {
        case ActionKind::Drop: return rules::Action::Drop(a.slot, a.column);
        case ActionKind::Refresh: return rules::Action::Refresh();
        case ActionKind::Rainbow: return rules::Action::Rainbow();
        case ActionKind::ReviveVideo: return rules::Action::ReviveByVideo();
        case ActionKind::ReviveDiamonds: return rules::Action::ReviveByDiamonds();
        case ActionKind::Restart: return rules::Action::Restart();
    }
    return rules::Action::Restart();
}

}  // namespace

int CurrentRulesVersion() { return rules::kRulesVersion; }

double LeastSeconds(const rules::Events& events, const StepTimings& t) {
    double s = 0;
    const auto& list = events.list;
    for (size_t i = 0; i < list.size(); ++i) {
        const rules::Event& e = list[i];
        switch (e.kind) {
            case rules::EventKind::PieceDropped:
                s += std::max(0.0f, t.blockMoveB);  // the rise: at least its fixed part
                break;
            case rules::EventKind::PassRemoved:
                for (const auto& c : events.CellsOf(e))
                    if (c.outcome == rules::CellOutcome::Stripped) {
                        s += 0.2;  // a second colour took over: the board waits, then matches again
                        break;
                    }
                break;
            case rules::EventKind::FloatUp:
                if (e.value >= 1)
                    s += t.blockMoveA * static_cast<double>(e.value) + t.blockMoveB + 0.1 + t.moveDelayTime;
                else
                    s += t.blockMoveB + t.moveDelayTime;  // nothing rose: the end of the step
                break;
            case rules::EventKind::StepEnded:
                // A new line follows a step that removed cells after a short pause.
                if (e.value > 0)
                    for (size_t j = i + 1; j < list.size(); ++j)
                        if (list[j].kind == rules::EventKind::LineInserted) {
                            s += t.addNewLineDelay;
                            break;
                        }
                break;
            case rules::EventKind::LineInserted: s += 0.2; break;  // the board slides down
            default: break;
        }
    }
    return s;
}

ReplayResult Replay(const RunRecord& run, const rules::Tables& tables, const StepTimings& timings, double toleranceMs) {
    ReplayResult r;
    rules::Game game(std::shared_ptr<const rules::Tables>(&tables, [](const rules::Tables*) {}));
    rules::Events ev;
    rules::GameSetup setup;
    setup.version = run.rules;
    setup.seed = run.seed;
    // A day's board is given its colour set; an ordinary game draws it from its seed.
    setup.colourSet = run.IsDaily() ? run.colorSet : -1;
    setup.tutorialStep = (run.flags & RunRecord::kTutorial) ? 1 : rules::kTutorialDone;
    rules::Error started = game.Start(setup, ev);
    if (started == rules::Error::None && run.FromState()) {
        // The game after a restart: the random source as the restart found it, then the restart.
        rules::Random::State st;
        for (int i = 0; i < 4; ++i) st.s[i] = run.state[i];
        st.seed = run.seed;
        started = game.random().SetState(st) ? game.Play(rules::Action::Restart(), ev) : rules::Error::BadRandomState;
    }
    if (started == rules::Error::BadVersion || started == rules::Error::BadColourSet) {
        r.outcome = ReplayResult::Outcome::OtherRules;
        r.error = std::string("the game cannot start: ") + rules::ErrorText(started);
        return r;
    }
    if (started != rules::Error::None) {
        r.outcome = ReplayResult::Outcome::Illegal;
        r.error = std::string("the game cannot start: ") + rules::ErrorText(started);
        return r;
    }
    if (game.colourSet() != run.colorSet) {
        r.outcome = ReplayResult::Outcome::OtherStart;
        r.error =
            "the seed starts a game of colour set " + std::to_string(game.colourSet()) + ", not " + std::to_string(run.colorSet);
        return r;
    }
    double least = LeastSeconds(ev, timings) * 1000.0;
    std::int64_t previous = 0;
    for (size_t i = 0; i < run.actions.size(); ++i) {
        const RunAction& a = run.actions[i];
        if (a.step != game.counters().totalStep) {
            r.outcome = ReplayResult::Outcome::Illegal;
            r.failedAction = static_cast<int>(i);
            r.error = "action " + std::to_string(i + 1) + " says step " + std::to_string(a.step) + " where the game is at step " +
                      std::to_string(game.counters().totalStep);
            break;
        }
        // The player can act only once the screen has shown the last action.
        const double gap = static_cast<double>(a.timeMs - previous);
        if (r.tooFastAction < 0 && gap + toleranceMs < least) {
            r.tooFastAction = static_cast<int>(i);
            r.shortByMs = least - gap;
        }
        r.leastMs += least;
        previous = a.timeMs;
        if (a.kind == ActionKind::Restart) {
            r.restarted = true;
            r.lost = true;
            if (i + 1 != run.actions.size()) {
                r.outcome = ReplayResult::Outcome::Illegal;
                r.failedAction = static_cast<int>(i + 1);
                r.error = "the run goes on after a restart";
            }
            break;
        }
        // The rules deal a new offer whenever asked; the game's screen allows a few a game. A run
        // with more was not played on it (a forger would refresh until the offer suits).
        if (a.kind == ActionKind::Refresh && game.counters().useRefreshTimes >= game.tables().refreshesPerGame) {
            r.outcome = ReplayResult::Outcome::Illegal;
            r.failedAction = static_cast<int>(i);
            r.error = "action " + std::to_string(i + 1) + " is refresh number " +
                      std::to_string(game.counters().useRefreshTimes + 1) + " of a game that allows " +
                      std::to_string(game.tables().refreshesPerGame);
            break;
        }
        const rules::Error e = game.Play(ActionOf(a), ev);
        if (e != rules::Error::None) {
            r.outcome = ReplayResult::Outcome::Illegal;
            r.failedAction = static_cast<int>(i);
            r.error = "action " + std::to_string(i + 1) + " (" + ActionKindName(a.kind) + ") is refused: " + rules::ErrorText(e);
            break;
        }
        least = LeastSeconds(ev, timings) * 1000.0;
    }
    r.lastLeastMs = least;
    r.score = game.counters().score;
    r.steps = game.counters().totalStep;
    r.lost = r.lost || game.lost();
    return r;
}

}  // namespace runs

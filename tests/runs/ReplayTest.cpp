// A run played again on the rules model: every run a player leaves plays back to its own score in
// its own time; a run that was tampered with does not reach that score, is refused by the rules,
// starts another game, or claims less time than the screen takes.
#include <gtest/gtest.h>

#include <functional>

#include "board/rules/Events.h"
#include "board/rules/Tables.h"
#include "board/runs/DemoRun.h"
#include "board/runs/RunReplay.h"

using namespace runs;

namespace {

const rules::Tables& Tables() { return rules::Tables::Defaults(); }

TEST(ReplayTest, EveryRunAPlayerLeavesPlaysBackToItsScore) {
    struct Case {
        const char* what;
        DemoOptions options;
    };
    std::vector<Case> cases;
    cases.push_back({"a whole game, props and revivals", {}});
    DemoOptions quick;
    quick.thinkMs = 0;  // at the screen's own pace: the least time allowed
    cases.push_back({"no thinking time at all", quick});
    DemoOptions plain;
    plain.props = false;
    plain.revive = false;
    cases.push_back({"no props, no revival", plain});
    DemoOptions givenUp;
    givenUp.restartAfter = 12;
    cases.push_back({"given up after 12 steps", givenUp});
    DemoOptions cut;
    cut.maxSteps = 40;
    cases.push_back({"sent before the game ended", cut});
    DemoOptions daily;
    daily.daily = true;
    daily.board = DailyBoardOf(20500);
    cases.push_back({"the day's board", daily});
    DemoOptions first;
    first.rulesVersion = 1;
    cases.push_back({"the first rules", first});
    DemoOptions restarted;
    restarted.afterRestarts = 2;
    cases.push_back({"the game after two restarts", restarted});
    for (const auto& c : cases) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            const RunRecord run = DemoRun(seed, Tables(), c.options);
            ASSERT_FALSE(run.actions.empty()) << c.what;
            std::string error;
            auto read = RunRecord::Decode(run.Encode(), error);
            ASSERT_TRUE(read) << c.what << ": " << error;
            const ReplayResult r = Replay(*read, Tables());
            EXPECT_EQ(r.outcome, ReplayResult::Outcome::Played) << c.what << " seed " << seed << ": " << r.error;
            EXPECT_EQ(r.tooFastAction, -1) << c.what << " seed " << seed << " short by " << r.shortByMs;
            EXPECT_GT(r.score, 0) << c.what << " seed " << seed;
            EXPECT_EQ(Replay(*read, Tables()).score, r.score);  // the same every time
        }
    }
}

TEST(ReplayTest, ATamperedRunDoesNotReachItsScore) {
    DemoOptions o;
    o.maxSteps = 80;
    const RunRecord honest = DemoRun(11, Tables(), o);
    const ReplayResult truth = Replay(honest, Tables());
    ASSERT_EQ(truth.outcome, ReplayResult::Outcome::Played) << truth.error;
    ASSERT_GT(honest.actions.size(), 30u);
    auto firstDrop = [](const RunRecord& r, size_t from) {
        for (size_t i = from; i < r.actions.size(); ++i)
            if (r.actions[i].kind == ActionKind::Drop) return i;
        return r.actions.size();
    };
    const size_t d = firstDrop(honest, 20);
    ASSERT_LT(d, honest.actions.size());
    struct Forgery {
        const char* what;
        std::function<void(RunRecord&)> edit;
        ReplayResult::Outcome outcome;  // Played: played, but to another score
    };
    const Forgery forgeries[] = {
        {"another seed", [](RunRecord& r) { r.seed ^= 0x5555; }, ReplayResult::Outcome::Played},
        {"another colour set", [](RunRecord& r) { r.colorSet = (r.colorSet + 1) % 7; }, ReplayResult::Outcome::OtherStart},
        {"an action removed",
         [d](RunRecord& r) {
             r.actions.erase(r.actions.begin() + static_cast<long>(d));
             for (size_t i = d; i < r.actions.size(); ++i) r.actions[i].step -= 1;
         },
         ReplayResult::Outcome::Played},
        {"the last drops cut off", [](RunRecord& r) { r.actions.resize(r.actions.size() - 5); }, ReplayResult::Outcome::Played},
        {"a refresh added",
         [d](RunRecord& r) {
             RunAction a = r.actions[d];
             a.kind = ActionKind::Refresh;
             a.slot = a.column = 0;
             r.actions.insert(r.actions.begin() + static_cast<long>(d), a);
         },
         ReplayResult::Outcome::Played},
        {"a drop's slot changed", [d](RunRecord& r) { r.actions[d].slot = (r.actions[d].slot + 1) % 3; },
         ReplayResult::Outcome::Played},
        {"a step number changed", [d](RunRecord& r) { r.actions[d].step += 1; }, ReplayResult::Outcome::Illegal},
        {"a drop off the board", [d](RunRecord& r) { r.actions[d].column = 10; }, ReplayResult::Outcome::Illegal},
        {"a revival in mid-game", [d](RunRecord& r) { r.actions[d].kind = ActionKind::ReviveVideo; },
         ReplayResult::Outcome::Illegal},
        {"a game after a restart",
         [](RunRecord& r) {
             RunAction a = r.actions.back();
             a.kind = ActionKind::Restart;
             r.actions.insert(r.actions.end() - 1, a);
         },
         ReplayResult::Outcome::Illegal},
        {"rules this game never had", [](RunRecord& r) { r.rules = 0; }, ReplayResult::Outcome::OtherRules},
        {"rules from a later game", [](RunRecord& r) { r.rules = 99; }, ReplayResult::Outcome::OtherRules},
    };
    for (const auto& f : forgeries) {
        RunRecord r = honest;
        f.edit(r);
        const ReplayResult got = Replay(r, Tables());
        if (f.outcome == ReplayResult::Outcome::Played) {
            // Either the rules refuse it on the way, or it ends with another score.
            EXPECT_TRUE(got.outcome != ReplayResult::Outcome::Played || got.score != truth.score) << f.what << ": " << got.score;
        } else {
            EXPECT_EQ(got.outcome, f.outcome) << f.what << ": " << got.error;
            EXPECT_FALSE(got.error.empty()) << f.what;
        }
    }
}

// The rules deal a fresh offer whenever asked; a run with more refreshes than a game allows was
// not played on the game's screen, even when each refresh is a legal action of the rules.
TEST(ReplayTest, MoreRefreshesThanAGameAllowsAreRefused) {
    DemoOptions o;
    o.props = false;
    o.maxSteps = 30;
    const RunRecord honest = DemoRun(3, Tables(), o);
    const int allowed = Tables().refreshesPerGame;
    ASSERT_GT(allowed, 0);
    for (int refreshes : {allowed, allowed + 1, 3 * allowed}) {
        SCOPED_TRACE(refreshes);
        // The refreshes come first, each at step 0, before the first drop.
        RunRecord r = honest;
        std::vector<RunAction> added(static_cast<size_t>(refreshes), RunAction{});
        for (auto& a : added) a.kind = ActionKind::Refresh;
        std::int64_t t = 0;
        for (auto& a : added) a.timeMs = t += 1000;
        for (auto& a : r.actions) a.timeMs += t;
        r.actions.insert(r.actions.begin(), added.begin(), added.end());
        const ReplayResult got = Replay(r, Tables());
        if (refreshes <= allowed) {
            // The refreshes pass (the drops after them may not fit the new offers).
            EXPECT_TRUE(got.outcome != ReplayResult::Outcome::Illegal || got.failedAction >= refreshes) << got.error;
        } else {
            EXPECT_EQ(got.outcome, ReplayResult::Outcome::Illegal);
            EXPECT_EQ(got.failedAction, allowed) << got.error;
        }
    }
}

TEST(ReplayTest, ARunFasterThanTheScreenIsCaught) {
    DemoOptions o;
    o.thinkMs = 0;
    o.maxSteps = 25;
    const RunRecord exact = DemoRun(5, Tables(), o);
    EXPECT_EQ(Replay(exact, Tables()).tooFastAction, -1);
    // One action 30 ms before the screen is done with the one before it.
    RunRecord early = exact;
    const size_t at = early.actions.size() / 2;
    for (size_t i = at; i < early.actions.size(); ++i) early.actions[i].timeMs -= 30;
    const ReplayResult r = Replay(early, Tables());
    EXPECT_EQ(r.tooFastAction, static_cast<int>(at));
    EXPECT_NEAR(r.shortByMs, 30, 3);
    EXPECT_EQ(r.outcome, ReplayResult::Outcome::Played);  // the rules have nothing against it
    // A whole game played at twice the speed the screen allows.
    RunRecord fast = DemoRun(5, Tables());
    for (auto& a : fast.actions) a.timeMs /= 3;
    EXPECT_GE(Replay(fast, Tables()).tooFastAction, 0);
}

TEST(ReplayTest, TheLeastTimeOfAStepFollowsWhatTheScreenShows) {
    rules::Events ev;
    auto add = [&](rules::EventKind k, int value = 0) {
        rules::Event e;
        e.kind = k;
        e.value = value;
        e.cells.first = static_cast<std::uint32_t>(ev.cells.size());
        ev.list.push_back(e);
    };
    StepTimings t;  // 0.03 a row + 0.1, a 0.05 pause after a float-up, 0.15 before a new line
    add(rules::EventKind::PieceDropped);
    add(rules::EventKind::FloatUp, 0);
    EXPECT_NEAR(LeastSeconds(ev, t), 0.1 + 0.15, 1e-6);  // the rise, the end of the step
    ev.Clear();
    add(rules::EventKind::PieceDropped);
    add(rules::EventKind::PassRemoved);
    add(rules::EventKind::FloatUp, 3);  // three rows up: wait, match again
    add(rules::EventKind::FloatUp, 0);
    add(rules::EventKind::StepEnded, 4);
    add(rules::EventKind::OfferDealt);
    add(rules::EventKind::LineInserted);
    EXPECT_NEAR(LeastSeconds(ev, t), 0.1 + (0.09 + 0.1 + 0.1 + 0.05) + 0.15 + 0.15 + 0.2, 1e-6);
}

}  // namespace

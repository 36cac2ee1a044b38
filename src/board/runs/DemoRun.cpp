/*
 * Plays a game by itself and records each accepted action with its step and time. After the start,
 * and any games given up first, a loop revives when lost, uses props, scores each fitting drop and
 * plays one of the best. Every recorded action but the closing restart goes through one helper
 * that advances the clock, plays the move and adds it to the run. The moves come from a generator
 * of their own, so the same seed, tables and options repeat the same run.
 */
#include "board/runs/DemoRun.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "board/rules/Game.h"

namespace runs {

namespace {

// Far below any score of a real board, a lost one included, so it can start a search for the
// maximum.
constexpr int kNoMove = -2000000000;

// How good a board is for the player: low, flat, with touching cells of a colour.
int Evaluate(const rules::Game& g) {
    if (g.lost()) return -1000000;
    int cells = 0, depth = 0, sum = 0, pairs = 0;
    std::array<int, rules::kColumns + 1> deepestOf{};
    g.grid().ForEach([&](BoardPos k, const rules::Cell& c) {
        ++cells;
        depth = std::max(depth, k.row);
        deepestOf[static_cast<size_t>(k.column)] = std::max(deepestOf[static_cast<size_t>(k.column)], k.row);
        // Only the right and lower neighbours are looked at, so each touching pair counts once.
        for (BoardPos n : {BoardPos{k.row, k.column + 1}, BoardPos{k.row + 1, k.column}}) {
            const rules::Cell* m = g.CellAt(n);
            if (m && (m->color == c.color || m->IsRainbow() || c.IsRainbow())) ++pairs;
        }
    });
    for (int col = 1; col <= rules::kColumns; ++col) sum += deepestOf[static_cast<size_t>(col)];
    return -(depth * depth * 30) - sum * 6 - cells * 3 + pairs * 15;
}

// The value of dropping `slot` at `left`, looking `depth` drops ahead (the best next drop of the
// pieces left); kNoMove when the drop is refused.
int LookAhead(const rules::Game& game, int slot, int left, int depth) {
    // The drop is played on a copy, so the caller's game stays as it was.
    rules::Game trial = game;
    rules::Events scratch;
    if (trial.Play(rules::Action::Drop(slot, left), scratch) != rules::Error::None) return kNoMove;
    int value = Evaluate(trial);
    // A full offer of three after a drop means that new pieces have been dealt; the search stops
    // there and does not plan with pieces the player could not have seen yet.
    if (depth <= 1 || trial.lost() || trial.offer().empty() || trial.offer().size() == 3) return value;
    int next = kNoMove;
    for (const rules::Piece& p : trial.offer())
        for (int c = 1; c + p.width() - 1 <= rules::kColumns; ++c)
            if (trial.Land(p, c).fits()) next = std::max(next, LookAhead(trial, p.slot, c, depth - 1));
    // The value is that of the last board reached, not a sum along the way. When none of the
    // remaining pieces fits, this drop's own board counts.
    return next == kNoMove ? value : next;
}

}  // namespace

RunRecord DemoRun(std::uint64_t seed, const rules::Tables& tables, const DemoOptions& o) {
    // The empty deleter lends the caller's tables to the game without taking ownership; they must
    // live until this call returns.
    rules::Game game(std::shared_ptr<const rules::Tables>(&tables, [](const rules::Tables*) {}));
    rules::Events ev;
    rules::GameSetup setup;
    setup.version = o.rulesVersion > 0 ? o.rulesVersion : rules::kRulesVersion;
    setup.seed = o.daily ? o.board.seed : seed;
    setup.colourSet = o.daily ? o.board.colorSet : -1;
    RunRecord run;
    run.rules = setup.version;
    run.seed = setup.seed;
    run.flags = static_cast<std::uint8_t>((o.daily ? RunRecord::kDaily : 0) | o.extraFlags);
    run.day = o.daily ? o.board.day : 0;
    // A refused start returns the record with its head filled in and no actions.
    if (game.Start(setup, ev) != rules::Error::None) return run;
    // Games given up before this one: each a first drop that fits, then a restart; the run is
    // that of the game after the last restart, which starts from the random source's state.
    for (int g = 0; g < o.afterRestarts; ++g) {
        for (const rules::Piece& p : game.offer()) {
            bool dropped = false;
            // Play is tried only where the piece fits, and the first accepted drop ends both
            // loops.
            for (int left = 1; left + p.width() - 1 <= rules::kColumns && !dropped; ++left)
                dropped = game.Land(p, left).fits() && game.Play(rules::Action::Drop(p.slot, left), ev) == rules::Error::None;
            if (dropped) break;
        }
        // Taken after the drop but before the restart, because the new game begins from this
        // state; a later reading could already include its draws.
        const rules::Random::State st = game.random().state();
        if (game.Play(rules::Action::Restart(), ev) != rules::Error::None) return run;
        run.flags = static_cast<std::uint8_t>(run.flags | RunRecord::kFromState);
        run.seed = st.seed;
        for (int i = 0; i < 4; ++i) run.state[i] = st.s[i];
    }
    // Read back from the game, since an ordinary run passes -1 and leaves the choice to it.
    run.colorSet = game.colourSet();
    // Kept apart from the game's random source, so choosing moves does not change which pieces are
    // dealt. On a daily board the seed argument still steers these choices.
    std::mt19937_64 pick(seed * 0x9E3779B97F4A7C15ull + 7);
    double clock = LeastSeconds(ev, o.timings) * 1000.0;
    auto act = [&](const rules::Action& a, ActionKind kind) {
        // Thinking takes 0.5 to just under 1.5 times thinkMs: with 350 that is 175 to about 525
        // ms.
        clock += o.thinkMs * (0.5 + static_cast<double>(pick() % 1000) / 1000.0);
        // Read before playing, because the record wants the step at which the action was taken and
        // a drop may advance it.
        const int step = game.counters().totalStep;
        if (game.Play(a, ev) != rules::Error::None) return false;
        run.Add(kind, step, static_cast<std::int64_t>(std::ceil(clock)), a.slot, a.column);
        // The least time for what this action set off is added after recording, so it delays the
        // next action and not this one.
        clock += LeastSeconds(ev, o.timings) * 1000.0;
        return true;
    };
    struct Candidate {
        int slot, left, value;
    };
    std::vector<Candidate> best;
    while (game.counters().totalStep < o.maxSteps) {
        if (o.restartAfter > 0 && game.counters().totalStep >= o.restartAfter) {
            clock += o.thinkMs;
            // The restart is only recorded, not played: it closes this run.
            run.Add(ActionKind::Restart, game.counters().totalStep, static_cast<std::int64_t>(std::ceil(clock)));
            break;
        }
        if (game.lost()) {
            if (!o.revive || game.counters().revivesLeft <= 0) break;
            const bool video = pick() % 2 == 0;
            if (!act(video ? rules::Action::ReviveByVideo() : rules::Action::ReviveByDiamonds(),
                     video ? ActionKind::ReviveVideo : ActionKind::ReviveDiamonds))
                break;
            continue;
        }
        if (o.props) {
            // The result is ignored on purpose of flow: a refused prop is not recorded and the
            // loop goes on to the drop.
            if (game.barFull() && !game.offer().empty()) act(rules::Action::Rainbow(), ActionKind::Rainbow);
            if (game.counters().useRefreshTimes < 2 && pick() % 40 == 0) act(rules::Action::Refresh(), ActionKind::Refresh);
        }
        best.clear();
        for (const rules::Piece& p : game.offer()) {
            const int W = p.width();
            for (int left = 1; left + W - 1 <= rules::kColumns; ++left) {
                const rules::Landing l = game.Land(p, left);
                if (!l.fits()) continue;
                int value = 0, deepest = 0;
                if (o.lookahead) {
                    value = LookAhead(game, p.slot, left, o.lookahead);
                    if (value == kNoMove) continue;
                    // A better value empties the list and an equal one joins it, so the list holds
                    // exactly the drops tied for best.
                    if (best.empty() || value > best.front().value)
                        best.assign(1, Candidate{p.slot, left, value});
                    else if (value == best.front().value)
                        best.push_back(Candidate{p.slot, left, value});
                    continue;
                }
                // The quick score gives 10 for each matching neighbour and takes 3 for each row of
                // depth: two matches with the deepest cell in row 4 give 20 - 12 = 8. Cells and
                // colours of a piece share one index.
                for (int i = 0; i < l.count; ++i) {
                    const BoardPos at = l.cells[static_cast<size_t>(i)];
                    const ColorType col = p.colours[static_cast<size_t>(i)];
                    deepest = std::max(deepest, at.row);
                    for (BoardPos d : Board::kNeighbour) {
                        const rules::Cell* n = game.CellAt({at.row + d.row, at.column + d.column});
                        if (n && (n->color == col || col == ColorType::Colour || n->IsRainbow())) value += 10;
                    }
                }
                value -= deepest * 3;
                if (best.empty() || value > best.front().value)
                    best.assign(1, Candidate{p.slot, left, value});
                else if (value == best.front().value)
                    best.push_back(Candidate{p.slot, left, value});
            }
        }
        // No piece fits anywhere, so there is nothing left to play.
        if (best.empty()) break;
        const Candidate m = best[static_cast<size_t>(pick() % best.size())];
        if (!act(rules::Action::Drop(m.slot, m.left), ActionKind::Drop)) break;
    }
    // The clock now includes the least time after the last action, so the run ends later than that
    // action's own time.
    run.clockMs = std::max(run.clockMs, static_cast<std::int64_t>(std::ceil(clock)));
    return run;
}

}  // namespace runs

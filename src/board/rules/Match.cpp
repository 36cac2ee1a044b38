// Match passes: groups of three or more connected cells of one colour (rainbow cells match every
// colour), their removal, two-colour cells and the points.
#include <algorithm>
#include <deque>

#include "board/rules/Game.h"

namespace rules {

namespace {

constexpr int kW = kColumns + 2;  // positions with rows 0..kRows + 1, columns 0..kColumns + 1
constexpr int kH = kRows + 2;
int Index(BoardPos p) { return (p.row >= 0 && p.row < kH && p.column >= 0 && p.column < kW) ? p.row * kW + p.column : -1; }
constexpr BoardPos kNear[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, up, down

}  // namespace

// One pass's search state. Cells do not move while a pass searches, so a position names a cell.
struct Game::Pass {
    Pass(Game& g, Events& o) : game(g), out(o), same(g.passSame_), lists(g.passLists_) {
        same.clear();
        g.grid_.ForEach([this](BoardPos k, const Cell& c) {
            if (const int i = Index(k); i >= 0) cells[static_cast<size_t>(i)] = &c;
        });
    }
    Game& game;
    Events& out;
    std::vector<Placed>& same;                 // the cells to remove, in order (a rainbow cell may stand twice)
    std::array<const Cell*, kW * kH> cells{};  // the board as it stands while the pass searches
    std::array<std::uint8_t, kW * kH> claims{};
    struct Group {
        size_t event;  // its GroupFound event
        int cells;
        int base;
    };
    std::vector<Group> groups;
    bool colourCrush = false;
    std::deque<std::vector<BoardPos>>& lists;  // the group lists of the nested searches (stable when one is added)
    int depth = 0;

    const Cell* At(BoardPos p) const {
        const int i = Index(p);
        return i < 0 ? nullptr : cells[static_cast<size_t>(i)];
    }
    bool Claimed(BoardPos p) const {
        const int i = Index(p);
        return i >= 0 && claims[static_cast<size_t>(i)] > 0;
    }
    void Claim(BoardPos p, std::uint32_t id) {
        const int i = Index(p);
        if (i >= 0) claims[static_cast<size_t>(i)] += 1;
        same.push_back({id, p});
    }
    void Unclaim(BoardPos p) {
        auto it = std::find_if(same.begin(), same.end(), [p](const Placed& x) { return x.at == p; });
        if (it == same.end()) return;
        same.erase(it);
        const int i = Index(p);
        if (i >= 0 && claims[static_cast<size_t>(i)] > 0) claims[static_cast<size_t>(i)] -= 1;
    }
    // Occupied, not claimed (a rainbow cell may be taken again), not yet in the group.
    bool Eligible(BoardPos n, const std::vector<BoardPos>& L) const {
        const Cell* c = At(n);
        if (!c) return false;
        if (Claimed(n) && !c->IsRainbow()) return false;
        return std::find(L.begin(), L.end(), n) == L.end();
    }

    void FromStart(BoardPos at, ColorType startColour) {
        if (static_cast<int>(lists.size()) <= depth) lists.emplace_back();
        std::vector<BoardPos>& L = lists[static_cast<size_t>(depth)];
        ++depth;
        L.clear();
        L.push_back(at);
        const Cell* block = At(at);
        Expand(L, block->color, at, startColour);
        Commit(L, at, *block);
        --depth;
    }

    void Commit(std::vector<BoardPos>& L, BoardPos at, const Cell& block) {
        if (L.size() < 3) {
            if (!(block.IsRainbow() && same.size() >= 3)) Unclaim(at);
            return;
        }
        // Cells claimed meanwhile by a group committed during this search leave it.
        for (int i = static_cast<int>(L.size()) - 1; i >= 0; --i) {
            const BoardPos p = L[static_cast<size_t>(i)];
            if (Claimed(p) && !At(p)->IsRainbow()) L.erase(L.begin() + i);
        }
        if (std::all_of(L.begin(), L.end(), [this](BoardPos p) { return At(p)->IsRainbow(); })) L.clear();
        if (L.empty()) return;
        Event& e = game.Emit(out, EventKind::GroupFound);
        e.pass = game.pass_;
        e.value = static_cast<int>(block.color);
        int top = kRows;
        for (BoardPos p : L) {
            const Cell* c = At(p);
            if (c->IsRainbow()) colourCrush = true;
            top = std::min(top, p.row);
            CellChange ch;
            ch.cell = c->id;
            ch.from = ch.to = p;
            ch.color = c->color;
            ch.second = c->second;
            game.EmitCell(out, ch);
        }
        // The label stands over the middle cell of the group's top row (the left one of two).
        int columns[kMaxPieceCells + kRows * kColumns];
        int n = 0;
        for (BoardPos p : L)
            if (p.row == top) columns[n++] = p.column;
        std::sort(columns, columns + n);
        const int labelColumn = n == 0 ? at.column : columns[(n + 1) / 2 - 1];
        const int size = static_cast<int>(L.size());
        for (BoardPos p : L) Claim(p, At(p)->id);
        e.at = {top, labelColumn};
        e.colour = At(L.front())->color;
        groups.push_back({out.list.size() - 1, size, size < 4 ? 10 : 10 * size - 20});
    }

    void Visit(std::vector<BoardPos>& L, ColorType& g, BoardPos x, ColorType S, BoardPos n) {
        if (!Eligible(n, L)) return;
        const Cell* nc = At(n);
        if (nc->IsRainbow()) {
            L.push_back(n);
            Expand(L, g, n, S);
            return;
        }
        if (S == ColorType::Colour) {
            if (g != ColorType::Colour && nc->color != g) return;
            L.push_back(n);
            g = nc->color;
            Expand(L, g, n, nc->color);
            return;
        }
        const Cell* xc = At(x);
        const ColorType required = xc->IsRainbow() ? S : xc->color;
        if (nc->color != required) return;
        L.push_back(n);
        Expand(L, g, n, S);
    }

    // The search from x with colour S; g is the colour a rainbow search has taken on (Colour
    // while none): a value of this call, changed for its later neighbours by what it visits.
    void Expand(std::vector<BoardPos>& L, ColorType g, BoardPos x, ColorType S) {
        auto near = [x](int i) { return BoardPos{x.row + kNear[i].row, x.column + kNear[i].column}; };
        if (S != ColorType::Colour) {
            for (int i = 0; i < 4; ++i) Visit(L, g, x, S, near(i));
            return;
        }
        Visit(L, g, x, S, near(0));
        for (int i = 1; i < 4; ++i) {
            const BoardPos n = near(i);
            if (!Eligible(n, L)) continue;
            const Cell* nc = At(n);
            if (g == ColorType::Colour || nc->color == g || nc->IsRainbow())
                Visit(L, g, x, S, n);
            else
                FromStart(x, nc->color);  // a further group through the rainbow cell x
        }
    }
};

void Game::MatchPass(const std::vector<Placed>& cells, std::vector<Placed>& stripped, Events& out) {
    ++pass_;
    Pass pass(*this, out);
    for (const Placed& c : cells) {
        // A cell that left the board meanwhile (pushed off in a float-up) has nothing to match.
        const Cell* cell = grid_.Find(c.at);
        if (!cell || cell->id != c.id) continue;
        if (!pass.Claimed(c.at) || cell->IsRainbow()) pass.FromStart(c.at, cell->color);
    }
    stripped.clear();
    if (pass.same.empty() && pass.groups.empty()) return;

    if (!pass.same.empty()) {
        counters_.combo += 1;
        counters_.maxCombo = std::max(counters_.maxCombo, counters_.combo);
    }
    const float multiplier = 0.5f * static_cast<float>(counters_.combo) + 0.5f;
    for (const auto& g : pass.groups) out.list[g.event].points = static_cast<int>(multiplier * static_cast<float>(g.base));

    Event& e = Emit(out, EventKind::PassRemoved);
    e.pass = pass_;
    e.combo = counters_.combo;
    e.value = pass.same.empty() ? -1 : pass.colourCrush ? 1 : 0;
    // Removal: a cell without a second colour leaves the board, one with a second colour takes it
    // on and is matched again; a rainbow cell listed twice is handled the first time only.
    std::vector<std::uint32_t>& handled = passHandled_;
    handled.clear();
    for (const Placed& c : pass.same) {
        CellChange ch;
        ch.cell = c.id;
        ch.from = ch.to = c.at;
        const Cell* there = grid_.Find(c.at);
        const bool repeated = std::find(handled.begin(), handled.end(), c.id) != handled.end();
        if (there && there->id == c.id && !repeated) {
            handled.push_back(c.id);
            if (there->second == ColorType::None) {
                ch.color = there->color;
                ch.outcome = CellOutcome::Removed;
                grid_.Remove(c.at);
                depthsDirty_ = true;
                auto it = std::find(placed_.begin(), placed_.end(), c.id);
                if (it != placed_.end()) placed_.erase(it);
            } else {
                Cell* cell = grid_.Find(c.at);
                cell->color = cell->second;
                cell->second = ColorType::None;
                ch.color = cell->color;
                ch.outcome = CellOutcome::Stripped;
                stripped.push_back(c);
            }
            counters_.destroyed += 1;
        } else {
            ch.outcome = CellOutcome::Repeated;
        }
        ch.count = counters_.destroyed;
        EmitCell(out, ch);
    }
    if (!pass.groups.empty()) {
        int total = 0;
        for (const auto& g : pass.groups) total += static_cast<int>(multiplier * static_cast<float>(10 * g.cells - 20));
        Score(total, out);
    }
}

void Game::Score(int points, Events& out) {
    const int cap = tables_->ProgressCap();
    auto capped = [](int a, int b) {
        const long long s = static_cast<long long>(a) + b;
        return static_cast<int>(std::clamp<long long>(s, 0, kMaxScore));
    };
    if (counters_.colourProgress < cap) SetProgress(std::min(capped(counters_.colourProgress, points), cap), out);
    counters_.score = capped(counters_.score, points);
    counters_.onceScore = capped(counters_.onceScore, points);
    Event& e = Emit(out, EventKind::Scored);
    e.points = points;
    e.value = counters_.score;
}

void Game::Cascade(std::vector<Placed> cells, Events& out) {
    std::vector<Placed> stripped, loose;
    for (;;) {
        MatchPass(cells, stripped, out);
        if (!stripped.empty()) {
            cells.swap(stripped);
            continue;
        }
        if (FloatUp(loose, out) >= 1) {
            cells.swap(loose);
            continue;
        }
        return;
    }
}

}  // namespace rules

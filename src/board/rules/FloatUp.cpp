// Float-up: cells that lost their hold on the top row rise in rigid groups.
#include <algorithm>

#include "board/rules/Game.h"

namespace rules {

namespace {

constexpr BoardPos kNeighbours[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, up, down

// A membership grid over rows 0..11 and columns 0..10 (the board and one ring around it).
struct PosSet {
    std::array<std::uint8_t, 12 * 11> bits{};
    static int Index(BoardPos p) {
        return (p.row >= 0 && p.row < 12 && p.column >= 0 && p.column < 11) ? p.row * 11 + p.column : -1;
    }
    bool Has(BoardPos p) const {
        const int i = Index(p);
        return i >= 0 && bits[static_cast<size_t>(i)];
    }
    void Add(BoardPos p) {
        const int i = Index(p);
        if (i >= 0) bits[static_cast<size_t>(i)] = 1;
    }
};

struct LooseEntry {
    BoardPos pos;
    std::uint32_t id;
    int dist;
};

class Rising {
public:
    Rising(const Grid& grid, const std::vector<std::uint32_t>& placed) : grid_(grid), placed_(placed) { looseIndex_.fill(-1); }

    bool IsPlaced(const Cell* c) const { return c && std::find(placed_.begin(), placed_.end(), c->id) != placed_.end(); }

    // 1. Anchors: the cells joined to the top row (never through the placed piece's cells).
    void FindAnchored() {
        for (int c = 1; c <= kColumns; ++c) {
            const BoardPos p{1, c};
            if (grid_.Find(p) && !anchored_.Has(p)) {
                anchored_.Add(p);
                Connect(anchored_, nullptr, p);
            }
        }
    }

    // 2. The loose cells, in the board's order.
    void CollectLoose() {
        grid_.ForEach([&](BoardPos k, const Cell& c) {
            if (anchored_.Has(k)) return;
            const int i = PosSet::Index(k);
            if (i >= 0) looseIndex_[static_cast<size_t>(i)] = static_cast<int>(loose_.size());
            loose_.push_back({k, c.id, -1});
        });
    }

    // 3. Loose groups of board cells, then 4. the placed piece's cells in groups of their own.
    void Group() {
        PosSet grouped;
        for (auto& e : loose_) {
            if (grouped.Has(e.pos) || IsPlaced(grid_.Find(e.pos))) continue;
            std::vector<BoardPos> group{e.pos};
            PosSet in;
            in.Add(e.pos);
            Connect(in, &group, e.pos);
            for (BoardPos p : group) grouped.Add(p);
            groups_.push_back(std::move(group));
        }
        // The placed cells, last first.
        std::vector<std::pair<std::uint32_t, BoardPos>> remaining;
        for (std::uint32_t id : placed_) remaining.emplace_back(id, Find(id));
        while (!remaining.empty()) {
            const BoardPos x = remaining.back().second;
            remaining.pop_back();
            std::vector<BoardPos> group{x};
            if (!remaining.empty()) ConnectPlaced(group, x, remaining);
            groups_.push_back(std::move(group));
        }
    }

    // 5. Distances: each group rises as far as its columns allow. Returns the largest.
    int Rise(std::vector<std::pair<BoardPos, int>>& moves) {
        int maxDist = 0;
        for (auto& group : groups_) {
            const int dist = DistanceOf(group);
            for (BoardPos p : group) {
                if (LooseEntry* e = LooseAt(p)) e->dist = dist;
                if (grid_.Find(p)) moves.emplace_back(p, dist);
            }
            maxDist = std::max(maxDist, dist);
        }
        return maxDist;
    }

    const std::vector<LooseEntry>& loose() const { return loose_; }

private:
    BoardPos Find(std::uint32_t id) const {
        BoardPos at{};
        grid_.ForEach([&](BoardPos k, const Cell& c) {
            if (c.id == id) at = k;
        });
        return at;
    }

    // Depth-first flood through occupied cells that are not the placed piece's, left, right, up,
    // down; into `list` when given.
    void Connect(PosSet& in, std::vector<BoardPos>* list, BoardPos at) {
        for (BoardPos d : kNeighbours) {
            const BoardPos n{at.row + d.row, at.column + d.column};
            if (in.Has(n)) continue;
            const Cell* c = grid_.Find(n);
            if (!c || IsPlaced(c)) continue;
            if (list) list->push_back(n);
            in.Add(n);
            Connect(in, list, n);
        }
    }

    // The same through the placed cells not yet grouped.
    void ConnectPlaced(std::vector<BoardPos>& list, BoardPos at, std::vector<std::pair<std::uint32_t, BoardPos>>& remaining) {
        for (BoardPos d : kNeighbours) {
            const BoardPos n{at.row + d.row, at.column + d.column};
            if (std::find(list.begin(), list.end(), n) != list.end()) continue;
            const Cell* c = grid_.Find(n);
            if (!c) continue;
            auto it = std::find_if(remaining.begin(), remaining.end(), [c](const auto& r) { return r.first == c->id; });
            if (it == remaining.end()) continue;
            remaining.erase(it);
            list.push_back(n);
            ConnectPlaced(list, n, remaining);
        }
    }

    LooseEntry* LooseAt(BoardPos p) {
        const int i = PosSet::Index(p);
        if (i < 0) return nullptr;
        const int k = looseIndex_[static_cast<size_t>(i)];
        return k < 0 ? nullptr : &loose_[static_cast<size_t>(k)];
    }

    int DistanceOf(const std::vector<BoardPos>& group) {
        int dist = kRows;
        for (BoardPos p : group) {
            if (p.row == 1) {
                dist = 0;
                continue;
            }
            int gap = 0;
            bool metAnchor = false;
            for (int r = p.row - 1; r >= 1; --r) {
                const BoardPos q{r, p.column};
                if (anchored_.Has(q)) {
                    dist = std::min(dist, gap);
                    metAnchor = true;
                    break;
                }
                LooseEntry* e = LooseAt(q);
                if (!e) {
                    gap += 1;
                    continue;
                }
                if (e->dist < 0) continue;
                // A group above whose distance is known: this column rises at most as far as it
                // does. When it stays (distance 0) it blocks like an anchored cell, so the empty
                // positions before it are the limit; that keeps every cell on the board.
                if (e->dist == 0) {
                    dist = std::min(dist, gap);
                    metAnchor = true;
                } else {
                    gap = e->dist;
                }
                break;
            }
            if (!metAnchor && gap >= 1 && gap < dist) dist = gap;
        }
        // Nothing may rise above row 1.
        for (BoardPos p : group) dist = std::min(dist, p.row - 1);
        return dist;
    }

    const Grid& grid_;
    const std::vector<std::uint32_t>& placed_;
    PosSet anchored_;
    std::vector<LooseEntry> loose_;
    std::array<int, 12 * 11> looseIndex_;
    std::vector<std::vector<BoardPos>> groups_;
};

}  // namespace

int Game::FloatUp(std::vector<Placed>& loose, Events& out) {
    Rising up(grid_, placed_);
    up.FindAnchored();
    up.CollectLoose();
    up.Group();
    std::vector<std::pair<BoardPos, int>> moves;
    const int maxDist = up.Rise(moves);

    Event& e = Emit(out, EventKind::FloatUp);
    e.value = maxDist;
    // Where each position's cell goes (the last group to name a position decides, as its cell
    // takes the last place given).
    std::array<int, 12 * 11> destRow;
    destRow.fill(-1);
    for (auto& [p, dist] : moves) {
        const Cell* c = grid_.Find(p);
        CellChange ch;
        ch.cell = c->id;
        ch.from = p;
        ch.to = {p.row - dist, p.column};
        ch.color = c->color;
        ch.second = c->second;
        ch.count = dist;
        EmitCell(out, ch);
        destRow[static_cast<size_t>(PosSet::Index(p))] = p.row - dist;
    }

    // Re-key the board: take every moved cell out, then store it at its new place; a cell standing
    // there is pushed off the board.
    std::vector<std::pair<BoardPos, Cell>> moved;
    grid_.ForEach([&](BoardPos k, const Cell& c) {
        const int i = PosSet::Index(k);
        const int row = i >= 0 ? destRow[static_cast<size_t>(i)] : -1;
        if (row >= 0 && row != k.row) moved.emplace_back(BoardPos{row, k.column}, c);
    });
    {
        std::vector<BoardPos> keys;
        grid_.ForEach([&](BoardPos k, const Cell&) {
            const int i = PosSet::Index(k);
            const int row = i >= 0 ? destRow[static_cast<size_t>(i)] : -1;
            if (row >= 0 && row != k.row) keys.push_back(k);
        });
        for (BoardPos k : keys) grid_.Remove(k);
    }
    for (auto& [to, c] : moved) {
        if (const Cell* there = grid_.Find(to)) {
            CellChange ch;
            ch.cell = there->id;
            ch.from = ch.to = to;
            ch.color = there->color;
            ch.second = there->second;
            ch.outcome = CellOutcome::Crowded;
            EmitCell(out, ch);
            auto it = std::find(placed_.begin(), placed_.end(), there->id);
            if (it != placed_.end()) placed_.erase(it);
            grid_.Remove(to);
        }
        grid_.Set(to, c);
    }

    // The cells that were loose, where they stand now, in the board's order of before.
    loose.clear();
    for (const LooseEntry& l : up.loose()) {
        const int i = PosSet::Index(l.pos);
        const int row = i >= 0 && destRow[static_cast<size_t>(i)] >= 0 ? destRow[static_cast<size_t>(i)] : l.pos.row;
        loose.push_back({l.id, {row, l.pos.column}});
    }
    return maxDist;
}

}  // namespace rules

// Float-up: cells that lost their hold on the top row rise in rigid groups.
//
// The board is looked at as bit sets (one bit per position, rows 1..10 of ten bits each, the
// tenth always empty so that a shift to the left or right never wraps into the next row): which
// cells hold on to row 1 and which loose cells form a group are floods through those sets.
#include <algorithm>

#include "board/rules/Game.h"

namespace rules {

namespace {

__extension__ typedef unsigned __int128 Bits;  // 100 positions in one value
constexpr int kStride = kColumns + 1;

constexpr Bits One() { return static_cast<Bits>(1); }
constexpr int BitOf(BoardPos p) { return (p.row - 1) * kStride + (p.column - 1); }
bool OnBoard(BoardPos p) { return p.row >= 1 && p.row <= kRows && p.column >= 1 && p.column <= kColumns; }
bool Has(Bits s, BoardPos p) { return OnBoard(p) && ((s >> BitOf(p)) & 1) != 0; }
void Add(Bits& s, BoardPos p) { s |= One() << BitOf(p); }

constexpr Bits ValidBits() {
    Bits v = 0;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) v |= One() << BitOf({r, c});
    return v;
}
constexpr Bits kValid = ValidBits();
constexpr Bits RowOne() {
    Bits v = 0;
    for (int c = 1; c <= kColumns; ++c) v |= One() << BitOf({1, c});
    return v;
}
constexpr Bits kRowOne = RowOne();

// Everything `from` reaches through `through` (4-neighbours), `from` included.
Bits Flood(Bits from, Bits through) {
    Bits reached = from;
    for (;;) {
        const Bits grown = ((reached << 1) | (reached >> 1) | (reached << kStride) | (reached >> kStride)) & through & kValid;
        const Bits next = reached | grown;
        if (next == reached) return reached;
        reached = next;
    }
}

// Each position of `s`, from row 1 on, left to right.
template <class F>
void ForBits(Bits s, F&& f) {
    for (int half = 0; half < 2; ++half) {
        std::uint64_t word = static_cast<std::uint64_t>(s >> (64 * half));
        while (word != 0) {
            const int bit = __builtin_ctzll(word) + 64 * half;
            word &= word - 1;
            f(BoardPos{bit / kStride + 1, bit % kStride + 1});
        }
    }
}

struct LooseEntry {
    BoardPos pos;
    std::uint32_t id;
    int dist;
};

}  // namespace

int Game::FloatUp(std::vector<Placed>& loose, Events& out) {
    // The board as it stands, in its own order: occupied positions, the dropped piece's cells
    // (and where each of them is), each cell's id.
    Bits occupied = 0, placed = 0;
    std::array<int, (kRows + 1) * kStride> looseIndex;
    looseIndex.fill(-1);
    struct Standing {
        BoardPos at;
        std::uint32_t id;
    };
    std::vector<Standing> board;
    board.reserve(static_cast<size_t>(grid_.Count()));
    std::vector<BoardPos> placedAt(placed_.size(), BoardPos{});
    grid_.ForEach([&](BoardPos k, const Cell& c) {
        if (!OnBoard(k)) return;
        board.push_back({k, c.id});
        Add(occupied, k);
        for (size_t i = 0; i < placed_.size(); ++i)
            if (placed_[i] == c.id) {
                Add(placed, k);
                placedAt[i] = k;
            }
    });
    std::vector<LooseEntry> entries;
    entries.reserve(board.size());

    // 1. The cells that hold on to row 1: from its cells (a piece's cell there too), through any
    // cell that is not the piece's.
    const Bits anchored = Flood(occupied & kRowOne, occupied & ~placed);

    // 2. The loose cells, in the board's order.
    for (const Standing& s : board) {
        if (Has(anchored, s.at)) continue;
        looseIndex[static_cast<size_t>(BitOf(s.at))] = static_cast<int>(entries.size());
        entries.push_back({s.at, s.id, -1});
    }

    // 3. Loose groups of board cells, in the order of their first cell; 4. then the piece's cells
    // in groups of their own, from its last cell on.
    std::vector<Bits> groups;
    Bits grouped = 0;
    for (const LooseEntry& e : entries) {
        if (Has(grouped, e.pos) || Has(placed, e.pos)) continue;
        Bits start = 0;
        Add(start, e.pos);
        const Bits g = Flood(start, occupied & ~placed);
        grouped |= g;
        groups.push_back(g);
    }
    Bits remaining = placed;
    for (size_t i = placedAt.size(); i-- > 0;) {
        const BoardPos x = placedAt[i];
        if (!Has(remaining, x)) continue;
        Bits start = 0;
        Add(start, x);
        const Bits g = Flood(start, remaining);
        remaining &= ~g;
        groups.push_back(g);
    }

    // 5. Distances, group by group: a group rises as far as its tightest column allows. A column
    // meets a cell that holds on (it stops there), an empty place (one more row), a loose cell of
    // a group not yet placed (passed over) or one of a group already placed (it rises at most as
    // far as that one; a group that stays blocks like one that holds on).
    auto distanceOf = [&](Bits g) {
        int dist = kRows;
        ForBits(g, [&](BoardPos p) {
            if (p.row == 1) {
                dist = 0;
                return;
            }
            int gap = 0;
            bool metAnchor = false;
            for (int r = p.row - 1; r >= 1; --r) {
                const BoardPos q{r, p.column};
                if (Has(anchored, q)) {
                    dist = std::min(dist, gap);
                    metAnchor = true;
                    break;
                }
                const int k = looseIndex[static_cast<size_t>(BitOf(q))];
                if (k < 0) {
                    gap += 1;
                    continue;
                }
                const int known = entries[static_cast<size_t>(k)].dist;
                if (known < 0) continue;
                if (known == 0) {
                    dist = std::min(dist, gap);
                    metAnchor = true;
                } else {
                    gap = known;
                }
                break;
            }
            if (!metAnchor && gap >= 1 && gap < dist) dist = gap;
        });
        // Nothing may rise above row 1.
        ForBits(g, [&](BoardPos p) { dist = std::min(dist, p.row - 1); });
        return dist;
    };
    Event& e = Emit(out, EventKind::FloatUp);
    std::array<int, (kRows + 1) * kStride> destRow;
    destRow.fill(-1);
    int maxDist = 0;
    for (Bits g : groups) {
        const int dist = distanceOf(g);
        ForBits(g, [&](BoardPos p) {
            const int k = looseIndex[static_cast<size_t>(BitOf(p))];
            if (k >= 0) entries[static_cast<size_t>(k)].dist = dist;
            const Cell* c = grid_.Find(p);
            if (!c) return;
            CellChange ch;
            ch.cell = c->id;
            ch.from = p;
            ch.to = {p.row - dist, p.column};
            ch.color = c->color;
            ch.second = c->second;
            ch.count = dist;
            EmitCell(out, ch);
            destRow[static_cast<size_t>(BitOf(p))] = p.row - dist;
        });
        maxDist = std::max(maxDist, dist);
    }
    e.value = maxDist;

    // 6. Re-key the board: take every moved cell out, then store it at its new place; a cell
    // standing there is pushed off the board.
    std::vector<std::pair<BoardPos, BoardPos>> moved;  // from, to
    for (const Standing& s : board) {
        const int row = destRow[static_cast<size_t>(BitOf(s.at))];
        if (row >= 0 && row != s.at.row) moved.push_back({s.at, {row, s.at.column}});
    }
    if (!moved.empty()) {
        std::vector<Cell> cells;
        cells.reserve(moved.size());
        for (auto& [from, to] : moved) cells.push_back(*grid_.Find(from));
        for (auto& [from, to] : moved) grid_.Remove(from);
        depthsDirty_ = true;
        for (size_t i = 0; i < moved.size(); ++i) {
            const BoardPos to = moved[i].second;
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
            grid_.Set(to, cells[i]);
        }
    }

    // The cells that were loose, where they stand now, in the board's order of before.
    loose.clear();
    for (const LooseEntry& l : entries) {
        const int row = destRow[static_cast<size_t>(BitOf(l.pos))];
        loose.push_back({l.id, {row >= 0 ? row : l.pos.row, l.pos.column}});
    }
    return maxDist;
}

}  // namespace rules

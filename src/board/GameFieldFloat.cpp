// Float-up: cells that lost their hold on the top row rise in rigid groups.
#include <algorithm>
#include <array>

#include "board/GameField.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {

constexpr BoardPos kNeighbour[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, up, down

// A small membership grid over rows 0..11 and columns 0..10 (the board and one ring around it).
struct PosSet {
    std::array<std::uint8_t, 12 * 11> bits{};
    static int Index(BoardPos p) { return (p.row >= 0 && p.row < 12 && p.column >= 0 && p.column < 11) ? p.row * 11 + p.column : -1; }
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
    Block* cell;
    int dist;
};

}  // namespace

bool GameField::IsPieceCell(const Block* b) const {
    return std::find(putBlockGroup.begin(), putBlockGroup.end(), b) != putBlockGroup.end();
}

void GameField::MoveBlocks() {
    // Depth-first flood through occupied non-piece neighbours, left, right, up, down.
    auto connect = [&](auto&& self, std::vector<BoardPos>& list, PosSet& in, BoardPos at) -> void {
        for (BoardPos d : kNeighbour) {
            const BoardPos n{at.row + d.row, at.column + d.column};
            if (in.Has(n)) continue;
            Block* b = CellAt(n);
            if (!b || IsPieceCell(b)) continue;
            list.push_back(n);
            in.Add(n);
            self(self, list, in, n);
        }
    };

    // 1. Anchors.
    std::vector<BoardPos> anchored;
    PosSet anchoredSet;
    for (int c = 1; c <= Board::kColumns; ++c) {
        const BoardPos p{1, c};
        if (CellAt(p) && !anchoredSet.Has(p)) {
            anchored.push_back(p);
            anchoredSet.Add(p);
            connect(connect, anchored, anchoredSet, p);
        }
    }

    // 2. Loose map, in the board's order.
    std::vector<LooseEntry> loose;
    std::array<int, 12 * 11> looseIndex;
    looseIndex.fill(-1);
    auto looseAt = [&](BoardPos p) -> LooseEntry* {
        const int i = PosSet::Index(p);
        if (i < 0) return nullptr;
        const int k = looseIndex[static_cast<size_t>(i)];
        return k < 0 ? nullptr : &loose[static_cast<size_t>(k)];
    };
    mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
        if (anchoredSet.Has(k)) return;
        const int i = PosSet::Index(k);
        if (i >= 0) looseIndex[static_cast<size_t>(i)] = static_cast<int>(loose.size());
        loose.push_back({k, b, -1});
    });

    // 3. Loose groups; 4. piece groups after them.
    std::vector<std::vector<BoardPos>> groups;
    PosSet grouped;
    for (auto& e : loose) {
        if (grouped.Has(e.pos) || IsPieceCell(e.cell)) continue;
        std::vector<BoardPos> group{e.pos};
        PosSet in;
        in.Add(e.pos);
        connect(connect, group, in, e.pos);
        for (BoardPos p : group) grouped.Add(p);
        groups.push_back(std::move(group));
    }
    std::vector<Block*> remaining = putBlockGroup;
    auto putConnect = [&](auto&& self, std::vector<BoardPos>& list, BoardPos at) -> void {
        for (BoardPos d : kNeighbour) {
            const BoardPos n{at.row + d.row, at.column + d.column};
            if (std::find(list.begin(), list.end(), n) != list.end()) continue;
            Block* b = CellAt(n);
            if (!b) continue;
            auto it = std::find(remaining.begin(), remaining.end(), b);
            if (it == remaining.end()) continue;
            remaining.erase(it);
            list.push_back(n);
            self(self, list, n);
        }
    };
    while (!remaining.empty()) {
        Block* x = remaining.back();
        remaining.pop_back();
        std::vector<BoardPos> group{x->blockLocation};
        if (!remaining.empty()) putConnect(putConnect, group, x->blockLocation);
        groups.push_back(std::move(group));
    }

    // 5. Distances.
    int maxDist = 0;
    for (auto& group : groups) {
        int dist = 10;
        for (BoardPos p : group) {
            if (p.row == 1) {
                dist = 0;
                continue;
            }
            int gap = 0;
            bool metAnchor = false;
            for (int r = p.row - 1; r >= 1; --r) {
                const BoardPos q{r, p.column};
                if (anchoredSet.Has(q)) {
                    dist = std::min(dist, gap);
                    metAnchor = true;
                    break;
                }
                LooseEntry* e = looseAt(q);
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
        for (BoardPos p : group) {
            if (LooseEntry* e = looseAt(p)) e->dist = dist;
            if (Block* b = CellAt(p)) {
                b->blockLocation = {p.row - dist, p.column};
                engine::Tweens::MoveLocalY(b->transform(), LocalY(p.row - dist), 0.017f * static_cast<float>(dist) + 0.02f)
                    ->SetEase(timings.blockMoveCurve)
                    ->SetDelay(timings.moveDelayTime);
            }
        }
        maxDist = std::max(maxDist, dist);
    }

    // 6. Re-key the board.
    std::vector<std::pair<BoardPos, Block*>> moved;
    mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
        if (!(k == b->blockLocation)) moved.emplace_back(k, b);
    });
    for (auto& [k, b] : moved) mapBlockList.Remove(k);
    for (auto& [k, b] : moved) {
        if (Block* there = CellAt(b->blockLocation)) {
            mapBlockList.Remove(b->blockLocation);
            auto it = std::find(putBlockGroup.begin(), putBlockGroup.end(), there);
            if (it != putBlockGroup.end()) putBlockGroup.erase(it);
            RecycleCell(there);
        }
        mapBlockList.Set(b->blockLocation, b);
    }

    // 7. Rematch what was loose, or end the step.
    if (maxDist >= 1) {
        std::vector<Block*> cells;
        cells.reserve(loose.size());
        for (auto& e : loose) cells.push_back(e.cell);
        const float wait = timings.blockMoveA * static_cast<float>(maxDist) + timings.blockMoveB + 0.1f + timings.moveDelayTime;
        StartCoroutine(CheckMoveBlock(wait, std::move(cells)));
    } else {
        StartCoroutine(EndOfStep(timings.blockMoveB + timings.moveDelayTime));
    }
}

engine::Co GameField::CheckMoveBlock(float waitTime, std::vector<Block*> cells) {
    co_await engine::WaitForSeconds(waitTime);
    CheckMatchAndRemove(std::move(cells));
}

// Float-up: cells that lost their hold on the top row rise in rigid groups.
#include <algorithm>
#include <array>

#include "board/GameField.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {

using Board::kNeighbour;

// A small membership grid over rows 0..11 and columns 0..10 (the board and one ring around it).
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
    Block* cell;
    int dist;
};

// One float-up pass over the board: which cells hold on to the top row, which loose groups rise
// and how far. Steps 1 to 5 of GameField::MoveBlocks.
class FloatUp {
public:
    explicit FloatUp(GameField& f) : f_(f) { looseIndex_.fill(-1); }

    // 1. Anchors: the cells joined to the top row.
    void FindAnchored() {
        for (int c = 1; c <= Board::kColumns; ++c) {
            const BoardPos p{1, c};
            if (f_.CellAt(p) && !anchoredSet_.Has(p)) {
                anchored_.push_back(p);
                anchoredSet_.Add(p);
                Connect(anchored_, anchoredSet_, p);
            }
        }
    }

    // 2. Loose map, in the board's order.
    void CollectLoose() {
        f_.mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
            if (anchoredSet_.Has(k)) return;
            const int i = PosSet::Index(k);
            if (i >= 0) looseIndex_[static_cast<size_t>(i)] = static_cast<int>(loose_.size());
            loose_.push_back({k, b, -1});
        });
    }

    // 3. Loose groups of board cells.
    void GroupLoose() {
        PosSet grouped;
        for (auto& e : loose_) {
            if (grouped.Has(e.pos) || f_.IsPieceCell(e.cell)) continue;
            std::vector<BoardPos> group{e.pos};
            PosSet in;
            in.Add(e.pos);
            Connect(group, in, e.pos);
            for (BoardPos p : group) grouped.Add(p);
            groups_.push_back(std::move(group));
        }
    }

    // 4. The placed piece's cells, in groups of their own after the loose ones.
    void GroupPlacedPiece() {
        remaining_ = f_.putBlockGroup;
        while (!remaining_.empty()) {
            Block* x = remaining_.back();
            remaining_.pop_back();
            std::vector<BoardPos> group{x->blockLocation};
            if (!remaining_.empty()) ConnectPiece(group, x->blockLocation);
            groups_.push_back(std::move(group));
        }
    }

    // 5. Distances: each group rises as far as its columns allow; its cells get their new places
    // and start moving. Returns the largest distance.
    int Rise() {
        int maxDist = 0;
        for (auto& group : groups_) {
            const int dist = DistanceOf(group);
            for (BoardPos p : group) {
                if (LooseEntry* e = LooseAt(p)) e->dist = dist;
                if (Block* b = f_.CellAt(p)) {
                    b->blockLocation = {p.row - dist, p.column};
                    engine::Tweens::MoveLocalY(b->transform(), GameField::LocalY(p.row - dist),
                                               0.017f * static_cast<float>(dist) + 0.02f)
                        ->SetEase(f_.timings.blockMoveCurve)
                        ->SetDelay(f_.timings.moveDelayTime);
                }
            }
            maxDist = std::max(maxDist, dist);
        }
        return maxDist;
    }

    // The cells that were loose, in the board's order.
    std::vector<Block*> LooseCells() const {
        std::vector<Block*> cells;
        cells.reserve(loose_.size());
        for (auto& e : loose_) cells.push_back(e.cell);
        return cells;
    }

private:
    // Depth-first flood through occupied non-piece neighbours, left, right, up, down.
    void Connect(std::vector<BoardPos>& list, PosSet& in, BoardPos at) {
        for (BoardPos d : kNeighbour) {
            const BoardPos n{at.row + d.row, at.column + d.column};
            if (in.Has(n)) continue;
            Block* b = f_.CellAt(n);
            if (!b || f_.IsPieceCell(b)) continue;
            list.push_back(n);
            in.Add(n);
            Connect(list, in, n);
        }
    }

    // The same through the placed piece's cells not yet grouped.
    void ConnectPiece(std::vector<BoardPos>& list, BoardPos at) {
        for (BoardPos d : kNeighbour) {
            const BoardPos n{at.row + d.row, at.column + d.column};
            if (std::find(list.begin(), list.end(), n) != list.end()) continue;
            Block* b = f_.CellAt(n);
            if (!b) continue;
            auto it = std::find(remaining_.begin(), remaining_.end(), b);
            if (it == remaining_.end()) continue;
            remaining_.erase(it);
            list.push_back(n);
            ConnectPiece(list, n);
        }
    }

    LooseEntry* LooseAt(BoardPos p) {
        const int i = PosSet::Index(p);
        if (i < 0) return nullptr;
        const int k = looseIndex_[static_cast<size_t>(i)];
        return k < 0 ? nullptr : &loose_[static_cast<size_t>(k)];
    }

    int DistanceOf(const std::vector<BoardPos>& group) {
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
                if (anchoredSet_.Has(q)) {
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

    GameField& f_;
    std::vector<BoardPos> anchored_;
    PosSet anchoredSet_;
    std::vector<LooseEntry> loose_;
    std::array<int, 12 * 11> looseIndex_;
    std::vector<std::vector<BoardPos>> groups_;
    std::vector<Block*> remaining_;
};

}  // namespace

bool GameField::IsPieceCell(const Block* b) const {
    return std::find(putBlockGroup.begin(), putBlockGroup.end(), b) != putBlockGroup.end();
}

void GameField::MoveBlocks() {
    FloatUp up(*this);
    up.FindAnchored();
    up.CollectLoose();
    up.GroupLoose();
    up.GroupPlacedPiece();
    const int maxDist = up.Rise();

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
        const float wait = timings.blockMoveA * static_cast<float>(maxDist) + timings.blockMoveB + 0.1f + timings.moveDelayTime;
        StartCoroutine(CheckMoveBlock(wait, up.LooseCells()));
    } else {
        StartCoroutine(EndOfStep(timings.blockMoveB + timings.moveDelayTime));
    }
}

engine::Co GameField::CheckMoveBlock(float waitTime, std::vector<Block*> cells) {
    co_await engine::WaitForSeconds(waitTime);
    CheckMatchAndRemove(std::move(cells));
}

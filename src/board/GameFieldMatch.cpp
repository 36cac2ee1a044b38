// Match passes: groups of three or more connected cells of one colour (rainbow cells match every
// colour), their removal, two-colour cells and the points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"

namespace {
using Board::kNeighbour;
}

bool GameField::IsClaimed(const Block* b) const { return b->claimPass == matchPass_ && b->claimCount > 0; }

void GameField::Claim(Block* b) {
    if (b->claimPass != matchPass_) {
        b->claimPass = matchPass_;
        b->claimCount = 0;
    }
    b->claimCount += 1;
    sameColorList.push_back(b);
}

void GameField::Unclaim(Block* b) {
    auto it = std::find(sameColorList.begin(), sameColorList.end(), b);
    if (it == sameColorList.end()) return;
    sameColorList.erase(it);
    if (b->claimPass == matchPass_ && b->claimCount > 0) b->claimCount -= 1;
}

bool GameField::Eligible(const Block* n, const std::vector<Block*>& L) const {
    if (!n) return false;
    if (IsClaimed(n) && !n->IsRainbow()) return false;
    return std::find(L.begin(), L.end(), n) == L.end();
}

void GameField::CheckMatchAndRemove(std::vector<Block*> moveList) {
    ++matchPass_;
    sameColorList.clear();
    turnScoreList.clear();
    blockScoreList.clear();
    isColourCrush = false;

    for (Block* cell : moveList) {
        // A cell that left the board meanwhile (dropped in a collision) has nothing to match.
        if (!engine::Exists(cell) || CellAt(cell->blockLocation) != cell) continue;
        if (!IsClaimed(cell) || cell->IsRainbow()) CheckSameFromStart(cell, cell->blockColor);
    }

    if (!sameColorList.empty()) {
        combo += 1;
        if (isColourCrush)
            PlaySound("crush_colour");
        else
            PlaySound("crush0" + std::to_string(std::min(combo, 6)));
        maxCombo = std::max(maxCombo, combo);
    }
    const float multiplier = 0.5f * static_cast<float>(combo) + 0.5f;
    for (auto& [row, column, color, base] : blockScoreList) {
        const int points = static_cast<int>(multiplier * static_cast<float>(base));
        if (hooks.showGroupScore) hooks.showGroupScore(row, column, color, points);
    }

    twoColorBlockList.clear();
    std::vector<Block*> handled;
    for (Block* c : sameColorList) {
        Block* there = CellAt(c->blockLocation);
        // A rainbow cell listed twice is handled only the first time (also when it keeps a
        // stripped colour and is still standing).
        const bool repeated = std::find(handled.begin(), handled.end(), c) != handled.end();
        if (there && there == c && !repeated) {
            handled.push_back(c);
            if (c->secondColor == ColorType::None) {
                mapBlockList.Remove(c->blockLocation);
                auto it = std::find(putBlockGroup.begin(), putBlockGroup.end(), c);
                if (it != putBlockGroup.end()) putBlockGroup.erase(it);
                RecycleCell(c);
            } else {
                c->DestroySecondColor();
                twoColorBlockList.push_back(c);
            }
            destroyedBlocks += 1;
        }
        RemovalFeedback();
    }

    if (!turnScoreList.empty()) {
        int total = 0;
        for (auto& [color, cells] : turnScoreList)
            total += static_cast<int>(multiplier * static_cast<float>(10 * static_cast<int>(cells.size()) - 20));
        AddScore(total);
    }

    if (!twoColorBlockList.empty())
        StartCoroutine(CheckTwoColorMatch());
    else
        MoveBlocks();
}

void GameField::CheckSameFromStart(Block* block, ColorType startColor) {
    std::vector<Block*> L{block};
    CheckSameBlock(L, block->blockColor, block, startColor);
    if (L.size() < 3) {
        if (!(block->IsRainbow() && sameColorList.size() >= 3)) Unclaim(block);
        return;
    }
    for (int i = static_cast<int>(L.size()) - 1; i >= 0; --i) {
        Block* b = L[static_cast<size_t>(i)];
        if (IsClaimed(b) && !b->IsRainbow()) L.erase(L.begin() + i);
    }
    if (std::all_of(L.begin(), L.end(), [](Block* b) { return b->IsRainbow(); })) L.clear();
    if (L.empty()) return;

    int top = 10;
    for (Block* b : L) {
        if (hooks.playCrushEffects) hooks.playCrushEffects(b);
        if (b->IsRainbow()) isColourCrush = true;
        top = std::min(top, b->blockLocation.row);
    }
    std::vector<int> columns;
    for (Block* b : L)
        if (b->blockLocation.row == top) columns.push_back(b->blockLocation.column);
    std::sort(columns.begin(), columns.end());
    const int labelColumn =
        columns.empty() ? block->blockLocation.column : columns[static_cast<size_t>((columns.size() + 1) / 2 - 1)];
    const int n = static_cast<int>(L.size());
    for (Block* b : L) Claim(b);
    turnScoreList.emplace_back(block->blockColor, L);
    blockScoreList.emplace_back(top, labelColumn, L.front()->blockColor, n < 4 ? 10 : 10 * n - 20);
}

void GameField::Visit(std::vector<Block*>& L, ColorType& g, Block* x, ColorType S, Block* n) {
    if (!Eligible(n, L)) return;
    if (n->IsRainbow()) {
        L.push_back(n);
        CheckSameBlock(L, g, n, S);
        return;
    }
    if (S == ColorType::Colour) {
        if (g != ColorType::Colour && n->blockColor != g) return;
        L.push_back(n);
        g = n->blockColor;
        CheckSameBlock(L, g, n, n->blockColor);
        return;
    }
    const ColorType required = x->IsRainbow() ? S : x->blockColor;
    if (n->blockColor != required) return;
    L.push_back(n);
    CheckSameBlock(L, g, n, S);
}

void GameField::CheckSameBlock(std::vector<Block*>& L, ColorType g, Block* x, ColorType S) {
    const BoardPos at = x->blockLocation;
    auto neighbour = [&](int i) { return CellAt({at.row + kNeighbour[i].row, at.column + kNeighbour[i].column}); };
    if (S != ColorType::Colour) {
        for (int i = 0; i < 4; ++i) Visit(L, g, x, S, neighbour(i));
        return;
    }
    Visit(L, g, x, S, neighbour(0));
    for (int i = 1; i < 4; ++i) {
        Block* n = neighbour(i);
        if (!Eligible(n, L)) continue;
        if (g == ColorType::Colour || n->blockColor == g || n->IsRainbow())
            Visit(L, g, x, S, n);
        else
            CheckSameFromStart(x, n->blockColor);
    }
}

engine::Co GameField::CheckTwoColorMatch() {
    co_await engine::WaitForSeconds(0.2f);
    CheckMatchAndRemove(twoColorBlockList);
}

namespace {
// a + b held within 0..GameData::kMaxScore (a score loaded or given near the top stops there).
int AddCapped(int a, int b) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    return static_cast<int>(std::clamp<long long>(sum, 0, GameData::kMaxScore));
}
}  // namespace

void GameField::AddScore(int points) {
    const int cap = MainProject::ColorBlockData::Instance()->colourProgressScore;
    const int progress = ColourProgress();
    if (progress < cap) SetColourProgress(AddCapped(progress, points));
    score = AddCapped(score, points);
    if (hooks.setScore) hooks.setScore();
    GameData* d = Data();
    if (isShowBestAnim) {
        if (d->bestScore < score && hooks.trackRecord) hooks.trackRecord(score);
        d->bestScore = score;
        if (hooks.showBestScoreLabel) hooks.showBestScoreLabel(score);
        bestScore = score;
    } else if (bestScore < score) {
        if (hooks.trackRecord) hooks.trackRecord(score);
        d->bestScore = score;
        if (hooks.showBestScoreLabel) hooks.showBestScoreLabel(score);
        if (hooks.showBestScore) hooks.showBestScore();
        isShowBestAnim = true;
        bestScore = score;
    }
    d->totalScore =
        std::min<std::int64_t>(d->totalScore, std::numeric_limits<std::int64_t>::max() - GameData::kMaxScore) + points;
    onceScore = AddCapped(onceScore, points);
}

std::string GameField::ScoreLv() const {
    if (combo < 3) return {};
    return scoreLvStr[static_cast<size_t>(std::min(combo - 3, 3))];
}

// ---- removal feedback: camera shake and vibration ----

void GameField::RemovalFeedback() {
    if (isShake) {
        StartCoroutine(StartShakePhone());
    } else if (destroyedBlocks >= 5) {
        if (hooks.shakeCamera) hooks.shakeCamera(0.2f, 0.07f);
        isShake = true;
        PhoneShake(60);
        StartCoroutine(StartShakePhone());
    } else {
        PhoneShake(15);
    }
}

engine::Co GameField::StartShakePhone() {
    co_await engine::WaitForSeconds(0.2f);
    PhoneShake(15);
    isShake = false;
}

void GameField::PhoneShake(long long milliseconds) {
    // The player's strength: off, shorter pulses, or as long as asked.
    const long long ms = Data()->VibrationMs(milliseconds);
    if (ms <= 0) return;
    if (hooks.vibrate) hooks.vibrate(ms);
}

// New lines at the top, the slide down, the placement test and the lost game.
#include <algorithm>
#include <limits>

#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"
#include "services/time/TimeManager.h"

namespace {
using Board::kNeighbour;
}

void GameField::CheckSameColor(BoardPos pos, std::vector<BoardPos>& sameList, ColorType color) const {
    for (BoardPos d : kNeighbour) {
        const BoardPos n{pos.row + d.row, pos.column + d.column};
        Block* b = CellAt(n);
        if (!b || b->blockColor != color) continue;
        if (std::find(sameList.begin(), sameList.end(), n) != sameList.end()) continue;
        sameList.push_back(n);
        if (sameList.size() < 2) CheckSameColor(n, sameList, color);
    }
}

int GameField::NewCellGroupSize(const std::vector<std::pair<ColorType, bool>>& line, int column, ColorType colour,
                                int cap) const {
    // Before the shift the new line stands in row 0: its cells left of `column` are chosen, the
    // one at `column` would have `colour`, the rest are not there yet. Rainbow cells belong to
    // every colour. The search stops at `cap` cells.
    auto colourAt = [&](BoardPos p, ColorType& out) {
        if (p.column < 1 || p.column > Board::kColumns) return false;
        if (p.row == 0) {
            if (p.column == column)
                out = colour;
            else if (p.column < column && p.column - 1 < static_cast<int>(line.size()))
                out = line[static_cast<size_t>(p.column - 1)].first;
            else
                return false;
            return true;
        }
        Block* b = CellAt(p);
        if (!b) return false;
        out = b->blockColor;
        return true;
    };
    std::vector<BoardPos> group{{0, column}};
    for (size_t i = 0; i < group.size() && static_cast<int>(group.size()) < cap; ++i) {
        for (BoardPos d : kNeighbour) {
            const BoardPos n{group[i].row + d.row, group[i].column + d.column};
            ColorType nc;
            if (n.row < 0 || !colourAt(n, nc)) continue;
            if (nc != colour && nc != ColorType::Colour) continue;
            if (std::find(group.begin(), group.end(), n) != group.end()) continue;
            group.push_back(n);
            if (static_cast<int>(group.size()) >= cap) break;
        }
    }
    return static_cast<int>(group.size());
}

void GameField::AddNewLine() {
    std::vector<std::pair<ColorType, bool>> line;  // column 1..9: (colour, paired)
    for (int c = 1; c <= Board::kColumns; ++c) {
        ColorType pc = ColorType::None;
        bool pf = false;
        if (c > 1) std::tie(pc, pf) = line.back();
        const ColorType a = (c > 1 && pf) ? pc : ColorType::None;
        ColorType colour;
        bool paired = false;
        Block* const below = CellAt({1, c});
        bool sameBelow = false;
        if (Block* b = below) {
            const ColorType B = b->blockColor;
            std::vector<BoardPos> sameList;
            CheckSameColor({1, c}, sameList, B);
            sameBelow = !sameList.empty();
            if (sameList.empty()) {
                if (a == ColorType::None && c > 1 && B == pc) {
                    colour = GetNewRandomColor(B);
                } else if (a == ColorType::None) {
                    colour = colors[static_cast<size_t>(engine::Random::Range(0, 3))];
                    paired = colour == B || (c > 1 && colour == pc);
                } else {
                    colour = GetExceptColor({a});
                }
            } else {
                if (a == ColorType::None) {
                    colour = GetNewRandomColor(B);
                    paired = c > 1 && colour == pc;
                } else {
                    colour = a == B ? GetExceptColor({a}) : GetExceptColor({a, B});
                }
            }
        } else {
            if (a == ColorType::None) {
                colour = colors[static_cast<size_t>(engine::Random::Range(0, 3))];
                paired = c > 1 && colour == pc;
            } else {
                colour = GetExceptColor({a});
            }
        }
        // The line never completes a group of three with the cells it touches: a colour that
        // would (the draw above does not look past the cell below and the left new cell, nor at
        // rainbow cells) is drawn again among the colours that do not, keeping the exclusions
        // of the draw where they leave a choice.
        if (NewCellGroupSize(line, c, colour) >= 3) {
            std::vector<ColorType> safe, preferred;
            for (ColorType x : colors) {
                if (NewCellGroupSize(line, c, x) >= 3) continue;
                safe.push_back(x);
                if (x != a && !(below && sameBelow && x == below->blockColor)) preferred.push_back(x);
            }
            const std::vector<ColorType>& pool = preferred.empty() ? safe : preferred;
            if (!pool.empty()) {
                colour = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
            } else {
                // Every colour of the set would join a group (a rainbow cell below touches all
                // three colours): the smallest group it can be.
                constexpr int kWhole = Board::kRows * Board::kColumns + Board::kColumns;
                for (ColorType x : colors)
                    if (NewCellGroupSize(line, c, x, kWhole) < NewCellGroupSize(line, c, colour, kWhole)) colour = x;
            }
            paired = NewCellGroupSize(line, c, colour) == 2;
        }
        line.emplace_back(colour, paired);
    }
    const float ratio = MainProject::TwoColorBlockWeight::Instance()->GetRatio(score);
    std::vector<std::pair<ColorType, ColorType>> cells;
    for (auto& [colour, paired] : line) cells.emplace_back(colour, ColorType::None);
    // Second colours are drawn cell by cell while the cells are made (InsertLine).
    secondColourRatio_ = ratio;
    drawSecondColours_ = true;
    InsertLine(cells);
    drawSecondColours_ = false;
}

void GameField::AddNewLine_Tutorial() {
    using C = ColorType;
    InsertLine({{C::Purple, C::None},
                {C::Purple, C::Green},
                {C::Green, C::None},
                {C::Yellow, C::None},
                {C::Purple, C::Yellow},
                {C::Purple, C::None},
                {C::Green, C::None},
                {C::Yellow, C::Purple},
                {C::Yellow, C::None}});
    Data()->tutorialStep += 1;
}

void GameField::InsertLine(const std::vector<std::pair<ColorType, ColorType>>& line) {
    // Shift everything one row down, bottom row first.
    for (int r = Board::kRows; r >= 1; --r) {
        for (int c = 1; c <= Board::kColumns; ++c) {
            Block* b = CellAt({r, c});
            if (b) {
                if (r == Board::kRows) {
                    // The end of the step keeps row 10 empty before a line comes; a cell there
                    // would leave the board.
                    engine::Log::Error("GameField: a new line pushed a cell out of the bottom row");
                    mapBlockList.Remove({r, c});
                    RecycleCell(b);
                    continue;
                }
                b->blockLocation = {r + 1, c};
                mapBlockList.Set({r + 1, c}, b);
            } else {
                mapBlockList.Remove({r + 1, c});
            }
        }
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        Block* b = TakeCell(gameCenter.get());
        if (!b) continue;
        b->transform()->SetLocalPosition({LocalX(c), kSpawnY, 0});
        b->transform()->SetLocalScale({1, 1, 0});
        b->blockLocation = {1, c};
        b->SetTint(engine::Color::White());
        if (b->spRenderer) b->spRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
        b->ShowSecondMarker(false);
        b->secondColor = ColorType::None;
        ColorType second = line[i].second;
        if (drawSecondColours_) {
            const float draw = engine::Random::Range(0.0f, 100.0f);
            // No chance at all means no second colour, even for a draw of exactly 0.
            if (secondColourRatio_ > 0 && draw <= secondColourRatio_) second = GetNewRandomColor(line[i].first);
        }
        if (second != ColorType::None) {
            b->SetSecondColor(second);
            b->ShowSecondMarker(true);
        }
        b->SetColor(line[i].first);
        b->gameObject()->SetActive(false);
        mapBlockList.Set({1, c}, b);
    }
    StartCoroutine(MapMoveDown());
}

void GameField::TutorialAddNewLine(int dataRow) {
    const std::vector<TutorialCell>* line = nullptr;
    if (Data()->tutorialStep == 1)
        line = &tutorialMapDataFirst;
    else if (dataRow >= 0 && dataRow < static_cast<int>(tutorialMapData.size()))
        line = &tutorialMapData[static_cast<size_t>(dataRow)];
    if (line) {
        for (const TutorialCell& t : *line) {
            if (!Board::InRange({t.row, t.column})) {
                engine::Log::Error("GameField: a tutorial cell lies outside the board; skipped");
                continue;
            }
            if (Block* old = CellAt({t.row, t.column})) {
                mapBlockList.Remove({t.row, t.column});
                RecycleCell(old);
            }
            Block* b = TakeCell(gameCenter.get());
            if (!b) continue;
            b->transform()->SetLocalPosition({LocalX(t.column), kSpawnY, 0});
            b->transform()->SetLocalScale({1, 1, 0});
            b->blockLocation = {t.row, t.column};
            b->SetTint(engine::Color::White());
            if (b->spRenderer) b->spRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
            b->ShowSecondMarker(t.second != ColorType::None);
            b->SetColor(t.color);
            b->SetSecondColor(t.second);
            b->gameObject()->SetActive(false);
            mapBlockList.Set({t.row, t.column}, b);
        }
    } else {
        engine::Log::Error("GameField: tutorial line " + std::to_string(dataRow) + " is missing");
    }
    StartCoroutine(MapMoveDown());
}

engine::Co GameField::AddStartLine(int lineCount) {
    for (int i = 0; i < lineCount; ++i) {
        isMoving = true;
        // The board stays busy between the start lines: a piece dropped in the gap would step
        // while the next line comes in.
        holdMovingBetweenLines_ = i + 1 < lineCount;
        const int settledBefore = linesSettled_;
        if (Data()->tutorialStep < 6)
            TutorialAddNewLine(i);
        else
            AddNewLine();
        // A new game is in the record from its first line on: a game quit or killed right after it
        // was made comes back as it was.
        SaveData();
        if (i + 1 < lineCount) {
            while (linesSettled_ == settledBefore) co_await engine::WaitForFixedUpdate();
        }
    }
    holdMovingBetweenLines_ = false;
}

engine::Co GameField::MapMoveDown() {
    for (int r = Board::kRows; r >= 1; --r) {
        for (int c = 1; c <= Board::kColumns; ++c) {
            Block* b = CellAt({r, c});
            if (!b) continue;
            b->gameObject()->SetActive(true);
            engine::Tweens::MoveLocalY(b->transform(), LocalY(b->blockLocation.row), 0.1f);
        }
    }
    co_await engine::WaitForSeconds(0.2f);
    ++linesSettled_;
    if (!AnyPieceFits()) GameLost();
    if (!holdMovingBetweenLines_) isMoving = false;
}

bool GameField::AnyPieceFits() const {
    std::array<int, 10> lowest{};
    mapBlockList.ForEach([&](BoardPos k, Block* const&) {
        if (k.column >= 1 && k.column <= 9)
            lowest[static_cast<size_t>(k.column)] = std::max(lowest[static_cast<size_t>(k.column)], k.row);
    });
    for (Piece* g : _cubeGroups.pieces()) {
        if (!engine::Exists(g)) continue;
        const int W = g->Width();
        for (int s = 1; s <= 10 - W; ++s) {
            bool fits = true;
            for (int j = 0; j < W && fits; ++j) {
                const int need = j < static_cast<int>(g->groupMaxRow.size()) ? g->groupMaxRow[static_cast<size_t>(j)] : 0;
                if (10 - lowest[static_cast<size_t>(s + j)] < need) fits = false;
            }
            if (fits) return true;
        }
    }
    return false;
}

void GameField::GameLost() {
    // The losing move and the lost state go into the record: a game quit at its revival offer
    // comes back to that offer, with the board the move left.
    isLost = true;
    SaveData();
    endTime = VektaFramework::TimeManager::Now();
    // Whole seconds for the analytics. A start the record did not keep (a game saved before it
    // was kept: "long ago") or a clock set back gives 0, not a length of two thousand years.
    const double seconds = startTime == engine::DateTime::MinValue() ? 0 : (endTime - startTime).TotalSeconds();
    duration = seconds <= 0 ? 0 : static_cast<int>(std::min<double>(seconds, std::numeric_limits<int>::max()));
    const std::string popup = reviveTimes != 0 ? "RevivalPopup" : "GameOverPopup";
    if (hooks.showPopup)
        hooks.showPopup(popup);
    else
        openPopups.push_back(popup);
}

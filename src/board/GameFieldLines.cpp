// New lines on screen: the board shifts one row down and the line's cells slide in from above
// row 1 (the tutorial's start lines come in at their own rows); and the lost game.
#include <algorithm>
#include <limits>

#include "board/GameField.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"
#include "services/time/TimeManager.h"

void GameField::AddNewLine() {
    auto ev = std::make_shared<rules::Events>();
    game_.InsertLine(*ev);
    game_.FinishLine(*ev);
    Show(std::move(ev));
}

void GameField::AddNewLine_Tutorial() {
    auto ev = std::make_shared<rules::Events>();
    game_.InsertTutorialLine(*ev);
    game_.FinishLine(*ev);
    Show(std::move(ev));
}

void GameField::ShowLine(const rules::Events& ev, const rules::Event& e) {
    const auto cells = ev.CellsOf(e);
    if (e.value == rules::kTutorialStartLine) {
        // The tutorial's lines come in at the rows they keep; a cell standing there goes.
        for (const rules::CellChange& c : cells) {
            if (c.outcome == rules::CellOutcome::Crowded) {
                if (Block* old = CellById(c.cell)) {
                    if (CellAt(c.to) == old) mapBlockList.Remove(c.to);
                    RecycleCell(old);
                }
                continue;
            }
            Block* b = NewCell(c.cell, {LocalX(c.to.column), kSpawnY, 0});
            if (!b) continue;
            b->blockLocation = c.to;
            if (b->spRenderer) b->spRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
            b->ShowSecondMarker(c.second != ColorType::None);
            b->SetColor(c.color);
            b->SetSecondColor(c.second);
            b->gameObject()->SetActive(false);
            mapBlockList.Set(c.to, b);
        }
        SlideDown();
        return;
    }
    // Everything one row down, bottom row first (the rules keep row 10 empty before a line; a
    // cell there leaves the board).
    for (int r = Board::kRows; r >= 1; --r) {
        for (int c = 1; c <= Board::kColumns; ++c) {
            Block* b = CellAt({r, c});
            if (b) {
                if (r == Board::kRows) {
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
    for (const rules::CellChange& c : cells) {
        if (c.outcome != rules::CellOutcome::None) continue;
        Block* b = NewCell(c.cell, {LocalX(c.to.column), kSpawnY, 0});
        if (!b) continue;
        b->blockLocation = c.to;
        if (b->spRenderer) b->spRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
        b->ShowSecondMarker(false);
        b->secondColor = ColorType::None;
        if (c.second != ColorType::None) {
            b->SetSecondColor(c.second);
            b->ShowSecondMarker(true);
        }
        b->SetColor(c.color);
        b->gameObject()->SetActive(false);
        mapBlockList.Set(c.to, b);
    }
    SlideDown();
}

void GameField::SlideDown() {
    for (int r = Board::kRows; r >= 1; --r) {
        for (int c = 1; c <= Board::kColumns; ++c) {
            Block* b = CellAt({r, c});
            if (!b) continue;
            b->gameObject()->SetActive(true);
            engine::Tweens::MoveLocalY(b->transform(), LocalY(b->blockLocation.row), 0.1f);
        }
    }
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

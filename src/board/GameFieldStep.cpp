// The playback: what the rules decided for one action, shown over time with the same order,
// tweens, sounds, shakes and waits as the step always had.
//
// Waits: the rise of a dropped piece (its length from where the piece was let go), 0.2 s before
// a match pass over cells whose second colour took over, the float-up's wait before the loose
// cells are matched again (or before the end of the step when nothing moved), the pause before a
// new line after a step that removed cells, and the 0.2 s slide of every new line.
#include <algorithm>
#include <cmath>

#include "board/GameField.h"
#include "board/StepSounds.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"

using rules::EventKind;

engine::Co GameField::Playback(std::shared_ptr<const rules::Events> events, PlaybackHooks h) {
    const rules::Events& ev = *events;
    float pending = -1;  // a wait due before the next event that follows one
    bool save = false;   // a save due before that wait
    bool stepEnded = false, dropped = false;
    for (size_t i = 0; i < ev.list.size(); ++i) {
        const rules::Event& e = ev.list[i];
        // What happens at once after an event (the tutorial's reaction to a drop, the rainbow bar,
        // points) comes before the wait that event started.
        const bool immediate =
            e.kind == EventKind::TutorialAdvanced || e.kind == EventKind::ColourProgress || e.kind == EventKind::Scored;
        if (!immediate) {
            if (save) SaveData();
            save = false;
            if (pending >= 0) co_await engine::WaitForSeconds(pending);
            pending = -1;
        }
        switch (e.kind) {
            case EventKind::GameStarted: ShowGameStarted(ev, e); break;
            case EventKind::OfferDealt:
                ShowOffer(ev, e);
                if (h.afterOffer) {
                    auto after = std::move(h.afterOffer);
                    h.afterOffer = nullptr;
                    after();
                }
                if (stepEnded && e.value == rules::kDealt) {
                    if (destroyedBlocks > 0) co_await engine::WaitForSeconds(timings.addNewLineDelay);
                    PlaySound(SoundOf(ev, i));
                }
                break;
            case EventKind::PieceDropped:
                dropped = true;
                pending = ShowDrop(ev, e);
                break;
            case EventKind::TutorialAdvanced:
                Data()->tutorialStep = e.step;
                // A guided drop moves the tutorial's overlay on (after its first one, a moment later).
                if (dropped && e.value >= 1 && e.value <= 5) {
                    if (e.value == 1) {
                        if (hooks.tutorialStopAllAnim) hooks.tutorialStopAllAnim();
                        StartCoroutine(WaitForGoStep());
                    } else if (hooks.tutorialGoStep) {
                        hooks.tutorialGoStep();
                    }
                }
                break;
            case EventKind::ColourProgress:
                if (hooks.setColourProgress) hooks.setColourProgress(e.value);
                break;
            case EventKind::GroupFound:
                for (const rules::CellChange& c : ev.CellsOf(e))
                    if (Block* b = CellById(c.cell); b && hooks.playCrushEffects) hooks.playCrushEffects(b);
                break;
            case EventKind::PassRemoved: {
                combo = e.combo;
                maxCombo = std::max(maxCombo, combo);
                if (std::string sound = SoundOf(ev, i); !sound.empty()) PlaySound(sound);
                // The pass's labels, before anything is removed.
                for (size_t k = 0; k < i; ++k) {
                    const rules::Event& g = ev.list[k];
                    if (g.kind == EventKind::GroupFound && g.pass == e.pass && hooks.showGroupScore)
                        hooks.showGroupScore(g.at.row, g.at.column, g.colour, g.points);
                }
                bool stripped = false;
                ShowRemoval(ev, e, stripped);
                if (stripped) pending = 0.2f;
                break;
            }
            case EventKind::Scored: ShowPoints(e.points, e.value); break;
            case EventKind::FloatUp: pending = ShowFloatUp(ev, e); break;
            case EventKind::StepEnded:
                stepEnded = true;
                maxDestroyedBlocks = std::max(maxDestroyedBlocks, destroyedBlocks);
                if (combo > 0 && hooks.showScore) hooks.showScore();
                break;
            // The rules cleared their board and may already have put the next lines on it: only
            // the screen's cells go here.
            case EventKind::BoardCleared: ClearShownCells(); break;
            case EventKind::LineInserted:
                isMoving = true;
                ShowLine(ev, e);
                // The game is in the record from its first line on (the save waits for what goes
                // with the line at once, the tutorial's step).
                save = true;
                pending = 0.2f;
                break;
            case EventKind::PieceConverted: ShowConversion(ev, e); break;
            case EventKind::RowsCleared:
                ShowRowsCleared(ev, e);
                if (h.afterClearing) h.afterClearing();
                PlaySound(SoundOf(ev, i));
                break;
            case EventKind::Settled:
                SyncProps();
                isMoving = false;
                SaveData();
                break;
            case EventKind::Lost:
                SyncProps();
                GameLost();
                break;
        }
    }
    if (save) SaveData();
    playback_ = 0;
}

void GameField::ShowGameStarted(const rules::Events& ev, const rules::Event& e) {
    RemoveCellsOf(ev, e);
    colors = rules::ColourSet(e.value);
    Data()->colorIndex = e.value;
    Data()->tutorialStep = e.step;
    SyncCounters();
}

void GameField::ShowOffer(const rules::Events& ev, const rules::Event& e) {
    for (Piece* g : _cubeGroups.pieces())
        if (engine::Exists(g)) g->Discard();
    _cubeGroups.pieces().clear();
    for (auto& ps : psRefreshBlockGroup)
        if (ps) ps->SetActive(true);
    if (hooks.refreshOfferEffect) hooks.refreshOfferEffect();
    for (const rules::DealtPiece& p : ev.PiecesOf(e)) {
        Piece* g = CreatePiece(p.slot);
        if (!g) continue;
        if (p.rainbow) {
            g->CreateColourGroup(game_.tables().Rainbow(p.id));
        } else {
            const auto colours = ev.ColoursOf(p);
            g->CreateReloadGroup(game_.tables().Shape(p.id), std::vector<ColorType>(colours.begin(), colours.end()));
        }
        _cubeGroups.pieces().push_back(g);
    }
}

float GameField::ShowDrop(const rules::Events& ev, const rules::Event& e) {
    isMoving = true;
    combo = destroyedBlocks = onceScore = 0;
    isShake = false;
    totalStep += 1;
    PlaySound(SoundOf(ev, static_cast<size_t>(&e - ev.list.data())));
    moveBlockList.clear();
    putBlockGroup.clear();
    // The piece's ghost cells become its board cells where the drag showed them; a drop that was
    // not dragged (no ghosts) rises from under the board.
    const auto cells = ev.CellsOf(e);
    for (size_t k = 0; k < cells.size(); ++k) {
        const rules::CellChange& c = cells[k];
        Block* b = nullptr;
        if (k < previewBlocks.size() && engine::Exists(previewBlocks[k])) {
            b = previewBlocks[k];
            b->transform()->SetParent(gameCenter.get(), true);
            b->SetTint(engine::Color::White());
            b->cellId = c.cell;
            cellById_[c.cell] = b;
        } else {
            b = NewCell(c.cell, {LocalX(c.to.column), LocalY(Board::kRows + 1), 0});
            if (!b) continue;
            b->SetColor(c.color);
            b->ShowSecondMarker(false);
            b->secondColor = ColorType::None;
        }
        b->blockLocation = c.to;
        moveBlockList.push_back(b);
        putBlockGroup.push_back(b);
    }
    for (size_t k = cells.size(); k < previewBlocks.size(); ++k) RecycleCell(previewBlocks[k]);
    previewBlocks.clear();
    for (Block* b : moveBlockList) {
        if (Block* there = CellAt(b->blockLocation); there && there != b) RecycleCell(there);
        mapBlockList.Set(b->blockLocation, b);
    }

    // The rise: all cells of the piece together, as long as the first one's way up asks.
    float t = 0;
    if (!moveBlockList.empty()) {
        Block* first = moveBlockList.front();
        const int r0 = first->blockLocation.row;
        const float y0 = first->transform()->localPosition().y;
        const int d = static_cast<int>(static_cast<float>(11 - r0) - (y0 + kSpawnY) / kPitch);
        t = std::max(0.0f, timings.blockMoveA * static_cast<float>(d) + timings.blockMoveB);
        for (Block* b : moveBlockList)
            engine::Tweens::MoveLocalY(b->transform(), LocalY(b->blockLocation.row), t)->SetEase(timings.blockMoveCurve);
        if (hooks.createBlockTrail) hooks.createBlockTrail(moveBlockList);
    }

    for (auto it = _cubeGroups.pieces().begin(); it != _cubeGroups.pieces().end(); ++it) {
        Piece* g = *it;
        if (!engine::Exists(g) || g->index != e.slot) continue;
        _cubeGroups.pieces().erase(it);
        g->Discard();
        break;
    }
    return t;
}

void GameField::ShowRemoval(const rules::Events& ev, const rules::Event& e, bool& stripped) {
    for (const rules::CellChange& c : ev.CellsOf(e)) {
        Block* b = CellById(c.cell);
        if (b && c.outcome == rules::CellOutcome::Removed) {
            if (CellAt(c.to) == b) mapBlockList.Remove(c.to);
            auto it = std::find(putBlockGroup.begin(), putBlockGroup.end(), b);
            if (it != putBlockGroup.end()) putBlockGroup.erase(it);
            RecycleCell(b);
        } else if (b && c.outcome == rules::CellOutcome::Stripped) {
            b->DestroySecondColor();
            stripped = true;
        }
        destroyedBlocks = c.count;
        RemovalFeedback();
    }
}

float GameField::ShowFloatUp(const rules::Events& ev, const rules::Event& e) {
    for (const rules::CellChange& c : ev.CellsOf(e)) {
        if (c.outcome != rules::CellOutcome::None) continue;
        Block* b = CellById(c.cell);
        if (!b) continue;
        b->blockLocation = c.to;
        engine::Tweens::MoveLocalY(b->transform(), LocalY(c.to.row), 0.017f * static_cast<float>(c.count) + 0.02f)
            ->SetEase(timings.blockMoveCurve)
            ->SetDelay(timings.moveDelayTime);
    }
    // The board takes the cells at their new places (the same order of changes as the rules'):
    // every moved cell out first, then each in at its new place, pushing off one standing there.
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
    const int maxDist = e.value;
    if (maxDist >= 1) return timings.blockMoveA * static_cast<float>(maxDist) + timings.blockMoveB + 0.1f + timings.moveDelayTime;
    return timings.blockMoveB + timings.moveDelayTime;
}

void GameField::ShowConversion(const rules::Events& ev, const rules::Event& e) {
    auto& pieces = _cubeGroups.pieces();
    const size_t at = static_cast<size_t>(std::max(e.value, 0));
    if (at < pieces.size()) {
        if (engine::Exists(pieces[at])) pieces[at]->Discard();
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (const rules::DealtPiece& p : ev.PiecesOf(e)) {
        Piece* g = CreatePiece(p.slot);
        if (!g) continue;
        g->CreateColourGroup(game_.tables().Rainbow(p.id));
        if (hooks.changeToColourEffect) hooks.changeToColourEffect(g);
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(std::min(at, pieces.size())), g);
    }
    if (e.step == 5 && hooks.tutorialGoStep) hooks.tutorialGoStep();
}

void GameField::ShowRowsCleared(const rules::Events& ev, const rules::Event& e) {
    reviveTimes = game_.counters().revivesLeft;
    RemoveCellsOf(ev, e);
}

void GameField::RemoveCellsOf(const rules::Events& ev, const rules::Event& e) {
    for (const rules::CellChange& c : ev.CellsOf(e)) {
        Block* b = CellById(c.cell);
        if (!b) continue;
        if (CellAt(c.to) == b) mapBlockList.Remove(c.to);
        auto it = std::find(putBlockGroup.begin(), putBlockGroup.end(), b);
        if (it != putBlockGroup.end()) putBlockGroup.erase(it);
        RecycleCell(b);
    }
}

engine::Co GameField::WaitForGoStep() {
    co_await engine::WaitForSeconds(2.0f);
    if (hooks.tutorialGoStep) hooks.tutorialGoStep();
}

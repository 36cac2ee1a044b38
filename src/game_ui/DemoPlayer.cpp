#include "game_ui/DemoPlayer.h"

#include <algorithm>
#include <array>

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game_ui/BlockGroup.h"
#include "record/GameData.h"

namespace {
engine::Vector2 ToScreen(engine::Vector3 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {world.x, world.y};
    const engine::Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}
}  // namespace

bool DemoPlayer::BoardIdle(GameField* f) {
    if (!f || f->isMoving) return false;
    for (BlockGroup* g : f->_cubeGroups)
        if (engine::Exists(g) && engine::Tweens::IsTweening(g->transform())) return false;
    return true;
}

engine::Vector3 DemoPlayer::DropPoint(GameField* f, int W, int column) {
    const int e = column - 1;
    const float moveOffset = (W % 2 == 0) ? 0.375f : 0.0f;
    const float x = 0.75f * static_cast<float>(e) - 3.0f + moveOffset;
    const float g = f->gameFieldScale;
    return {x * g, (f->blockContentPos.y / g + 1.0f) * g, 0};
}

bool DemoPlayer::Landing(GameField* f, BlockGroup* g, int column, std::vector<std::pair<int, int>>& cells) {
    // The column pick names the middle column of a piece three wide; the rules land by its left.
    const rules::Landing l = f->Rules().Land(g->index, g->Width() == 3 ? column - 1 : column);
    // Only the board decides here: the tutorial's column is the caller's to keep.
    if (!l.room) return false;
    cells.clear();
    for (BoardPos p : l.Cells()) cells.emplace_back(p.row, p.column);
    return true;
}

bool DemoPlayer::ChooseMove(GameField* f, Move& out, const std::vector<std::pair<BlockGroup*, int>>& refused,
                            rules::Random* random) {
    std::vector<Move> best;
    std::vector<std::pair<int, int>> cells;
    // The tutorial's moves go to fixed columns.
    int required = 0;
    switch (f->Data()->tutorialStep) {
        case 1: required = 5; break;
        case 2:
        case 5: required = 4; break;
        case 3: required = 6; break;
        default: break;
    }
    // While the tutorial runs only its first offered piece is moved (the one it demonstrates).
    const bool guided = f->Data()->tutorialStep >= 1 && f->Data()->tutorialStep <= 5;
    bool tried = false;
    for (BlockGroup* g : f->_cubeGroups) {
        if (!engine::Exists(g)) continue;
        if (guided && tried) break;
        tried = true;
        const int W = g->Width();
        for (int c = (W == 3 ? 2 : 1); c <= (W == 3 ? rules::kColumns - 1 : rules::kColumns + 1 - W); ++c) {
            if (required != 0 && c != required) continue;
            if (std::find(refused.begin(), refused.end(), std::make_pair(g, c)) != refused.end()) continue;
            if (!Landing(f, g, c, cells)) continue;
            int value = 0, deepest = 0;
            for (size_t i = 0; i < cells.size(); ++i) {
                const auto [row, col] = cells[i];
                const ColorType colour = i < g->cubes.size() ? g->cubes[i]->blockColor : ColorType::None;
                deepest = std::max(deepest, row);
                static constexpr int kN[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
                for (auto& d : kN) {
                    const rules::Cell* n = f->Rules().CellAt({row + d[0], col + d[1]});
                    if (n && (n->color == colour || colour == ColorType::Colour || n->IsRainbow())) value += 10;
                }
            }
            value -= deepest * 3;
            if (best.empty() || value > best.front().value)
                best.assign(1, Move{g, c, value});
            else if (value == best.front().value)
                best.push_back(Move{g, c, value});
        }
    }
    if (best.empty()) return false;
    const int n = static_cast<int>(best.size());
    out = best[static_cast<size_t>(random ? random->Range(0, n) : engine::Random::Range(0, n))];
    return true;
}

void DemoPlayer::Update() {
    GameField* f = GameField::inst.get();
    if (!f) return;
    if (phase_ == Phase::Pressed) {
        if (!engine::Exists(pending_.group)) {
            phase_ = Phase::Idle;
            return;
        }
        target_ = DropPoint(f, pending_.group->Width(), pending_.column);
        engine::Input::InjectPointerMove(ToScreen(target_));
        phase_ = Phase::Dragged;
        return;
    }
    if (phase_ == Phase::Tapped) {
        engine::Input::InjectPointerUp(tap_);
        phase_ = Phase::Idle;
        wait_ = thinkTime;
        return;
    }
    if (phase_ == Phase::Dragged) {
        engine::Input::InjectPointerUp(ToScreen(target_));
        phase_ = Phase::Idle;
        ++moves;
        wait_ = thinkTime;
        stepAtRelease_ = f->totalStep;
        checkRelease_ = true;
        return;
    }
    if (checkRelease_) {
        // One frame after the release: the piece either went in or went back to its slot.
        checkRelease_ = false;
        if (f->totalStep == stepAtRelease_ && !f->isMoving)
            refused_.emplace_back(pending_.group, pending_.column);
        else
            refused_.clear();
        return;
    }
    // An advert or the store over the game: closed as soon as it can be, nothing else meanwhile.
    if (gameHooks.demo.pluginSheet) {
        engine::Vector2 at{};
        bool canTap = false;
        if (gameHooks.demo.pluginSheet(at, canTap)) {
            if (canTap) {
                tap_ = at;
                engine::Input::InjectPointerDown(tap_);
                phase_ = Phase::Tapped;
            }
            return;
        }
    }
    // The popups of a lost game.
    if (gameHooks.demo.revive && gameHooks.demo.revive(reviveChoice)) return;
    if (gameHooks.demo.restart && gameHooks.demo.restart()) {
        ++restarts;
        return;
    }
    if (gameHooks.demo.dismissGuide && gameHooks.demo.dismissGuide()) return;
    if (gameHooks.demo.popupShowing && gameHooks.demo.popupShowing()) return;
    if (!f->openPopups.empty()) {
        // Without popup screens the lost game is handled here: revive while allowed, else finish
        // and start the next game.
        const std::string popup = f->openPopups.back();
        f->openPopups.clear();
        if (GameLifecycle::inst) {
            if (popup == "RevivalPopup" && reviveChoice != "cancel") {
                GameLifecycle::inst->RestartDestroyRow(3);
            } else {
                GameLifecycle::inst->EndGame();
                GameLifecycle::inst->Restart();
                ++restarts;
            }
        }
        return;
    }
    if (!BoardIdle(f)) return;
    if (wait_ > 0) {
        wait_ -= engine::Time::deltaTime();
        return;
    }
    const int step = f->Data()->tutorialStep;
    const bool guided = step >= 1 && step <= 5 && gameHooks.demo.tutorialShowing && gameHooks.demo.tutorialShowing();
    if (guided) {
        if (gameHooks.demo.tutorialButton && gameHooks.demo.tutorialButton(tap_)) {
            engine::Input::InjectPointerDown(tap_);
            phase_ = Phase::Tapped;
            return;
        }
        // Wait until the overlay lets the demonstrated piece through.
        BlockGroup* first = nullptr;
        for (BlockGroup* g : f->_cubeGroups)
            if (engine::Exists(g)) {
                first = g;
                break;
            }
        if (!first || !first->canClickCrossUI) return;
    }
    Move m;
    if (!seeded_) {
        // The player's own choices: the same seed plays the same moves whatever the effects draw.
        random_.Seed(engine::Random::seed() ^ 0x6a09e667f3bcc908ULL);
        seeded_ = true;
    }
    if (!ChooseMove(f, m, refused_, &random_)) {
        if (guided) {
            // The tutorial's offer cannot be renewed: try its move again.
            refused_.clear();
            return;
        }
        if (refused_.empty()) return;
        // Every placement the bot believed in was refused: the refresh button when a refresh is
        // allowed (never a free offer), else the placements are tried again.
        refused_.clear();
        if (gameHooks.demo.pressRefresh) gameHooks.demo.pressRefresh();
        return;
    }
    pending_ = m;
    engine::Input::InjectPointerDown(ToScreen(m.group->transform()->position()));
    phase_ = Phase::Pressed;
}

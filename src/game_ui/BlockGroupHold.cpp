// A piece held without a drag: lifted by a tap, a key or a switch, aimed at a column and let go
// there, with the same ghost cells, preview, fit test and tutorial gates as a drag.
#include <algorithm>

#include "board/GameField.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game_ui/BlockGroup.h"

namespace {
GameField* HoldField() { return GameField::inst.get(); }
}  // namespace

bool BlockGroup::Lift() {
    GameField* f = HoldField();
    if (!f) return false;
    if (f->hooks.isAdMasking && f->hooks.isAdMasking()) return false;
    if (f->isMoving) {
        Nudge();  // not yet: the board is still settling the last drop
        return false;
    }
    BeginHold();
    return true;
}

void BlockGroup::AimAt(int column) {
    GameField* f = HoldField();
    if (!f || !isClick) return;
    column = std::clamp(column, FirstColumn(), LastColumn());
    f->putColumn = column;
    for (Block* b : cubes) b->SetTint(engine::Color::White());
    if (engine::SpriteRenderer* pv = f->preview.get()) {
        pv->gameObject()->SetActive(true);
        const engine::Vector3 lp = pv->transform()->localPosition();
        pv->transform()->SetLocalPosition({static_cast<float>(column - 1) * GameField::kPitch - 3.33f - previewOffset, lp.y, 0});
    }
    TestColumn();
    // The piece waits under the middle of its columns, at the height of its slot.
    const int left = Width() == 3 ? column - 1 : column;
    const float localX = GameField::LocalX(left) + static_cast<float>(Width() - 1) * GameField::kPitch * 0.5f;
    const float g = f->gameFieldScale != 0 ? f->gameFieldScale : 1.0f;
    float y = transform()->position().y;
    if (static_cast<size_t>(index) < f->touchFields.size() && f->touchFields[static_cast<size_t>(index)])
        y = f->touchFields[static_cast<size_t>(index)]->position().y;
    engine::Tweens::Kill(transform());
    transform()->SetPosition({f->transform()->position().x + localX * g, y, 0});
    GroupDragEvent.Invoke(this);
}

bool BlockGroup::DropHeld() {
    GameField* f = HoldField();
    if (!f || !isClick || f->isMoving) return false;
    const bool popup = f->hooks.isPopupShowing && f->hooks.isPopupShowing();
    const bool masked = f->hooks.isAdMasking && f->hooks.isAdMasking();
    if (popup || masked) {
        PutBack();
        return false;
    }
    if (!canPut) {
        f->PlaySound("drop_fail");
        return false;
    }
    isClick = false;
    for (Block* b : cubes) {
        b->SetTint(engine::Color::White());
        b->SetOrder(false);
    }
    if (f->preview) f->preview->gameObject()->SetActive(false);
    Drop();
    return true;
}

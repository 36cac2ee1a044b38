/*
 * Fades a red sprite in and out by how deep the stack reaches. Awake builds the sprite hidden,
 * LateUpdate compares the deepest row with the threshold, and Show runs the fade. `on` holds the
 * last decision, so fade and sound start only when it changes.
 */
#include "game_ui/DangerGlow.h"

#include <algorithm>

#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {
const engine::Color kRed{1.0f, 0.22f, 0.18f, 1};
constexpr float kFadeSeconds = 0.3f;
}  // namespace

int DangerGlow::DeepestRow(const GameField* f) {
    int deepest = 0;
    if (f) f->mapBlockList.ForEach([&](BoardPos k, Block* const&) { deepest = std::max(deepest, k.row); });
    return deepest;
}

void DangerGlow::Awake() {
    GameField* f = GetComponent<GameField>();
    engine::Transform* parent = f && f->gameCenter ? f->gameCenter.get() : transform();
    auto* go = engine::GameObject::Create("dangerGlow", parent);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Load("danger_glow");
    sr->drawMode = engine::SpriteDrawMode::Sliced;
    // The board's width and three rows, its lower edge on the board's lower edge (row 10's).
    const float pitch = GameField::kPitch;
    sr->size = {9 * pitch + 0.04f, 3 * pitch};
    // Half a pitch down to the board's edge, then half the glow's height up: its centre lies one
    // pitch above the last row's.
    go->transform()->SetLocalPosition({0, GameField::LocalY(Board::kRows) - pitch / 2 + 1.5f * pitch, 0});
    // Over the board's frame, under the landing columns and the cells.
    sr->sortingOrder = -6;
    sr->color = {kRed.r, kRed.g, kRed.b, 0};
    glow = sr;
    go->SetActive(false);
}

void DangerGlow::Show(bool show) {
    on = show;
    if (!glow) return;
    // A fade-out left running would hide the glow again after a new fade-in. The new fade starts
    // from the present alpha, so turning back midway does not jump.
    if (fade_ && fade_->IsActive()) fade_->Kill();
    engine::SpriteRenderer* sr = glow.get();
    if (show) sr->gameObject()->SetActive(true);
    fade_ = engine::Tweens::To([sr] { return sr->color.a; }, [sr](const float& a) { sr->color.a = a; }, show ? kAlpha : 0.0f,
                               kFadeSeconds, sr);
    if (!show) fade_->OnComplete([sr] { sr->gameObject()->SetActive(false); });
}

void DangerGlow::LateUpdate() {
    GameField* f = GetComponent<GameField>();
    if (!f || f->isMoving) return;
    const bool danger = DeepestRow(f) >= kDangerRow;
    if (danger == on) return;
    Show(danger);
    if (danger) f->PlaySound("danger_near");
}

#include "game_ui/PiecePicker.h"

#include <algorithm>
#include <cmath>

#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Selectable.h"
#include "game_ui/Announcer.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/MainUI.h"
#include "game_ui/SwitchScan.h"

using engine::Input;
using engine::KeyCode;

namespace {

// A press and release closer than this (world units, a third of a cell) is a tap, not a drag.
constexpr float kTapDistance = 0.25f;
// The board's rectangle in the board centre's space: nine columns, ten rows.
constexpr float kBoardHalfWidth = 4.5f * GameField::kPitch;
constexpr float kBoardTop = 3.33f + GameField::kPitch * 0.5f;
constexpr float kBoardBottom = 3.33f - GameField::kPitch * 9.5f;

GameField* PickField() { return GameField::inst.get(); }

bool PopupOrAdvert(GameField* f) {
    return (f->hooks.isPopupShowing && f->hooks.isPopupShowing()) || (f->hooks.isAdMasking && f->hooks.isAdMasking());
}

engine::Vector3 WorldAt(GameField* f, engine::Vector2 screen) {
    engine::Camera* cam = f->MainCamera();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : engine::Vector3{};
}

// The column (putColumn's count) that centres a piece of width W on the board point `localX`.
int ColumnFor(int W, float localX) {
    const float leftCentre = localX - static_cast<float>(W - 1) * GameField::kPitch * 0.5f;
    int left = static_cast<int>(std::floor((leftCentre + kBoardHalfWidth) / GameField::kPitch)) + 1;
    left = std::clamp(left, 1, 10 - W);
    return W == 3 ? left + 1 : left;
}

}  // namespace

void PiecePicker::Awake() {
    inst = this;
    engine::FocusRing::Install();
}

void PiecePicker::BeforeKeys() {
    PiecePicker* p = inst.get();
    if (!p) return;  // no board to play on
    // D: the board in words, in every way of play.
    if (Input::UseKeyDown(KeyCode::D)) Announcer::Describe();
    if (SwitchScan* s = SwitchScan::inst.get(); s && s->active())
        s->ReadKeys();
    else
        p->ReadKeys();
}

void PiecePicker::OnDestroy() {
    if (inst.get() == this) inst.reset();
}

BlockGroup* PiecePicker::held() const {
    BlockGroup* g = held_.get();
    return g && g->isClick ? g : nullptr;
}

bool PiecePicker::CanPick(const BlockGroup* g) const {
    GameField* f = PickField();
    if (!f || !engine::Exists(g) || PopupOrAdvert(f)) return false;
    if (std::find(f->_cubeGroups.begin(), f->_cubeGroups.end(), g) == f->_cubeGroups.end()) return false;
    if (g->canClickCrossUI) return true;
    // What a tap on the piece would reach: nothing of the screen may lie over it (the tutorial's
    // overlay keeps all but its piece).
    const engine::Rect r = ScreenRectOf(g);
    const engine::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    return engine::EventSystem::RaycastAll(centre).empty();
}

std::vector<BlockGroup*> PiecePicker::Pickable() const {
    std::vector<BlockGroup*> out;
    GameField* f = PickField();
    if (!f) return out;
    for (BlockGroup* g : f->_cubeGroups)
        if (CanPick(g)) out.push_back(g);
    std::sort(out.begin(), out.end(), [](BlockGroup* a, BlockGroup* b) { return a->index < b->index; });
    return out;
}

bool PiecePicker::Pick(BlockGroup* g, int column) {
    GameField* f = PickField();
    if (!f || !CanPick(g)) return false;
    if (held() && held() != g) PutBack();
    if (held() != g) {
        if (!g->Lift()) return false;  // the piece answers the refusal itself
    }
    held_ = g;
    ringSlot_ = -1;
    if (column == 0) {
        // Under the column nearest the piece's slot.
        const size_t slot = static_cast<size_t>(g->index);
        const engine::Vector3 home =
            slot < f->touchFields.size() && f->touchFields[slot] ? f->touchFields[slot]->position() : g->transform()->position();
        const engine::Vector3 homeLocal = f->gameCenter ? f->gameCenter->InverseTransformPoint(home) : home;
        column = ColumnFor(g->Width(), homeLocal.x);
    }
    MoveTo(column);
    return true;
}

void PiecePicker::MoveTo(int column) {
    BlockGroup* g = held();
    if (!g) return;
    column_ = std::clamp(column, g->FirstColumn(), g->LastColumn());
    g->AimAt(column_);
}

void PiecePicker::Step(int delta) {
    if (BlockGroup* g = held()) MoveTo(std::clamp(column_ + delta, g->FirstColumn(), g->LastColumn()));
}

bool PiecePicker::Drop() {
    BlockGroup* g = held();
    if (!g) return false;
    g->AimAt(column_);  // a press on it may have moved it meanwhile
    if (!g->DropHeld()) return false;
    held_.reset();
    return true;
}

void PiecePicker::PutBack() {
    if (BlockGroup* g = held()) g->PutBack();
    held_.reset();
}

engine::Rect PiecePicker::ScreenRectOf(const BlockGroup* g) {
    GameField* f = PickField();
    engine::Camera* cam = f ? f->MainCamera() : nullptr;
    if (!cam || !g || g->cubes.empty()) return {};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Block* b : g->cubes) {
        if (!engine::Exists(b)) continue;
        const engine::Vector3 c = b->transform()->position();
        const float h = GameField::kPitch * 0.5f * std::fabs(b->transform()->lossyScale().x);
        for (const engine::Vector3 corner : {c + engine::Vector3{-h, -h, 0}, c + engine::Vector3{h, h, 0}}) {
            const engine::Vector3 p = cam->WorldToScreenPoint(corner);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

int PiecePicker::BoardColumnAt(GameField* f, engine::Vector2 screen) {
    if (!f || !f->gameCenter) return 0;
    const engine::Vector3 local = f->gameCenter->InverseTransformPoint(WorldAt(f, screen));
    if (std::fabs(local.x) > kBoardHalfWidth || local.y > kBoardTop || local.y < kBoardBottom) return 0;
    return std::clamp(static_cast<int>(std::floor((local.x + kBoardHalfWidth) / GameField::kPitch)) + 1, 1, 9);
}

engine::Button* PiecePicker::MainScreenButton(const char* name) {
    MainUI* ui = MainUI::inst.get();
    if (!ui) return nullptr;
    for (engine::Button* b : engine::World::FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name() == name && b->transform()->IsChildOf(ui->transform())) return b;
    return nullptr;
}

void PiecePicker::NotePress(BlockGroup* g) {
    pressedWasHeld_ = held() == g;
    // Another piece pressed: the picked one goes home before the new one is taken up.
    if (held() && held() != g) PutBack();
    pressed_ = g;
    pressAt_ = Input::mousePosition().xy();
    pressFrame_ = static_cast<int>(engine::Time::frameCount());
    ringSlot_ = -1;
}

bool PiecePicker::TapReleased(BlockGroup* g) {
    GameField* f = PickField();
    if (!f || pressed_.get() != g) return false;
    pressed_.reset();
    const engine::Vector3 a = WorldAt(f, pressAt_), b = WorldAt(f, Input::mousePosition().xy());
    if ((b - a).Length() >= kTapDistance || PopupOrAdvert(f) || f->isMoving) return false;
    if (pressedWasHeld_) {
        // The picked piece tapped again: it drops where it is aimed (or stays, told it does not fit).
        held_ = g;
        if (!Drop()) MoveTo(column_);
        return true;
    }
    // A tap on a piece in its slot picks it: the press has lifted it already; it waits under the
    // column nearest its slot.
    held_ = g;
    ringSlot_ = -1;
    const size_t slot = static_cast<size_t>(g->index);
    const engine::Vector3 home =
        slot < f->touchFields.size() && f->touchFields[slot] ? f->touchFields[slot]->position() : g->transform()->position();
    const engine::Vector3 homeLocal = f->gameCenter ? f->gameCenter->InverseTransformPoint(home) : home;
    MoveTo(ColumnFor(g->Width(), homeLocal.x));
    return true;
}

void PiecePicker::Update() {
    GameField* f = PickField();
    if (!f) return;
    if (held_ && !held()) held_.reset();  // dropped by a drag, or sent home
    BlockGroup* g = held();
    if (g && PopupOrAdvert(f)) {
        PutBack();
        return;
    }
    if (!g || !Input::GetMouseButtonDown()) return;
    // A press on a piece was handled by the piece (a new pick or a drag of this one).
    if (pressFrame_ == static_cast<int>(engine::Time::frameCount())) return;
    const engine::Vector2 at = Input::mousePosition().xy();
    // The picked piece is drawn lifted above its own grip: a tap on what is drawn drops it too.
    const engine::Rect drawn = ScreenRectOf(g);
    if (at.x >= drawn.x && at.x <= drawn.x + drawn.width && at.y >= drawn.y && at.y <= drawn.y + drawn.height) {
        Drop();
        return;
    }
    if (BoardColumnAt(f, at) == 0) {
        PutBack();
        return;
    }
    const engine::Vector3 local = f->gameCenter->InverseTransformPoint(WorldAt(f, at));
    const int column = ColumnFor(g->Width(), local.x);
    if (column == column_)
        Drop();
    else
        MoveTo(column);
}

void PiecePicker::ShowRing() {
    GameField* f = PickField();
    BlockGroup* ringed = nullptr;
    if (f && ringSlot_ >= 0)
        for (BlockGroup* g : f->_cubeGroups)
            if (engine::Exists(g) && g->index == ringSlot_) ringed = g;
    engine::FocusRing::Highlight(ringed ? ScreenRectOf(ringed) : engine::Rect{});
}

void PiecePicker::ReadKeys() {
    GameField* f = PickField();
    if (!f) return;
    if (held_ && !held()) held_.reset();
    if (PopupOrAdvert(f)) {
        if (ringSlot_ >= 0) {
            ringSlot_ = -1;
            ShowRing();
        }
        return;  // the popup's controls have the keys
    }
    auto pressButton = [](const char* a, const char* b) {
        engine::Button* btn = MainScreenButton(a);
        if (!btn || !engine::FocusRing::IsReachable(btn)) btn = b ? MainScreenButton(b) : nullptr;
        if (btn) engine::FocusRing::Press(btn);
    };
    if (Input::UseKeyDown(KeyCode::R)) {
        PutBack();
        pressButton("refreshBtn", "refreshVideoBtn");
    }
    if (Input::UseKeyDown(KeyCode::B)) {
        PutBack();
        pressButton("colorBlockBtn", nullptr);
    }
    const KeyCode slots[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
    for (int i = 0; i < 3; ++i) {
        if (!Input::UseKeyDown(slots[i])) continue;
        engine::FocusRing::SetKeysInUse(true);
        engine::FocusRing::Focus(nullptr);
        for (BlockGroup* g : f->_cubeGroups)
            if (engine::Exists(g) && g->index == i && g != held()) Pick(g);
    }
    const bool left = Input::GetKeyDown(KeyCode::LeftArrow), right = Input::GetKeyDown(KeyCode::RightArrow);
    const bool choose = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
    if (held()) {
        if (left || right) {
            Input::UseKeyDown(left ? KeyCode::LeftArrow : KeyCode::RightArrow);
            Step(left ? -1 : 1);
        }
        if (choose) {
            Input::UseKeyDown(KeyCode::Return);
            Input::UseKeyDown(KeyCode::Space);
            Drop();
        }
        if (Input::UseKeyDown(KeyCode::Escape)) PutBack();
        // While a piece is held the ring stays off the buttons.
        Input::UseKeyDown(KeyCode::Tab);
        Input::UseKeyDown(KeyCode::UpArrow);
        Input::UseKeyDown(KeyCode::DownArrow);
    } else if (engine::FocusRing::focused() == nullptr) {
        // The ring along the offered pieces.
        std::vector<BlockGroup*> offer = Pickable();
        if (ringSlot_ >= 0 && std::none_of(offer.begin(), offer.end(), [this](BlockGroup* g) { return g->index == ringSlot_; }))
            ringSlot_ = -1;
        if ((left || right) && !offer.empty()) {
            Input::UseKeyDown(left ? KeyCode::LeftArrow : KeyCode::RightArrow);
            engine::FocusRing::SetKeysInUse(true);
            auto at = std::find_if(offer.begin(), offer.end(), [this](BlockGroup* g) { return g->index == ringSlot_; });
            int i = at == offer.end() ? (right ? 0 : static_cast<int>(offer.size()) - 1)
                                      : static_cast<int>(at - offer.begin()) + (right ? 1 : -1);
            const int n = static_cast<int>(offer.size());
            i = ((i % n) + n) % n;
            ringSlot_ = offer[static_cast<size_t>(i)]->index;
        }
        if (choose && !offer.empty()) {
            Input::UseKeyDown(KeyCode::Return);
            Input::UseKeyDown(KeyCode::Space);
            engine::FocusRing::SetKeysInUse(true);
            if (ringSlot_ < 0) {
                ringSlot_ = offer.front()->index;  // the first press shows where the ring is
            } else {
                for (BlockGroup* g : offer)
                    if (g->index == ringSlot_) Pick(g);
            }
        }
    } else if (ringSlot_ >= 0) {
        ringSlot_ = -1;  // the ring went to a button
    }
    if (held()) {
        // The held piece shows where it goes (its preview): no ring needed.
        ringSlot_ = -1;
        engine::FocusRing::Highlight({});
    } else if (engine::FocusRing::focused() == nullptr) {
        ShowRing();
    }
}

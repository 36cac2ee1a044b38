/*
 * Lets a player work with a single press: a highlight walks through what can be chosen, and a
 * press chooses the item under it. Update rebuilds the list with Items, moves at_ on when its time
 * is up and draws the highlight; ReadKeys gathers presses and calls Choose, which acts through
 * PiecePicker or FocusRing. They share items_, at_ and shownFor_. ReadKeys has to run before the
 * focus ring and the board read their keys, since it uses those keys up. Placing a piece takes two
 * rounds, first the piece and then its column.
 */
#include "game_ui/SwitchScan.h"

#include <algorithm>

#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/MainUI.h"
#include "game_ui/PiecePicker.h"
#include "game_ui/Ui.h"
#include "record/GameDataManager.h"

using engine::Input;
using engine::KeyCode;

namespace {

GameField* ScanField() { return GameField::inst.get(); }

bool PopupShowing(GameField* f) { return f->hooks.isPopupShowing && f->hooks.isPopupShowing(); }

// Reads the setting afresh, so a change counts at once, and clamps it; 1500 ms within the limits
// gives 1.5 s. The data is not checked for null here: Update gets this far only after active() has
// found it.
float ScanSeconds() {
    const GameData* d = GameDataManager::Instance()->data.get();
    const int ms = std::clamp(d->scanMs, GameData::kScanMsMin, GameData::kScanMsMax);
    return static_cast<float>(ms) / 1000.0f;
}

// The screen rectangle of board column `column` for a piece of width W aimed there.
engine::Rect ColumnsRect(GameField* f, int W, int column) {
    engine::Camera* cam = f->MainCamera();
    if (!cam || !f->gameCenter) return {};
    // A piece 3 wide is aimed by its middle column, others by their left one: column 4 covers 3 to
    // 5 at width 3, and 4 to 5 at width 2.
    const int left = W == 3 ? column - 1 : column;
    const float x0 = GameField::LocalX(left) - GameField::kPitch * 0.5f;
    const float x1 = GameField::LocalX(left + W - 1) + GameField::kPitch * 0.5f;
    // Rows 1 to 10 are spanned, with half a pitch added to reach from the cell centres to the
    // outer edges.
    const float y0 = GameField::LocalY(10) - GameField::kPitch * 0.5f, y1 = GameField::LocalY(1) + GameField::kPitch * 0.5f;
    const engine::Vector3 a = cam->WorldToScreenPoint(f->gameCenter->TransformPoint({x0, y0, 0}));
    const engine::Vector3 b = cam->WorldToScreenPoint(f->gameCenter->TransformPoint({x1, y1, 0}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Puts `button` (on the main screen) where the offer slot `slot` is: "Put back" shows where the
// piece will go.
void PlaceOnSlot(engine::Button* button, int slot) {
    GameField* f = ScanField();
    engine::Camera* cam = f ? f->MainCamera() : nullptr;
    auto* rt = dynamic_cast<engine::RectTransform*>(button->transform());
    engine::Transform* parent = rt ? rt->parent() : nullptr;
    if (!cam || !parent || slot < 0 || static_cast<size_t>(slot) >= f->touchFields.size() ||
        !f->touchFields[static_cast<size_t>(slot)])
        return;
    engine::Canvas* canvas = nullptr;
    for (engine::Transform* t = parent; t && !canvas; t = t->parent()) canvas = t->gameObject()->GetComponent<engine::Canvas>();
    if (!canvas) return;
    const engine::Vector2 screen = cam->WorldToScreenPoint(f->touchFields[static_cast<size_t>(slot)]->position()).xy();
    const engine::Vector3 local = parent->InverseTransformPoint(canvas->rootCanvas()->ScreenToWorld(screen));
    // Kept whole on the screen (the outer slots lie near its edges).
    const float half = rt->rect().width * 0.5f + 12;
    const auto* prt = dynamic_cast<engine::RectTransform*>(parent);
    // For a parent 720 wide and a button 260 wide, half is 142 and room is 218, so the button's
    // centre stays within -218 to 218.
    const float room = prt ? prt->rect().width * 0.5f - half : 360 - half;
    rt->SetAnchoredPosition({std::clamp(local.x, -room, room), local.y});
}

}  // namespace

void SwitchScan::Awake() { inst = this; }

void SwitchScan::OnDestroy() {
    if (inst.get() == this) inst.reset();
    Input::CapturePointer(false);
}

bool SwitchScan::active() const {
    return GameDataManager::HasInstance() && GameDataManager::Instance()->data &&
           GameDataManager::Instance()->data->switchControl;
}

void SwitchScan::EnsurePutBack() {
    // Update calls this on each active frame, so it simply tries again until the main screen
    // exists, and does nothing once the button is there.
    if (putBack_ || !MainUI::inst) return;
    engine::Button* b =
        Ui::Button("switchPutBack", MainUI::inst->transform(), "btn_orange", {0.5f, 0.5f}, {0, -575}, {260, 76}, [] {
            if (PiecePicker::inst) PiecePicker::inst->PutBack();
        });
    engine::Text* label = Ui::Label("Text", b->transform(), "", 28, {0.5f, 0.5f}, {0, 3}, {180, 56});
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm("putBack");
    b->gameObject()->SetActive(false);
    putBack_ = b;
}

std::vector<SwitchScan::Item> SwitchScan::Items() const {
    std::vector<Item> out;
    GameField* f = ScanField();
    PiecePicker* picker = PiecePicker::inst.get();
    if (!f || !picker) return out;
    // A popup comes before the check for a moving board, so its controls can be chosen while the
    // blocks still move.
    if (PopupShowing(f)) {
        for (engine::Selectable* s : engine::FocusRing::Reachable()) out.push_back({{}, s, 0});
        return out;
    }
    if (f->isMoving) return out;  // nothing can be chosen until the board is still
    if (BlockGroup* g = picker->held()) {
        for (int c = g->FirstColumn(); c <= g->LastColumn(); ++c) out.push_back({{}, {}, c});
        if (putBack_ && putBack_->gameObject()->activeInHierarchy()) out.push_back({{}, putBack_.get(), 0});
        return out;
    }
    for (BlockGroup* g : picker->Pickable()) out.push_back({g, {}, 0});
    for (engine::Selectable* s : engine::FocusRing::Reachable())
        if (s != putBack_.get()) out.push_back({{}, s, 0});
    return out;
}

const SwitchScan::Item* SwitchScan::current() const { return at_ < items_.size() ? &items_[at_] : nullptr; }

void SwitchScan::Highlight() {
    GameField* f = ScanField();
    const Item* it = current();
    if (!it || !f) {
        engine::FocusRing::Focus(nullptr);
        engine::FocusRing::Highlight({});
        return;
    }
    // A control takes the focus itself; a piece or a column is no control, so for those the focus
    // is dropped and a screen rectangle is highlighted.
    if (it->control) {
        engine::FocusRing::Focus(it->control.get());
        return;
    }
    engine::FocusRing::Focus(nullptr);
    engine::FocusRing::SetKeysInUse(true);
    if (it->piece) {
        engine::FocusRing::Highlight(PiecePicker::ScreenRectOf(it->piece.get()));
    } else if (PiecePicker* picker = PiecePicker::inst.get(); picker && picker->held()) {
        picker->MoveTo(it->column);
        engine::FocusRing::Highlight(ColumnsRect(f, picker->held()->Width(), it->column));
    }
}

void SwitchScan::Choose() {
    PiecePicker* picker = PiecePicker::inst.get();
    const Item* it = current();
    if (!it || !picker) return;
    const Item chosen = *it;
    if (chosen.piece) {
        // Starting at the first column matches the item the new list begins with, so the piece
        // does not jump when the scan turns to columns.
        picker->Pick(chosen.piece.get(), chosen.piece->FirstColumn());
    } else if (chosen.column != 0) {
        picker->MoveTo(chosen.column);
        if (!picker->Drop()) return;  // refused: the scan goes on from here
    } else if (chosen.control) {
        engine::FocusRing::Press(chosen.control.get());
    }
    // What can be chosen has changed: the scan starts again from its first item.
    items_.clear();
    at_ = 0;
    shownFor_ = 0;
}

void SwitchScan::ReadKeys() {
    if (!active()) return;
    // Pointer presses and the two keys are summed, yet several in one frame make a single choice.
    int presses = Input::capturedPresses();
    if (Input::UseKeyDown(KeyCode::Return)) ++presses;
    if (Input::UseKeyDown(KeyCode::Space)) ++presses;
    // The scan decides where the ring is: the ring's own keys and the board's are not used.
    for (KeyCode k : {KeyCode::Tab, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                      KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::R, KeyCode::B})
        Input::UseKeyDown(k);
    if (presses > 0) Choose();
}

void SwitchScan::Update() {
    const bool on = active();
    // Runs only when the setting has changed: switching on captures the pointer, switching off
    // gives it back and removes the button and the highlight, and either way the scan starts over.
    if (on != wasActive_) {
        wasActive_ = on;
        Input::CapturePointer(on);
        items_.clear();
        at_ = 0;
        shownFor_ = 0;
        if (!on) {
            if (putBack_) putBack_->gameObject()->SetActive(false);
            engine::FocusRing::Focus(nullptr);
            engine::FocusRing::Highlight({});
        }
    }
    if (!on) return;
    EnsurePutBack();
    PiecePicker* picker = PiecePicker::inst.get();
    GameField* f = ScanField();
    const bool putBackShown = picker && picker->held() && f && !PopupShowing(f);
    if (putBack_) {
        // Shown or hidden before Items runs, because Items lists the button only while it is
        // active.
        putBack_->gameObject()->SetActive(putBackShown);
        if (putBackShown) PlaceOnSlot(putBack_.get(), picker->held()->index);
    }
    std::vector<Item> now = Items();
    if (now != items_) {
        // A new list (a popup opened, a piece was picked or dropped, a button came or went): the
        // highlight stays on the same item when it is still there, else the scan starts again.
        const Item* was = current();
        size_t keep = 0;
        bool found = false;
        if (was)
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i] == *was) {
                    keep = i;
                    found = true;
                }
        items_ = std::move(now);
        // With item 2 highlighted, losing item 0 moves at_ to 1 and keeps the time already shown;
        // if the highlighted item itself is gone, item 0 gets a full turn.
        at_ = found ? keep : 0;
        if (!found) shownFor_ = 0;
    } else if (!items_.empty()) {
        // Unscaled time keeps the scan going even when the game's time scale is 0.
        shownFor_ += engine::Time::unscaledDeltaTime();
        if (shownFor_ >= ScanSeconds()) {
            shownFor_ = 0;
            at_ = (at_ + 1) % items_.size();
        }
    }
    Highlight();
}

/*
 * Turns pointer events into control state: a tint for the target graphic, clicks for buttons,
 * values for sliders and on/off states for toggles. Input is checked against IsInteractable when
 * it arrives, and the tint is refreshed in LateUpdate. Slider input goes through SetValue, which
 * clamps, redraws and then notifies. Toggles and their group call each other: a toggle going on
 * tells the group, which switches the others off through their own setters.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && GroupsInteractable(transform()); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}
// Clears the state without asking IsInteractable, so a control disabled while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::LateUpdate() {
    if (!targetGraphic) return;
    // Colour tint of the target: multiply its own colour's rgb through the state colour.
    const Color tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    targetGraphic->stateTint = tint;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---- Slider ----

float Slider::Clamp(float v) const {
    // Sorted because std::clamp needs ordered bounds, while a slider may run from 10 down to 0; a
    // value of 12 then becomes 10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float nv = Clamp(v);
    // Compared after clamping and rounding: with whole numbers from 0 to 10, a drag through 7.2
    // and 7.4 gives 7 both times and notifies once. It also ends the recursion when a listener
    // sets the same value again.
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work, as both differences change sign:
    // from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::FromPointer(const PointerEventData& e) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    Canvas* c = GetComponentInParent<Canvas>();
    if (!rt || !c) return;
    const Vector3 world = c->ScreenToWorld(e.position);
    const Vector3 local = rt->InverseTransformPoint(world);
    // The rectangle is relative to the pivot, so its lower-left corner is subtracted. At 200 wide
    // with a centred pivot, local x 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
    // Positions beyond the ends are clamped by SetNormalizedValue.
    const Rect r = rt->rect();
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight: t = r.width > 0 ? (local.x - r.x) / r.width : 0; break;
        case Direction::RightToLeft: t = r.width > 0 ? 1 - (local.x - r.x) / r.width : 0; break;
        case Direction::BottomToTop: t = r.height > 0 ? (local.y - r.y) / r.height : 0; break;
        case Direction::TopToBottom: t = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0; break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

// Positions are set through anchors, so fill and handle follow their parent's size. At 0.25 the
// fill spans 0 to 0.25, or 0.75 to 1 when reversed, and the handle's two anchors meet at 0.25 or
// 0.75. Repeating this each frame is cheap for layout, since SetAnchors leaves the layout version
// alone when the anchors are equal.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (fillRect) {
        Vector2 mn = {0, 0}, mx = {1, 1};
        if (horizontal) {
            if (reversed)
                mn.x = 1 - t;
            else
                mx.x = t;
        } else {
            if (reversed)
                mn.y = 1 - t;
            else
                mx.y = t;
        }
        fillRect->SetAnchors(mn, mx);
    }
    if (handleRect) {
        Vector2 mn = {0, 0}, mx = {1, 1};
        const float p = reversed ? 1 - t : t;
        if (horizontal)
            mn.x = mx.x = p;
        else
            mn.y = mx.y = p;
        handleRect->SetAnchors(mn, mx);
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

// ---- Toggle ----

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // A refused switch-off returns before any state changes, so neither the graphic nor the
    // listeners see it. An inactive or disabled toggle may still go off.
    if (!on && group_ && !group_->allowSwitchOff && isActiveAndEnabled()) {
        // The last toggle on in a group that needs one stays on.
        auto active = group_->ActiveToggles();
        if (active.size() == 1 && active.front() == this) return;
    }
    isOn_ = on;
    if (graphic) graphic->gameObject()->SetActive(on);
    // The others go off, and send their events, before this toggle sends its own. They do so even
    // when notify is false, which silences this toggle alone.
    if (on && group_) group_->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->UnregisterToggle(this);
    group_ = g;
    if (g) {
        g->RegisterToggle(this);
        // A toggle that joins while on wins over those already on in the group.
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (graphic) graphic->gameObject()->SetActive(isOn_);
}

void Toggle::OnDestroy() {
    if (group_) group_->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& p : toggles_)
        if (p.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Null entries are dropped in the same pass.
    std::erase_if(toggles_, [t](const Ptr<Toggle>& p) { return !p || p.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    for (auto& p : toggles_)
        if (p && p.get() != on && p->isOn()) {
            // Switch the others off even where the group forbids switching off by hand.
            const bool saved = allowSwitchOff;
            allowSwitchOff = true;
            p->SetIsOn(false);
            allowSwitchOff = saved;
        }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& p : toggles_)
        if (p && p->isOn()) out.push_back(p.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    // Without lifting the rule for the loop, the last toggle still on would refuse to go off. The
    // caller's setting is put back afterwards.
    const bool saved = allowSwitchOff;
    allowSwitchOff = true;
    for (auto& p : toggles_)
        if (p) p->SetIsOn(false);
    allowSwitchOff = saved;
}

}  // namespace engine

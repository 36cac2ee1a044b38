/*
 * Forwards pointer events from a covering overlay to one chosen object beneath it. Each handler
 * asks TargetUnder afresh for the event's own position, and without a match the event is not
 * forwarded.
 */
#include "game_ui/EventPermeate.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {
// Walks up the parents starting with `t` itself, so an object counts as inside itself.
bool IsInside(engine::Transform* t, engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}
}  // namespace

engine::GameObject* EventPermeate::TargetUnder(engine::Vector2 screen) const {
    if (!canClick || !target) return nullptr;
    engine::GameObject* goal = target.get();
    for (const auto& hit : engine::EventSystem::RaycastAll(screen)) {
        // The overlay is under the pointer too and has to be skipped. Hits on other objects do not
        // end the search, so the target is found even beneath them.
        if (!hit.gameObject || hit.gameObject == gameObject()) continue;
        // The button's own picture, its icon or its bar all count as the button.
        if (IsInside(hit.gameObject->transform(), goal->transform())) return goal;
    }
    return nullptr;
}

void EventPermeate::OnPointerDown(engine::PointerEventData& e) {
    if (engine::GameObject* go = TargetUnder(e.position)) engine::EventSystem::ExecutePointerDown(go, e);
}

void EventPermeate::OnPointerUp(engine::PointerEventData& e) {
    if (engine::GameObject* go = TargetUnder(e.position)) engine::EventSystem::ExecutePointerUp(go, e);
}

void EventPermeate::OnPointerClick(engine::PointerEventData& e) {
    if (engine::GameObject* go = TargetUnder(e.position)) engine::EventSystem::ExecutePointerClick(go, e);
}

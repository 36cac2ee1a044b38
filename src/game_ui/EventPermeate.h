#pragma once
// Pass-through for an overlay that covers the screen: a press, release or click on the overlay is
// handed on to `target` when `target` lies under the pointer; anything else under the overlay
// gets nothing. The tutorial uses it to let the rainbow button be pressed through its overlay.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"

class EventPermeate : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IPointerForwarder {
public:
    engine::Ptr<engine::GameObject> target;
    bool canClick = true;
    // Not called by the pass-through itself; kept for the overlay's owner.
    std::function<void()> action;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

    // `target` when it (or a graphic inside it) is under the screen point, else none.
    engine::GameObject* TargetUnder(engine::Vector2 screen) const;
    // What a tap there reaches through the overlay (the keys' focus ring asks).
    engine::GameObject* ForwardTarget(engine::Vector2 screen) const override { return TargetUnder(screen); }
};

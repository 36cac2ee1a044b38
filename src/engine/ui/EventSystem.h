#pragma once
// Pointer events for UI objects. Every frame, after input, the event system finds the UI objects
// under the pointer and sends press, release, click and drag events to the handlers of the
// topmost one (the nearest handler in its parents). Components take events by deriving from the
// handler interfaces below.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vector3 worldPosition{};
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    Vector2 position{};
    Vector2 pressPosition{};
    Vector2 delta{};
    bool dragging = false;
    bool eligibleForClick = false;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ptr<GameObject> pointerPress;  // object whose press handler took the press
    Ptr<GameObject> pointerDrag;   // object whose drag handler takes the drag
    Ptr<GameObject> pointerClick;  // object whose click handler waits for the release
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// An overlay that hands taps on to what lies under it (a tutorial's cut-out): the object a tap at
// `screen` reaches through it, or none.
struct IPointerForwarder {
    virtual ~IPointerForwarder() = default;
    virtual GameObject* ForwardTarget(Vector2 screen) const = 0;
};

class EventSystem {
public:
    // Every UI graphic that takes the pointer at `screen` (pixels, origin bottom left), topmost
    // first: later canvases before earlier ones, later siblings before earlier ones.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);
    // True when a UI graphic is under the current pointer.
    static bool IsPointerOverGameObject();

    // The object, `go` or its nearest ancestor, whose component implements H; none if none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    // Sends a click (press handler, release handler, click handler) to the handlers of `go`, as a
    // pass-through overlay does to forward a tap to what lies under it. Returns the object whose
    // click handler ran, or none.
    static GameObject* ExecuteClick(GameObject* go, PointerEventData& e);
    // One pointer event to the matching handler of `go` (or its nearest ancestor with one), as
    // a pass-through overlay forwards each part of a tap. Each returns the object whose handler
    // ran, or none.
    static GameObject* ExecutePointerDown(GameObject* go, PointerEventData& e);
    static GameObject* ExecutePointerUp(GameObject* go, PointerEventData& e);
    static GameObject* ExecutePointerClick(GameObject* go, PointerEventData& e);

    // Pixels the pointer must move before a press becomes a drag.
    static float dragThreshold();
    static void SetDragThreshold(float px);
    // The current pointer's event data (tests, overlays).
    static const PointerEventData& current();

    // Makes the per-frame dispatch run (the first canvas does it).
    static void EnsureInstalled();
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        for (auto& c : g->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
}
}  // namespace engine

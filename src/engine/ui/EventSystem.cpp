/*
 * Turns the state of mouse button 0 into pointer events on UI objects. Once installed, Process
 * runs after each frame's input: a press raycasts for the topmost graphic, finds the nearest
 * objects that handle press, click and drag, and keeps them in one shared PointerEventData until
 * the release or a cancel clears them. Send delivers the events to the enabled components of an
 * object. The Execute functions take the caller's event data instead and leave the shared gesture
 * alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct EsState {
    bool installed = false;
    float dragThreshold = 10;
    PointerEventData data;
};

EsState& E() {
    static EsState s;
    return s;
}

// Depth first, a parent before its children, so RaycastAll can walk the list backwards for topmost
// first. An inactive object cuts off its whole subtree.
void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (auto* g : t->gameObject()->GetComponents<Graphic>()) out.push_back(g);
    for (Transform* c : t->children()) CollectGraphics(c, out);
}

// Loops over a local list, so a handler may add or remove components. Each component is checked
// just before its call: one disabled by an earlier handler gets nothing.
template <class H, class F>
void Send(GameObject* go, F&& f) {
    if (!Exists(go)) return;
    auto comps = go->components();
    for (auto& c : comps)
        if (c->IsAlive() && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) f(h);
}

RaycastResult Top(Vector2 pos) {
    auto hits = EventSystem::RaycastAll(pos);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void Process() {
    // Handlers get this shared data itself, so an OnPointerUp that clears eligibleForClick stops
    // the click below.
    auto& d = E().data;
    const Vector2 pos = Input::mousePosition().xy();
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
    if (Input::GetMouseButtonCancelled(0) && (d.pointerPress || d.pointerDrag)) {
        // A gesture broken off: the pressed element is let go (it looks released again), with
        // no click and no drop.
        Send<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        if (d.dragging) Send<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
        d.dragging = false;
        d.pointerPress.reset();
        d.pointerDrag.reset();
        d.pointerClick.reset();
        // A button still held now sends nothing more, while a new press in this same frame starts
        // afresh.
        d.eligibleForClick = false;
    }
    if (!down && !up && !held && !d.pointerPress && !d.pointerDrag && !d.pointerClick) {
        d.position = pos;
        return;
    }
    // Must come before the position is overwritten: from x 100 to 104 gives 4.
    d.delta = pos - d.position;
    d.position = pos;
    if (down) {
        d.pressPosition = pos;
        d.delta = {};
        d.dragging = false;
        d.pointerCurrentRaycast = Top(pos);
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        GameObject* hit = d.pointerCurrentRaycast.gameObject;
        // Three separate lookups: a press can go to a child while the drag goes to an ancestor.
        d.pointerPress = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
        d.pointerClick = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
        d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(hit);
        d.eligibleForClick = static_cast<bool>(d.pointerClick);
        // Without a press handler the click object stands in, so its release handler is still
        // called.
        if (!d.pointerPress && d.pointerClick) d.pointerPress = d.pointerClick;
        Send<IPointerDownHandler>(d.pointerPress.get(), [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    }
    if ((held || up) && d.pointerDrag && !down) {
        // Measured from the press, not per frame: with a threshold of 10, an offset of (6, 8)
        // starts a drag and (6, 7) does not.
        if (!d.dragging && (pos - d.pressPosition).Length() >= E().dragThreshold) {
            d.dragging = true;
            d.eligibleForClick = false;
            Send<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
        }
        if (d.dragging && !(d.delta == Vector2{}))
            Send<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler* h) { h->OnDrag(d); });
    }
    // A press and release in one frame run both blocks, so a quick tap still clicks.
    if (up) {
        d.pointerCurrentRaycast = Top(pos);
        Send<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        GameObject* under = EventSystem::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject);
        // The release may be over another graphic, as long as it leads to the same click object.
        if (d.eligibleForClick && under && under == d.pointerClick.get())
            Send<IPointerClickHandler>(under, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
        // Sent last, so the release and click handlers still see dragging as true.
        if (d.dragging) Send<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
        d.dragging = false;
        d.pointerPress.reset();
        d.pointerDrag.reset();
        d.pointerClick.reset();
        d.eligibleForClick = false;
    }
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    // Hit tests need the rectangles of the current screen.
    Canvas::UpdateAllLayouts();
    std::vector<RaycastResult> out;
    auto roots = Canvas::RootsInDrawOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* canvas = *it;
        if (auto* rc = canvas->GetComponent<GraphicRaycaster>(); rc && !rc->enabled()) continue;
        std::vector<Graphic*> graphics;
        CollectGraphics(canvas->transform(), graphics);
        const Vector3 world = canvas->ScreenToWorld(screen);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* gr = *g;
            if (!gr->raycastTarget || !gr->isActiveAndEnabled() || !GroupsAllowRaycast(gr->transform())) continue;
            // The point takes the graphic's own z, so a depth offset from the canvas does not
            // shift the test.
            const Vector3 local = gr->transform()->InverseTransformPoint({world.x, world.y, gr->transform()->position().z});
            if (!gr->HitsLocalPoint(local.xy())) continue;
            out.push_back({gr->gameObject(), gr, canvas, world});
        }
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject() { return !RaycastAll(Input::mousePosition().xy()).empty(); }

// Both targets are found before the first event, so what the press handler changes cannot redirect
// the click.
GameObject* EventSystem::ExecuteClick(GameObject* go, PointerEventData& e) {
    GameObject* press = GetEventHandler<IPointerDownHandler>(go);
    GameObject* click = GetEventHandler<IPointerClickHandler>(go);
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    Send<IPointerClickHandler>(click, [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    return click;
}

GameObject* EventSystem::ExecutePointerDown(GameObject* go, PointerEventData& e) {
    GameObject* h = GetEventHandler<IPointerDownHandler>(go);
    Send<IPointerDownHandler>(h, [&](IPointerDownHandler* x) { x->OnPointerDown(e); });
    return h;
}

// Looks for a release handler by itself, so it may reach another object than ExecutePointerDown
// did.
GameObject* EventSystem::ExecutePointerUp(GameObject* go, PointerEventData& e) {
    GameObject* h = GetEventHandler<IPointerUpHandler>(go);
    Send<IPointerUpHandler>(h, [&](IPointerUpHandler* x) { x->OnPointerUp(e); });
    return h;
}

GameObject* EventSystem::ExecutePointerClick(GameObject* go, PointerEventData& e) {
    GameObject* h = GetEventHandler<IPointerClickHandler>(go);
    Send<IPointerClickHandler>(h, [&](IPointerClickHandler* x) { x->OnPointerClick(e); });
    return h;
}

float EventSystem::dragThreshold() { return E().dragThreshold; }
// Negative values become 0, where a drag starts on the first frame after the press even without
// movement.
void EventSystem::SetDragThreshold(float px) { E().dragThreshold = std::max(0.0f, px); }
const PointerEventData& EventSystem::current() { return E().data; }

void EventSystem::EnsureInstalled() {
    if (E().installed) return;
    // Guards against a second hook, which would process each frame's input twice.
    E().installed = true;
    World::AddHook(FramePhase::AfterInput, [] { Process(); });
    // A reset drops the gesture without sending a release; the threshold stays.
    World::OnReset([] { E().data = PointerEventData{}; });
}

}  // namespace engine

#include "engine/Input.h"

#include <atomic>
#include <set>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/WorldState.h"

namespace engine {
namespace {

enum class EvKind { Move, Down, Up, Cancel, KeyDown, KeyUp };
struct Ev {
    EvKind kind;
    Vector2 pos;
    KeyCode key;
};

struct InputState {
    std::vector<Ev> queue;
    Vector2 pos{};
    bool held = false, down = false, up = false, moved = false, cancelled = false;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    Ptr<GameObject> pressed;
    // Where the pressed object last heard of the pointer (its press or its last drag frame).
    Vector2 toldAt{};
    bool captured = false;
    int capturedPresses = 0;
};

InputState& S() {
    static InputState s;
    return s;
}

// Set from any thread by CancelPointer, taken by the next frame.
std::atomic<bool>& CancelRequested() {
    static std::atomic<bool> a{false};
    return a;
}

}  // namespace

Vector3 Input::mousePosition() { return {S().pos.x, S().pos.y, 0}; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().down; }
bool Input::GetMouseButton(int b) { return b == 0 && S().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().up; }
int Input::touchCount() { return S().held ? 1 : 0; }
bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(k) > 0; }
bool Input::GetKey(KeyCode k) { return S().keysHeld.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(k) > 0; }
bool Input::anyPointerActivity() { return S().down || S().up || S().moved || S().cancelled; }
bool Input::GetMouseButtonCancelled(int b) { return b == 0 && S().cancelled; }
void Input::CapturePointer(bool on) {
    auto& s = S();
    s.captured = on;
    if (on) s.held = false;
}
bool Input::pointerCaptured() { return S().captured; }
int Input::capturedPresses() { return S().capturedPresses; }
bool Input::UseKeyDown(KeyCode k) { return S().keysDown.erase(k) > 0; }
bool Input::shiftHeld() { return S().keysHeld.count(KeyCode::LeftShift) > 0 || S().keysHeld.count(KeyCode::RightShift) > 0; }

void Input::InjectPointerMove(Vector2 p) { S().queue.push_back({EvKind::Move, p, KeyCode::None}); }
void Input::InjectPointerDown(Vector2 p) { S().queue.push_back({EvKind::Down, p, KeyCode::None}); }
void Input::InjectPointerUp(Vector2 p) { S().queue.push_back({EvKind::Up, p, KeyCode::None}); }
void Input::InjectPointerCancel() { S().queue.push_back({EvKind::Cancel, {}, KeyCode::None}); }
void Input::CancelPointer() { CancelRequested() = true; }
void Input::InjectKeyDown(KeyCode k) { S().queue.push_back({EvKind::KeyDown, {}, k}); }
void Input::InjectKeyUp(KeyCode k) { S().queue.push_back({EvKind::KeyUp, {}, k}); }

namespace detail {

void ResetInput() {
    S() = InputState{};
    CancelRequested() = false;
}

void BeginInputFrame() {
    auto& s = S();
    s.down = s.up = s.moved = s.cancelled = false;
    s.capturedPresses = 0;
    s.keysDown.clear();
    s.keysUp.clear();
    auto queue = std::move(s.queue);
    s.queue.clear();
    auto cancel = [&s] {
        if (!s.held) return;
        s.held = false;
        s.cancelled = true;
    };
    if (CancelRequested().exchange(false)) cancel();
    // A frame takes the events up to its first press; a press after a release (or a cancel)
    // waits for the next frame too. So a frame never both presses and releases, and every
    // press is dispatched at the place it happened.
    size_t used = 0;
    bool released = false;
    for (; used < queue.size(); ++used) {
        const Ev& e = queue[used];
        if (e.kind == EvKind::Down && released) break;
        bool endsFrame = false;
        switch (e.kind) {
            case EvKind::Move:
                if (!(e.pos == s.pos)) s.moved = true;
                s.pos = e.pos;
                break;
            case EvKind::Down:
                if (s.captured) {
                    ++s.capturedPresses;
                    break;
                }
                // A press while held: the release of the last gesture never came (it happened
                // where the window could not see it), so that gesture is broken off first.
                cancel();
                s.pos = e.pos;
                s.down = true;
                s.held = true;
                endsFrame = true;
                break;
            case EvKind::Up:
                if (s.captured) break;
                s.pos = e.pos;
                if (s.held) s.up = true;
                s.held = false;
                released = true;
                break;
            case EvKind::Cancel:
                cancel();
                released = true;
                break;
            case EvKind::KeyDown:
                if (!s.keysHeld.count(e.key)) s.keysDown.insert(e.key);
                s.keysHeld.insert(e.key);
                break;
            case EvKind::KeyUp:
                if (s.keysHeld.count(e.key)) s.keysUp.insert(e.key);
                s.keysHeld.erase(e.key);
                break;
        }
        if (endsFrame) {
            ++used;
            break;
        }
    }
    if (used < queue.size()) {
        // The rest goes first in the next frame, before anything injected meanwhile.
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(used));
        queue.insert(queue.end(), s.queue.begin(), s.queue.end());
        s.queue = std::move(queue);
    }
}

namespace {
template <class F>
void SendToObject(GameObject* go, F&& f) {
    if (!Exists(go)) return;
    // Iterates over a copy, so a handler may add or remove components; each is checked just before
    // its call because an earlier handler may have changed its state.
    auto comps = go->components();
    for (auto& c : comps)
        if (c->IsAlive() && c->isActiveAndEnabled()) f(c.get());
}
}  // namespace

void DispatchPointer() {
    auto& s = S();
    if (s.cancelled && s.pressed) {
        GameObject* go = s.pressed.get();
        s.pressed.reset();
        SendToObject(go, [](Component* c) { c->OnMouseCancel(); });
    }
    if (s.down) {
        Collider2D* hit = ColliderAtScreenPoint(s.pos);
        s.pressed = hit ? Ptr<GameObject>(hit->gameObject()) : Ptr<GameObject>();
        s.toldAt = s.pos;
        if (s.pressed) SendToObject(s.pressed.get(), [](Component* c) { c->OnMouseDown(); });
    } else if (s.held && s.pressed) {
        s.toldAt = s.pos;
        SendToObject(s.pressed.get(), [](Component* c) { c->OnMouseDrag(); });
    }
    if (s.up && s.pressed) {
        GameObject* go = s.pressed.get();
        // The pointer moved on since the last drag frame and was let go in the same frame: that
        // last stretch is a drag frame of its own, so the release acts where it happened.
        if (!(s.pos == s.toldAt)) SendToObject(go, [](Component* c) { c->OnMouseDrag(); });
        s.pressed.reset();
        SendToObject(go, [](Component* c) { c->OnMouseUp(); });
        Collider2D* hit = ColliderAtScreenPoint(s.pos);
        if (hit && hit->gameObject() == go) SendToObject(go, [](Component* c) { c->OnMouseUpAsButton(); });
    }
}

}  // namespace detail
}  // namespace engine

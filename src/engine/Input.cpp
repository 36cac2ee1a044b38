#include "engine/Input.h"

#include <set>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/WorldState.h"

namespace engine {
namespace {

enum class EvKind { Move, Down, Up, KeyDown, KeyUp };
struct Ev {
    EvKind kind;
    Vector2 pos;
    KeyCode key;
};

struct InputState {
    std::vector<Ev> queue;
    Vector2 pos{};
    bool held = false, down = false, up = false, moved = false;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    Ptr<GameObject> pressed;
    bool pressedThisFrame = false;
};

InputState& S() {
    static InputState s;
    return s;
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
bool Input::anyPointerActivity() { return S().down || S().up || S().moved; }
bool Input::UseKeyDown(KeyCode k) { return S().keysDown.erase(k) > 0; }
bool Input::shiftHeld() { return S().keysHeld.count(KeyCode::LeftShift) > 0 || S().keysHeld.count(KeyCode::RightShift) > 0; }

void Input::InjectPointerMove(Vector2 p) { S().queue.push_back({EvKind::Move, p, KeyCode::None}); }
void Input::InjectPointerDown(Vector2 p) { S().queue.push_back({EvKind::Down, p, KeyCode::None}); }
void Input::InjectPointerUp(Vector2 p) { S().queue.push_back({EvKind::Up, p, KeyCode::None}); }
void Input::InjectKeyDown(KeyCode k) { S().queue.push_back({EvKind::KeyDown, {}, k}); }
void Input::InjectKeyUp(KeyCode k) { S().queue.push_back({EvKind::KeyUp, {}, k}); }

namespace detail {

void ResetInput() { S() = InputState{}; }

void BeginInputFrame() {
    auto& s = S();
    s.down = s.up = s.moved = false;
    s.keysDown.clear();
    s.keysUp.clear();
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (auto& e : queue) {
        switch (e.kind) {
            case EvKind::Move:
                if (!(e.pos == s.pos)) s.moved = true;
                s.pos = e.pos;
                break;
            case EvKind::Down:
                s.pos = e.pos;
                if (!s.held) s.down = true;
                s.held = true;
                break;
            case EvKind::Up:
                s.pos = e.pos;
                if (s.held) s.up = true;
                s.held = false;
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
    }
}

namespace {
template <class F>
void SendToObject(GameObject* go, F&& f) {
    if (!Exists(go)) return;
    auto comps = go->components();
    for (auto& c : comps)
        if (c->IsAlive() && c->isActiveAndEnabled()) f(c.get());
}
}  // namespace

void DispatchPointer() {
    auto& s = S();
    if (s.down) {
        Collider2D* hit = ColliderAtScreenPoint(s.pos);
        s.pressed = hit ? Ptr<GameObject>(hit->gameObject()) : Ptr<GameObject>();
        if (s.pressed) SendToObject(s.pressed.get(), [](Component* c) { c->OnMouseDown(); });
    } else if (s.held && s.pressed) {
        SendToObject(s.pressed.get(), [](Component* c) { c->OnMouseDrag(); });
    }
    if (s.up && s.pressed) {
        GameObject* go = s.pressed.get();
        s.pressed.reset();
        SendToObject(go, [](Component* c) { c->OnMouseUp(); });
        Collider2D* hit = ColliderAtScreenPoint(s.pos);
        if (hit && hit->gameObject() == go) SendToObject(go, [](Component* c) { c->OnMouseUpAsButton(); });
    }
}

}  // namespace detail
}  // namespace engine

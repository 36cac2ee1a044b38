#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineHooks.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// The ring's own canvas over everything, in the 720 x 1280 design's units like the game's.
constexpr int kRingCanvasOrder = 30000;
// How far the ring stands out around what it marks, in design units.
constexpr float kRingMargin = 8;

struct RingState {
    Ptr<Selectable> focused;
    Rect highlight{};
    bool keysInUse = false;
    bool hadFocus = false;  // the ring was on a control that has since gone
    Ptr<GameObject> canvas;
    Ptr<Image> ring;
    Rect shown{};
};

RingState& R() {
    static RingState s;
    return s;
}

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

Image* RingImage() {
    auto& s = R();
    if (s.ring && s.canvas) return s.ring.get();
    GameObject* go = GameObject::CreateWith<RectTransform>("FocusRing");
    SceneManager::DontDestroyOnLoad(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kRingCanvasOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    go->AddComponent<GraphicRaycaster>()->SetEnabled(false);  // the ring never takes a tap
    GameObject* ringGo = GameObject::CreateWith<RectTransform>("Ring", go->transform());
    auto* img = ringGo->AddComponent<Image>();
    img->SetSprite("focus_ring");
    img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    auto* rt = static_cast<RectTransform*>(ringGo->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    ringGo->SetActive(false);
    s.canvas = go;
    s.ring = img;
    return img;
}

// Draws the ring around `screen` (pixels), or hides it.
void ShowRing(const Rect& screen) {
    auto& s = R();
    s.shown = {};
    if (screen.width <= 0 || screen.height <= 0) {
        if (s.ring) s.ring->gameObject()->SetActive(false);
        return;
    }
    Image* img = RingImage();
    Canvas* canvas = s.canvas->GetComponent<Canvas>();
    const float f = std::max(0.01f, canvas ? canvas->scaleFactor() : 1.0f);
    auto* rt = static_cast<RectTransform*>(img->transform());
    rt->SetAnchoredPosition({screen.x / f - kRingMargin, screen.y / f - kRingMargin});
    rt->SetSizeDelta({screen.width / f + 2 * kRingMargin, screen.height / f + 2 * kRingMargin});
    img->gameObject()->SetActive(true);
    s.shown = {screen.x - kRingMargin * f, screen.y - kRingMargin * f, screen.width + 2 * kRingMargin * f,
               screen.height + 2 * kRingMargin * f};
}

// The object a tap at `screen` would reach first: the press handler of the topmost graphic there
// (or what an overlay hands the tap on to).
GameObject* TapTarget(Vector2 screen) {
    auto hits = EventSystem::RaycastAll(screen);
    if (hits.empty()) return nullptr;
    GameObject* top = hits.front().gameObject;
    for (GameObject* g = top; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        for (auto& c : g->components()) {
            if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
            if (auto* fwd = dynamic_cast<IPointerForwarder*>(c.get())) {
                GameObject* to = fwd->ForwardTarget(screen);
                return to ? EventSystem::GetEventHandler<IPointerDownHandler>(to) : nullptr;
            }
        }
    }
    return EventSystem::GetEventHandler<IPointerDownHandler>(top);
}

bool OnScreen(const Rect& r) {
    const Vector2 c = Centre(r);
    return r.width > 0 && r.height > 0 && c.x >= 0 && c.y >= 0 && c.x < static_cast<float>(Screen::width()) &&
           c.y < static_cast<float>(Screen::height());
}

void ReadKeys() {
    auto& s = R();
    if (Input::GetMouseButtonDown()) {
        // A tap: the ring is for keys.
        s.keysInUse = false;
        s.focused.reset();
        s.hadFocus = false;
        s.highlight = {};
    }
    if (engineHooks.beforeKeys) engineHooks.beforeKeys();
    const bool tab = Input::UseKeyDown(KeyCode::Tab);
    const bool back = (tab && Input::shiftHeld()) || Input::UseKeyDown(KeyCode::UpArrow);
    const bool next = (tab && !Input::shiftHeld()) || Input::UseKeyDown(KeyCode::DownArrow);
    if (back || next) {
        s.keysInUse = true;
        FocusRing::Move(back ? -1 : 1);
    }
    // The control in the ring went away (its popup closed, another covers it).
    if (s.focused && !FocusRing::IsReachable(s.focused.get())) {
        s.focused.reset();
        s.hadFocus = true;
    }
    // Where the ring goes by itself (into a popup that opened): to its first control, once the
    // ring had a control that went away or a key asks for it; that key only shows the ring.
    const bool asks = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
                      Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::RightArrow);
    if (!s.focused.raw() && (s.hadFocus ? s.keysInUse : asks) && (!engineHooks.autoFocus || engineHooks.autoFocus())) {
        auto all = FocusRing::Reachable();
        if (!all.empty()) {
            s.focused = all.front();
            s.hadFocus = false;
            s.keysInUse = true;
            for (KeyCode k : {KeyCode::Return, KeyCode::Space, KeyCode::LeftArrow, KeyCode::RightArrow}) Input::UseKeyDown(k);
        }
    }
    if (Selectable* f = s.focused.get()) {
        if (auto* slider = dynamic_cast<Slider*>(f)) {
            const float step = (slider->maxValue - slider->minValue) / 10.0f;
            if (Input::UseKeyDown(KeyCode::RightArrow)) slider->SetValue(slider->value() + step);
            if (Input::UseKeyDown(KeyCode::LeftArrow)) slider->SetValue(slider->value() - step);
        }
        if (Input::UseKeyDown(KeyCode::Return) || Input::UseKeyDown(KeyCode::Space)) FocusRing::Press(f);
    }
    ShowRing(s.focused ? FocusRing::ScreenRect(dynamic_cast<RectTransform*>(s.focused->transform())) : s.highlight);
}

}  // namespace

void FocusRing::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // After the pointer's UI events (the event system hooks in first), before the frame's updates.
    EventSystem::EnsureInstalled();
    World::AddHook(FramePhase::AfterInput, [] { ReadKeys(); });
    World::OnReset([] { R() = RingState{}; });
}

Rect FocusRing::ScreenRect(RectTransform* rt) {
    if (!rt) return {};
    Canvas* canvas = nullptr;
    for (Transform* t = rt; t && !canvas; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) canvas = c->rootCanvas();
    if (!canvas) return {};
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& w : corners) {
        const Vector2 p = canvas->WorldToScreen(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool FocusRing::IsReachable(const Selectable* s) {
    if (!Exists(s) || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
    const Rect r = ScreenRect(dynamic_cast<RectTransform*>(s->transform()));
    if (!OnScreen(r)) return false;
    return TapTarget(Centre(r)) == s->gameObject();
}

std::vector<Selectable*> FocusRing::Reachable() {
    struct Entry {
        Selectable* s;
        Rect r;
    };
    std::vector<Entry> found;
    for (Selectable* s : World::FindObjectsOfType<Selectable>()) {
        if (!IsReachable(s)) continue;
        // One entry per object (a control made of two selectables is pressed once).
        if (std::any_of(found.begin(), found.end(), [s](const Entry& e) { return e.s->gameObject() == s->gameObject(); }))
            continue;
        found.push_back({s, ScreenRect(dynamic_cast<RectTransform*>(s->transform()))});
    }
    // Reading order: a row holds the controls whose centres lie within half the lower one's
    // height of each other; rows from the top, left to right inside a row.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        const float ay = Centre(a.r).y, by = Centre(b.r).y;
        const float tol = 0.5f * std::min(a.r.height, b.r.height);
        if (std::fabs(ay - by) > tol) return ay > by;
        return Centre(a.r).x < Centre(b.r).x;
    });
    std::vector<Selectable*> out;
    out.reserve(found.size());
    for (const Entry& e : found) out.push_back(e.s);
    return out;
}

Selectable* FocusRing::focused() { return R().focused.get(); }

void FocusRing::Focus(Selectable* s) {
    auto& st = R();
    st.focused = s;
    st.hadFocus = false;
    if (s) st.keysInUse = true;
    ShowRing(s ? ScreenRect(dynamic_cast<RectTransform*>(s->transform())) : st.highlight);
}

void FocusRing::Move(int step) {
    auto all = Reachable();
    if (all.empty()) {
        Focus(nullptr);
        return;
    }
    const int n = static_cast<int>(all.size());
    auto it = std::find(all.begin(), all.end(), R().focused.get());
    int at = 0;
    if (it == all.end())
        at = step >= 0 ? 0 : n - 1;
    else
        at = ((static_cast<int>(it - all.begin()) + step) % n + n) % n;
    Focus(all[static_cast<size_t>(at)]);
}

bool FocusRing::Press(Selectable* s) {
    if (!IsReachable(s)) return false;
    if (auto* slider = dynamic_cast<Slider*>(s)) {
        const float step = (slider->maxValue - slider->minValue) / 10.0f;
        const float next = slider->value() + step;
        slider->SetValue(next > slider->maxValue + step * 0.01f ? slider->minValue : next);
        return true;
    }
    PointerEventData e;
    const Rect r = ScreenRect(dynamic_cast<RectTransform*>(s->transform()));
    e.position = e.pressPosition = Centre(r);
    e.eligibleForClick = true;
    EventSystem::ExecuteClick(s->gameObject(), e);
    return true;
}

bool FocusRing::PressFocused() { return Press(R().focused.get()); }

void FocusRing::Highlight(Rect screen) {
    auto& s = R();
    s.highlight = screen;
    if (!s.focused) ShowRing(screen);
}

Rect FocusRing::shownRect() { return R().shown; }
bool FocusRing::keysInUse() { return R().keysInUse; }
void FocusRing::SetKeysInUse(bool on) { R().keysInUse = on; }
}  // namespace engine

#include "engine/World.h"

#include <algorithm>
#include <limits>

#include "engine/AppLifecycle.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WorldState.h"
#include "engine/ui/Text.h"

namespace engine {
namespace detail {

// A function-local static is built on first use, so static initialisers in other sources can call
// in at any time.
WorldState& W() {
    static WorldState state;
    return state;
}

}  // namespace detail

using detail::W;
using A = detail::Access;

namespace {

constexpr float kFixedStep = 0.02f;
// Caps game time per frame, while unscaled time takes the full delta. A 0.5 s frame at time scale
// 2 adds 0.5 to unscaledTime but about 0.667 (1/3 times 2) to time.
constexpr float kMaxDelta = 1.0f / 3.0f;

void RunHooks(FramePhase phase) {
    // The hooks are kept in the order of their ids. A hook may add or remove hooks: one added
    // now waits for the next run of its phase, one removed before its turn does not run.
    auto& hooks = W().hooks;
    const int last = W().nextHook - 1;
    int after = 0;  // the id of the hook that ran last
    for (size_t i = 0; i < hooks.size() && hooks[i].id <= last;) {
        if (hooks[i].phase != phase) {
            ++i;
            continue;
        }
        after = hooks[i].id;
        auto fn = hooks[i].fn;  // the hook may remove itself
        fn();
        // Where the walk goes on: after the hook that ran, wherever it now is.
        if (i < hooks.size() && hooks[i].id == after)
            ++i;
        else
            i = static_cast<size_t>(
                std::upper_bound(hooks.begin(), hooks.end(), after, [](int id, const detail::Hook& h) { return id < h.id; }) -
                hooks.begin());
    }
}

// The components that have `hook` (one of kHookUpdate, kHookLateUpdate, kHookFixedUpdate), taken
// again from the component list when that changed. The list keeps every entry alive (they are
// only dropped at the end of a frame, which changes the version), so its pointers stay good.
const std::vector<Component*>& HookList(std::uint32_t hook) {
    auto& w = W();
    const int slot = hook == kHookUpdate ? 0 : hook == kHookLateUpdate ? 1 : 2;
    auto& list = w.hookLists[slot];
    if (w.hookListsVersion[slot] != w.componentsVersion) {
        list.clear();
        for (auto& c : w.components)
            if (A::Hooks(c.get()) & hook) list.push_back(c.get());
        w.hookListsVersion[slot] = w.componentsVersion;
    }
    return list;
}

// Components made during the pass wait for the next one (they have not started yet anyway).
template <class F>
void ForEachComponent(std::uint32_t hook, F&& f) {
    const auto& list = HookList(hook);
    // The count is fixed before the loop and entries are read by index, because RegisterComponent
    // may append to this same vector during a callback and reallocate it, which would break
    // iterators.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->IsAlive()) continue;
        if (!A::EnabledState(c) || !A::Started(c)) continue;
        f(c);
    }
}

void RunStarts() {
    // The queue is moved out so that Start can queue further components without disturbing this
    // loop. The shared pointers in it keep each component allocated while its Start runs.
    auto pending = std::move(W().pendingStart);
    W().pendingStart.clear();
    std::vector<std::shared_ptr<Component>> keep;
    for (auto& sp : pending) {
        Component* c = sp.get();
        if (!c->IsAlive() || A::Started(c)) continue;
        if (c->isActiveAndEnabled()) {
            // Set before the call, so a component that is queued twice still starts once.
            A::Started(c) = true;
            c->Start();
        } else {
            // Disabled or hidden components stay queued and are tried again each frame, ahead of
            // those queued during this pass.
            keep.push_back(sp);
        }
    }
    // Components queued while starting others wait for the next frame.
    keep.insert(keep.end(), W().pendingStart.begin(), W().pendingStart.end());
    W().pendingStart = std::move(keep);
}

void ProcessDestroys() {
    auto& w = W();
    for (size_t i = 0; i < w.delayedDestroy.size();) {
        if (w.delayedDestroy[i].at <= w.time) {
            auto obj = w.delayedDestroy[i].obj;
            w.delayedDestroy.erase(w.delayedDestroy.begin() + static_cast<long>(i));
            if (obj) Object::Destroy(obj.get());
        } else {
            ++i;
        }
    }
    while (!w.destroyQueue.empty() || !w.destroyComponentQueue.empty()) {
        auto comps = std::move(w.destroyComponentQueue);
        w.destroyComponentQueue.clear();
        for (auto& c : comps)
            if (c.raw() && c.raw()->IsAlive()) Object::DestroyImmediate(c.raw());
        auto gos = std::move(w.destroyQueue);
        w.destroyQueue.clear();
        for (auto& g : gos)
            if (g.raw() && g.raw()->IsAlive()) Object::DestroyImmediate(g.raw());
    }
    if (w.objectsDirty) {
        // The hook lists and the searches' member lists taken from the current component list
        // lose their dead entries instead of being taken again from every component: a frame
        // that destroys an object changed nothing else. They are pruned first, while every dead
        // entry is still alive: a dead object's transform is owned by the object alone and goes
        // with it in the erase below.
        const auto dead = [](const Component* c) { return !c->IsAlive(); };
        for (int slot = 0; slot < 3; ++slot) {
            if (w.hookListsVersion[slot] != w.componentsVersion) continue;
            std::erase_if(w.hookLists[slot], dead);
            w.hookListsVersion[slot] = w.componentsVersion + 1;
        }
        for (detail::SearchCache* cache : detail::SearchCaches()) cache->Pruned(w.componentsVersion);
        std::erase_if(w.objects, [](const std::shared_ptr<GameObject>& g) { return !g->IsAlive(); });
        detail::ObjectsChanged();
        std::erase_if(w.components, [](const std::shared_ptr<Component>& c) { return !c->IsAlive(); });
        ++w.componentsVersion;
        std::erase_if(w.coroutines, [](const std::unique_ptr<CoState>& s) { return s->finished || s->stopped; });
        w.objectsDirty = false;
    }
}

}  // namespace

std::recursive_mutex& World::FrameMutex() {
    static std::recursive_mutex m;
    return m;
}

void World::Frame(float dt) {
    std::lock_guard lock(FrameMutex());
    auto& w = W();
    // In the background (a minimised or hidden window) the game stands still, as a phone stops an
    // app it sends there: frames still run for the window's events, but no time passes in them
    // (a countdown, a timed wait or an advert's timer goes on where it was once the app is back).
    if (dt < 0 || AppLifecycle::inBackground()) dt = 0;
    w.frameCount++;
    w.unscaledDeltaTime = dt;
    w.unscaledTime += dt;
    w.deltaTime = std::min(dt, kMaxDelta) * w.timeScale;
    w.time += w.deltaTime;

    {
        detail::CallbackScope callbacks;
        RunHooks(FramePhase::BeginFrame);
        detail::BeginInputFrame();
        detail::DispatchPointer();
        RunHooks(FramePhase::AfterInput);

        // Fixed steps follow game time.
        int steps = 0;
        // Runs as many 0.02 s steps as fit into game time, with a tiny tolerance for rounding.
        // From equal clocks, a 0.1 s frame gives five steps.
        while (w.fixedTime + kFixedStep <= w.time + 1e-7 && steps < 16) {
            w.fixedTime += kFixedStep;
            w.fixedCount++;
            ++steps;
            // While this is set, Time::deltaTime reports the fixed step instead of the frame's
            // delta, for FixedUpdate and the coroutines resumed here.
            w.inFixed = true;
            ForEachComponent(kHookFixedUpdate, [](Component* c) { c->FixedUpdate(); });
            detail::UpdateCoroutines(true);
            w.inFixed = false;
        }
        // At the cap of 16 steps (0.32 s) the remaining backlog is dropped. A frame of 0.667 s of
        // game time would need 33 steps; it runs 16 and the clocks are made equal, so slow frames
        // do not pile up more work.
        if (steps == 16) w.fixedTime = w.time;

        // Starts come after the fixed steps and before Update, so a component gets Update in the
        // frame it starts but its first FixedUpdate in a later frame.
        RunStarts();
        ForEachComponent(kHookUpdate, [](Component* c) { c->Update(); });
        detail::UpdateCoroutines(false);
        detail::UpdateTweens();
        RunHooks(FramePhase::AfterUpdate);
        ForEachComponent(kHookLateUpdate, [](Component* c) { c->LateUpdate(); });
    }

    // Scene loads and the frame's destroys run outside the callbacks: they may destroy at once.
    detail::ProcessSceneLoads();
    ProcessDestroys();
    detail::CallbackScope callbacks;
    RunHooks(FramePhase::EndFrame);
    RunHooks(FramePhase::Render);
}

void World::Pause(bool paused) {
    for (auto* go : AllObjects()) {
        for (auto& c : go->components()) {
            // Components that have not yet been awakened are skipped, so none hears of a pause
            // before its Awake.
            if (c->IsAlive() && c->awakened_) c->OnApplicationPause(paused);
        }
    }
}

void World::Quit() {
    for (auto* go : AllObjects()) {
        for (auto& c : go->components()) {
            if (c->IsAlive() && c->awakened_) c->OnApplicationQuit();
        }
    }
}

bool World::quitRequested() { return W().quitRequested; }
void World::RequestQuit() { W().quitRequested = true; }

void World::Reset() {
    auto& w = W();
    // Stop sequences first so none resumes into a destroyed owner.
    for (auto& s : w.coroutines) {
        if (s->root && !s->running) s->root.destroy();
        s->root = {};
        s->stopped = true;
    }
    w.coroutines.clear();
    detail::ResetTweens();
    // Destroy every object, including surviving and asset objects.
    auto objects = w.objects;
    for (auto& g : objects)
        if (g->IsAlive() && !g->transform()->parent()) Object::DestroyImmediate(g.get());
    for (auto& g : objects)
        if (g->IsAlive()) Object::DestroyImmediate(g.get());
    w.objects.clear();
    w.components.clear();
    ++w.componentsVersion;
    detail::ObjectsChanged();
    w.pendingStart.clear();
    w.deferred.clear();
    w.destroyQueue.clear();
    w.destroyComponentQueue.clear();
    w.delayedDestroy.clear();
    w.constructionDepth = 0;
    w.creationSceneOverride = 0;
    w.objectsDirty = false;
    w.time = w.unscaledTime = w.fixedTime = 0;
    w.deltaTime = w.unscaledDeltaTime = 0;
    w.timeScale = 1;
    w.frameCount = 0;
    w.fixedCount = 0;
    w.loads.clear();
    w.finishedLoads.clear();
    w.activeSceneHandle = w.nextSceneHandle++;
    w.activeSceneIndex = -1;
    w.activeSceneName.clear();
    w.sceneLoaded.Clear();
    w.quitRequested = false;
    AppLifecycle::ResetState();
    detail::ResetInput();
    Text::SetTextScale(1);
    auto resets = w.resets;
    for (auto& fn : resets) fn();
}

void World::OnReset(std::function<void()> fn) { W().resets.push_back(std::move(fn)); }

int World::AddHook(FramePhase phase, std::function<void()> fn) {
    int id = W().nextHook++;
    W().hooks.push_back({id, phase, std::move(fn)});
    return id;
}

void World::RemoveHook(int id) {
    std::erase_if(W().hooks, [id](const detail::Hook& h) { return h.id == id; });
}

double World::nextWorkIn() {
    const auto& w = W();
    if (!w.loads.empty()) return 0;
    double due = std::min(detail::CoroutineDueIn(true), detail::TweenDueIn(true));
    if (due <= 0) return 0;
    // Game time runs at the time scale (and not at all at scale 0).
    if (w.timeScale > 0) due = std::min(due, std::min(detail::CoroutineDueIn(false), detail::TweenDueIn(false)) / w.timeScale);
    return due;
}

const std::vector<std::shared_ptr<GameObject>>& detail::ObjectList() { return W().objects; }

namespace {
std::uint64_t g_objectsVersion = 1;  // answers start at 0: none is taken before the first search
}
std::uint64_t detail::ObjectsVersion() { return g_objectsVersion; }
std::uint64_t detail::ComponentsVersion() { return W().componentsVersion; }
std::vector<detail::SearchCache*>& detail::SearchCaches() {
    thread_local std::vector<SearchCache*> caches;
    return caches;
}
void detail::ObjectsChanged() { ++g_objectsVersion; }

// Hidden objects are included, asset objects are not. The result is a snapshot, so callbacks may
// create objects while a caller walks it.
std::vector<GameObject*> World::AllObjects() {
    std::vector<GameObject*> out;
    out.reserve(W().objects.size());
    for (auto& g : W().objects)
        if (g->IsAlive() && g->scene() != kAssetScene) out.push_back(g.get());
    return out;
}

std::vector<GameObject*> World::RootObjects(int scene) {
    std::vector<GameObject*> out;
    for (auto& g : W().objects)
        if (g->IsAlive() && g->scene() == scene && !g->transform()->parent()) out.push_back(g.get());
    return out;
}

int World::activeScene() { return W().activeSceneHandle; }

void World::Register(std::shared_ptr<GameObject> go) {
    auto& w = W();
    // The new object's transform is no entry of the component list (the object owns it), but the
    // searches for transforms count it: it joins their member lists as a new component does. It
    // has no per-frame hooks, so the hook lists stay as they are.
    for (int slot = 0; slot < 3; ++slot)
        if (w.hookListsVersion[slot] == w.componentsVersion) w.hookListsVersion[slot] = w.componentsVersion + 1;
    if (Transform* t = go->transform())
        for (detail::SearchCache* cache : detail::SearchCaches()) cache->Added(t, w.componentsVersion);
    w.objects.push_back(std::move(go));
    ++w.componentsVersion;
    detail::ObjectsChanged();
}
void World::RegisterComponent(std::shared_ptr<Component> c) {
    auto& w = W();
    // A new component comes last in creation order: the hook lists taken from the current list
    // only need it added at their end, the searches' member lists at its object's place.
    for (int slot = 0; slot < 3; ++slot) {
        if (w.hookListsVersion[slot] != w.componentsVersion) continue;
        if (A::Hooks(c.get()) & (slot == 0 ? kHookUpdate : slot == 1 ? kHookLateUpdate : kHookFixedUpdate))
            w.hookLists[slot].push_back(c.get());
        w.hookListsVersion[slot] = w.componentsVersion + 1;
    }
    for (detail::SearchCache* cache : detail::SearchCaches()) cache->Added(c.get(), w.componentsVersion);
    w.components.push_back(std::move(c));
    ++w.componentsVersion;
    detail::ObjectsChanged();
}
void World::QueueStart(Component* c) { W().pendingStart.push_back(std::static_pointer_cast<Component>(c->shared_from_this())); }
void World::QueueDeferred(std::shared_ptr<Component> c) { W().deferred.push_back(std::move(c)); }
void World::QueueDestroy(GameObject* go) { W().destroyQueue.emplace_back(go); }
void World::QueueDestroy(Component* c) { W().destroyComponentQueue.emplace_back(c); }
bool World::constructing() { return W().constructionDepth > 0; }
void World::BeginConstruction() { W().constructionDepth++; }

void World::EndConstruction() {
    auto& w = W();
    // Reset zeroes the depth, so a scope still open at that moment closes here without effect.
    if (w.constructionDepth == 0) return;
    if (--w.constructionDepth > 0) return;
    // Reached when the outermost scope closes. The queue is moved out because Awake and OnEnable
    // may open scopes of their own and defer more components.
    auto queue = std::move(w.deferred);
    w.deferred.clear();
    for (auto& sp : queue) {
        Component* c = sp.get();
        if (!c->IsAlive()) continue;
        c->deferred_ = false;
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy()) continue;  // woken when first shown
        if (!c->awakened_) {
            c->awakened_ = true;
            detail::CallAwake(c);
        }
        // Checked afresh because Awake may have destroyed or disabled the component or hidden its
        // object.
        if (c->IsAlive() && c->enabled() && !c->enabledState_ && go->activeInHierarchy()) {
            c->enabledState_ = true;
            if (!c->started_) QueueStart(c);
            c->OnEnable();
        }
    }
}

void World::SetCreationScene(int scene) { W().creationSceneOverride = scene; }
// 0 means no override, so new objects go to the active scene.
int World::creationScene() { return W().creationSceneOverride != 0 ? W().creationSceneOverride : W().activeSceneHandle; }

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!Exists(obj)) return;
    if (delaySeconds <= 0) return Destroy(obj);
    // The delay counts game time, so it stands still at time scale 0. The entry holds a Ptr, which
    // ProcessDestroys tests in case the object has gone earlier.
    W().delayedDestroy.push_back({W().time + delaySeconds, Ptr<Object>(obj)});
}

// ---- Time ----

float Time::time() { return static_cast<float>(W().time); }
float Time::deltaTime() {
    const auto& w = W();
    return w.inFixed ? kFixedStep * (w.timeScale > 0 ? 1.0f : 0.0f) : w.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(W().unscaledTime); }
float Time::unscaledDeltaTime() { return W().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(W().unscaledTime); }
float Time::timeScale() { return W().timeScale; }
void Time::SetTimeScale(float s) { W().timeScale = std::max(0.0f, s); }
long long Time::frameCount() { return W().frameCount; }
float Time::fixedDeltaTime() { return kFixedStep; }
float Time::fixedTime() { return static_cast<float>(W().fixedTime); }
bool Time::inFixedStep() { return W().inFixed; }
float Time::maximumDeltaTime() { return kMaxDelta; }

// ---- Construction scope ----

ConstructionScope::ConstructionScope() { World::BeginConstruction(); }
ConstructionScope::~ConstructionScope() { World::EndConstruction(); }

// Makes constructing() false inside the scope however deeply construction is nested, then restores
// the outer depth.
ImmediateScope::ImmediateScope() : saved_(W().constructionDepth) { W().constructionDepth = 0; }
ImmediateScope::~ImmediateScope() { W().constructionDepth = saved_; }

}  // namespace engine

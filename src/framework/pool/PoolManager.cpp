/*
 * Hands out copies of named template objects and takes them back for reuse. Copies are filed in
 * _pools under their object name: CreateObject takes an idle one out of its list or instantiates a
 * new one, and Recycle hides it and puts it back. The time stamped on recycling drives both the
 * reuse guard and the periodic sweep, which destroys copies left idle too long.
 */
#include "framework/pool/PoolManager.h"

#include <algorithm>

#include "engine/AppLifecycle.h"
#include "engine/Math.h"
#include "engine/Prefabs.h"
#include "engine/Time.h"
#include "framework/resources/ResManager.h"

namespace VektaFramework {

using engine::GameObject;
using engine::Ptr;
using engine::Transform;

// ---- PoolObject ----

void PoolObject::Recycle() { PoolManager::Instance()->Recycle(this); }
bool PoolObject::IsInPool() const { return PoolManager::Instance()->Contains(this); }

// destroyStartTime is left out because it belongs to the single copy, not to the template's
// settings.
void PoolObject::CopySettingsFrom(const PoolObject& o) {
    poolName = o.poolName;
    autoRecycle = o.autoRecycle;
    unscaleTime = o.unscaleTime;
    duration = o.duration;
    stopAction = o.stopAction;
    autoDestroy = o.autoDestroy;
    destroyInterval = o.destroyInterval;
}

void PoolObject::OnEnable() {
    // Runs again whenever the object is enabled, so a reused copy starts a new countdown.
    if (autoRecycle) StartCoroutine(AutoReturn());
}

engine::Co PoolObject::AutoReturn() {
    if (unscaleTime)
        co_await engine::WaitForSecondsRealtime(duration);
    else
        co_await engine::WaitForSeconds(duration);
    switch (stopAction) {
        case StopAction::Recycle: Recycle(); break;
        case StopAction::Disable: gameObject()->SetActive(false); break;
        case StopAction::Destroy: engine::Object::Destroy(gameObject()); break;
        // Ends the countdown and leaves the object as it is.
        case StopAction::Callback: break;
    }
}

// ---- PoolManager ----

Transform* PoolManager::PoolTemp() {
    if (!_poolTemp) {
        GameObject* found = GameObject::Find("PoolTemp");
        _poolTemp = found ? found : GameObject::Create("PoolTemp");
    }
    return _poolTemp->transform();
}

Transform* PoolManager::GroupUnder(Transform* root, const std::string& group) {
    // An empty group means the root itself; otherwise the first direct child of that name is
    // shared by the whole group.
    if (group.empty()) return root;
    for (Transform* c : root->children())
        if (c->name() == group) return c;
    return GameObject::Create(group, root)->transform();
}

GameObject* PoolManager::CreateObject(const std::string& objName, bool active, Transform* parent, const std::string& poolName) {
    // Looked up once per name; looked up again when the stored template went away with its scene
    // (an empty stand-in template lives in the scene that was current when it was made).
    auto found = _originals.find(objName);
    if (found == _originals.end() || !found->second) {
        PoolObject* tmpl = ResManager::Instance()->Load<PoolObject>(objName);
        if (!tmpl) tmpl = GameObject::Create(objName)->AddComponent<PoolObject>();
        _originals[objName] = tmpl;
    }
    return CreateObject(_originals[objName].get(), active, parent, poolName);
}

GameObject* PoolManager::CreateObject(PoolObject* original, bool active, Transform* parent, const std::string& poolName) {
    if (!engine::Exists(original)) return nullptr;
    GameObject* tmplGo = original->gameObject();
    const std::string name = tmplGo->name();
    // Creates the list even if it stays empty; Recycle relies on this entry to recognise names
    // that were handed out here.
    auto& list = _pools[name];
    const float now = engine::Time::time();
    PoolObject* copy = nullptr;
    for (auto it = list.begin(); it != list.end(); ++it) {
        PoolObject* po = it->get();
        if (!po || po->gameObject()->activeInHierarchy()) continue;
        // A copy recycled no longer than kReuseGuard ago is passed over; if no other one
        // qualifies, a new copy is instantiated.
        if (now - po->destroyStartTime > kReuseGuard) {
            copy = po;
            list.erase(it);
            break;
        }
    }
    if (!copy) {
        GameObject* go = engine::Instantiate(tmplGo, nullptr, false);
        // Recycle finds the list by object name, so the copy must carry exactly the template's
        // name.
        go->SetName(name);
        copy = go->GetComponent<PoolObject>();
        if (!copy) {
            copy = go->AddComponent<PoolObject>();
            copy->CopySettingsFrom(*original);
        }
    }
    // With an empty argument the copy keeps its group, which may have been set by an earlier use.
    if (!poolName.empty()) copy->poolName = poolName;
    GameObject* go = copy->gameObject();
    if (parent) {
        go->transform()->SetParent(parent, true);
    } else {
        go->transform()->SetParent(GroupUnder(PoolTemp(), original->poolName), true);
    }
    go->SetActive(active);
    return go;
}

void PoolManager::Recycle(PoolObject* obj) {
    if (!engine::Exists(obj)) return;
    // Starts both the reuse guard and the idle time that Sweep measures; recycling a pooled copy
    // again restarts them.
    obj->destroyStartTime = engine::Time::time();
    GameObject* go = obj->gameObject();
    go->transform()->SetParent(GroupUnder(transform(), obj->poolName), true);
    go->SetActive(false);
    auto it = _pools.find(go->name());
    if (it == _pools.end()) return;  // never handed out here: parked and hidden only
    auto& list = it->second;
    // A copy recycled twice must not be listed twice, or CreateObject could hand the same object
    // to two callers.
    const bool present = std::any_of(list.begin(), list.end(), [obj](const Ptr<PoolObject>& p) { return p.raw() == obj; });
    if (!present) list.emplace_back(obj);
}

void PoolManager::Clear(const std::string& n) {
    auto it = _pools.find(n);
    if (it == _pools.end()) return;
    for (auto& p : it->second)
        if (p) engine::Object::Destroy(p->gameObject());
    // The emptied list stays in the map, so copies still in use are accepted when they are
    // recycled later.
    it->second.clear();
}

void PoolManager::OnAwake() {
    _lowMemoryHandler = engine::AppLifecycle::AddLowMemoryHandler([this] { ClearIdle(); });
}

// The handler captures this manager, so it must not outlive it.
void PoolManager::OnDestroy() { engine::AppLifecycle::RemoveLowMemoryHandler(_lowMemoryHandler); }

void PoolManager::ClearIdle() {
    for (auto& [name, list] : _pools) {
        for (auto& p : list)
            if (p && !p->gameObject()->activeInHierarchy()) engine::Object::Destroy(p->gameObject());
        // Drops an entry whether its pointer already reads as empty or the object is still there
        // but inactive, so the result doesn't depend on when Destroy takes effect.
        std::erase_if(list, [](const Ptr<PoolObject>& p) { return !p || !p->gameObject()->activeInHierarchy(); });
    }
}

bool PoolManager::Contains(const PoolObject* poolObject) const {
    if (!engine::Exists(poolObject)) return false;
    // Searches only the list for the object's current name, so a renamed copy isn't found under
    // its old one.
    auto it = _pools.find(poolObject->gameObject()->name());
    if (it == _pools.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [poolObject](const Ptr<PoolObject>& p) { return p.get() == poolObject; });
}

int PoolManager::IdleCount(const std::string& name) const {
    auto it = _pools.find(name);
    if (it == _pools.end()) return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Ptr<PoolObject>& p) { return p && !p->gameObject()->activeInHierarchy(); }));
}

void PoolManager::Update() {
    // MoveTowards stops at the limit and the timer then returns to 0, so one very long frame
    // causes one sweep, not several.
    _timer = engine::Mathf::MoveTowards(_timer, kSweepInterval, engine::Time::deltaTime());
    if (_timer < kSweepInterval) return;
    _timer = 0;
    Sweep();
}

void PoolManager::Sweep() {
    const float now = engine::Time::time();
    for (auto& [name, list] : _pools) {
        for (auto it = list.begin(); it != list.end();) {
            PoolObject* po = it->get();
            if (!po) {
                it = list.erase(it);
                continue;
            }
            const float idle = now - po->destroyStartTime;
            // autoDestroy can only shorten a copy's life: with destroyInterval at 5, a copy idle
            // for 6 seconds expires even if kIdleLimit is larger.
            const bool expired = idle > kIdleLimit || (po->autoDestroy && idle > po->destroyInterval);
            if (!po->gameObject()->activeInHierarchy() && expired) {
                engine::Object::Destroy(po->gameObject());
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// ---- PoolMgrExternal ----

void PoolMgrExternal::Recycle(engine::Component* component) {
    if (!engine::Exists(component)) return;
    Recycle(component->gameObject());
}

void PoolMgrExternal::Recycle(GameObject* obj) {
    if (!engine::Exists(obj)) return;
    PoolObject* po = obj->GetComponent<PoolObject>();
    // An object the pool didn't make gets a PoolObject with default settings; it is then hidden
    // and parked, and listed only if its name already has a pool.
    if (!po) po = obj->AddComponent<PoolObject>();
    PoolManager::Instance()->Recycle(po);
}

}  // namespace VektaFramework

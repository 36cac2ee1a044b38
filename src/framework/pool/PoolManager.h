#pragma once
// Hands out copies of catalogue templates by name and takes them back for reuse. A sweep every
// 10 seconds destroys copies that stayed idle too long.
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "framework/core/Singleton.h"
#include "framework/pool/PoolObject.h"

namespace VektaFramework {

class PoolManager : public SceneSingleton<PoolManager> {
public:
    static constexpr float kReuseGuard = 0.1f;
    static constexpr float kSweepInterval = 10.0f;
    static constexpr float kIdleLimit = 120.0f;

    engine::GameObject* CreateObject(const std::string& objName, bool active = true, engine::Transform* parent = nullptr,
                                     const std::string& poolName = "");
    engine::GameObject* CreateObject(PoolObject* original, bool active = true, engine::Transform* parent = nullptr,
                                     const std::string& poolName = "");
    template <class T>
    T* CreateObject(const std::string& objName, bool active = true, engine::Transform* parent = nullptr,
                    const std::string& poolName = "") {
        engine::GameObject* go = CreateObject(objName, active, parent, poolName);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* CreateObject(bool active = true, engine::Transform* parent = nullptr, const std::string& poolName = "") {
        return CreateObject<T>(engine::ShortTypeName<T>(), active, parent, poolName);
    }

    void Recycle(PoolObject* obj);
    void Clear(const std::string& n);
    // Destroys every idle copy of every pool (the system is low on memory); copies in use stay.
    void ClearIdle();
    bool Contains(const PoolObject* poolObject) const;
    // Idle copies of `name` (for tests and diagnostics).
    int IdleCount(const std::string& name) const;

    void Update() override;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    engine::Transform* PoolTemp();
    engine::Transform* GroupUnder(engine::Transform* root, const std::string& group);
    void Sweep();

    std::map<std::string, engine::Ptr<PoolObject>> _originals;
    std::map<std::string, std::vector<engine::Ptr<PoolObject>>> _pools;
    float _timer = 0;
    int _lowMemoryHandler = 0;
    engine::Ptr<engine::GameObject> _poolTemp;
};

// Recycle for any component or object: adds a PoolObject when there is none.
class PoolMgrExternal {
public:
    static void Recycle(engine::Component* component);
    static void Recycle(engine::GameObject* obj);
};

}  // namespace VektaFramework

#pragma once
// The single-instance bases every manager of the game derives from. Each closed type (each T)
// has its own static state, which engine::World::Reset clears so tests start fresh.
//
//   class PopupManager : public SceneSingleton<PopupManager> {
//   protected:
//       void OnAwake() override { ... }   // use the On* hooks, never Awake/Start directly
//   };
//   PopupManager::Instance()->Show<ShopPopup>();
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ScriptableObject.h"
#include "engine/TypeName.h"
#include "engine/World.h"
#include "framework/resources/ResManager.h"

namespace VektaFramework {

namespace detail {
// Registers `fn` with the world's reset once per call site instantiation.
template <class Tag>
void HookReset(void (*fn)()) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::World::OnReset(fn);
    }
}
}  // namespace detail

// A component on a scene object: found in the loaded scenes, else created on first use; survives
// scene loads. Once an instance has woken, Instance never searches or creates again.
template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        detail::HookReset<SceneSingleton<T>>(&ResetStatics);
        if (!inst && !isCreated) {
            if (T* found = engine::World::FindObjectOfType<T>()) inst = found;
        }
        if (!inst && !isCreated) {
            engine::ImmediateScope immediate;  // the awake step runs at once
            engine::GameObject* go = engine::GameObject::Create(engine::ShortTypeName<T>());
            T* created = go->AddComponent<T>();
            inst = created;
            static_cast<SceneSingleton<T>*>(created)->OnCreate();
        }
        return inst.get();
    }
    static bool HasInstance() { return static_cast<bool>(inst); }
    virtual void Init() {}

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnCreate() {}
    void Awake() final {
        detail::HookReset<SceneSingleton<T>>(&ResetStatics);
        inst = static_cast<T*>(this);
        isCreated = true;
        engine::SceneManager::DontDestroyOnLoad(gameObject());
        OnAwake();
    }
    void Start() final { OnStart(); }

    inline static engine::Ptr<T> inst;
    inline static bool isCreated = false;

private:
    static void ResetStatics() {
        inst.reset();
        isCreated = false;
    }
};

// A copy of the catalogue's template named like T, else a bare object; made on the first call
// only (a failed first attempt is not retried).
template <class T>
class EntitySingleton : public engine::Component {
public:
    static T* Instance() {
        detail::HookReset<EntitySingleton<T>>(&ResetStatics);
        if (!isInit) {
            isInit = true;
            if (!inst) {
                engine::ImmediateScope immediate;
                if (T* made = ResManager::Instance()->CreateEntity<T>(engine::ShortTypeName<T>(), nullptr)) inst = made;
            }
            if (!inst) {
                engine::ImmediateScope immediate;
                engine::GameObject* go = engine::GameObject::Create(engine::ShortTypeName<T>());
                inst = go->AddComponent<T>();
            }
        }
        return inst.get();
    }

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    void Awake() final {
        detail::HookReset<EntitySingleton<T>>(&ResetStatics);
        inst = static_cast<T*>(this);
        engine::SceneManager::DontDestroyOnLoad(gameObject());
        OnAwake();
    }
    void Start() final { OnStart(); }

    inline static engine::Ptr<T> inst;
    inline static bool isInit = false;

private:
    static void ResetStatics() {
        inst.reset();
        isInit = false;
    }
};

// Only an instance placed in a scene; never created. Lives with its scene.
template <class T>
class SimpleSingleton : public engine::Component {
public:
    static T* Instance() { return instance.get(); }
    static void SetInstance(T* t) { instance = t; }

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    void Awake() final {
        detail::HookReset<SimpleSingleton<T>>(&ResetStatics);
        instance = static_cast<T*>(this);
        OnAwake();
    }
    void Start() final { OnStart(); }

private:
    inline static engine::Ptr<T> instance;
    static void ResetStatics() { instance.reset(); }
};

// A settings asset: the catalogue's asset named like T, else a fresh default instance (never
// written anywhere).
template <class T>
class ScriptableSingleton : public engine::ScriptableObject {
public:
    static T* Instance() {
        detail::HookReset<ScriptableSingleton<T>>(&ResetStatics);
        if (!inst) {
            inst = ResManager::Instance()->LoadShared<T>(engine::ShortTypeName<T>());
            if (!inst) {
                inst = std::make_shared<T>();
                inst->SetName(engine::ShortTypeName<T>());
            }
        }
        return inst.get();
    }

protected:
    inline static std::shared_ptr<T> inst;

private:
    static void ResetStatics() { inst.reset(); }
};

// A plain object constructed on first use.
template <class T>
class Singleton {
public:
    static T* Instance() {
        detail::HookReset<Singleton<T>>(&ResetStatics);
        if (!inst) inst = std::make_unique<T>();
        return inst.get();
    }

protected:
    inline static std::unique_ptr<T> inst;

private:
    static void ResetStatics() { inst.reset(); }
};

}  // namespace VektaFramework

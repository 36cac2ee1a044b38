#pragma once
// Scene objects: a name, an active flag, a Transform and components.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class GameObject : public Object {
public:
    // Creates an active object at the top level of the active scene (or under `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a transform of a derived kind (the UI's RectTransform).
    template <class TT>
    static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr) {
        return CreateWithTransform(name, parent, std::make_shared<TT>());
    }
    static GameObject* CreateWithTransform(std::string name, Transform* parent, const std::shared_ptr<Transform>& t);
    // Active object by name, searching all loaded scenes (inactive objects are not found).
    static GameObject* Find(const std::string& name);

    GameObject();
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    void SetName(std::string name) override;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    // Scene this object belongs to (a loaded scene's handle, or the survive-loads scene).
    int scene() const { return scene_; }
    // Template this object was made from (empty for objects made in code).
    const std::string& prefabName() const { return prefab_; }
    void SetPrefabName(std::string name) { prefab_ = std::move(name); }  // set by the template registry

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

protected:
    void DestroyNow() override;
    void RequestDestroy() override;

private:
    friend class World;
    friend struct detail::Access;
    friend class Transform;
    friend class Component;
    friend class Prefabs;
    friend class SceneManager;
    void AttachComponent(std::shared_ptr<Component> c, std::uint32_t hooks);
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(int scene);

    std::vector<std::shared_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    int layer_ = 0;
    int scene_ = 0;
    std::string tag_ = "Untagged";
    std::string prefab_;
};

// Which per-frame hooks a component class overrides (so the frame loop skips the others).
enum HookBits : std::uint32_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };
template <class T>
constexpr std::uint32_t HookMask() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= kHookFixedUpdate;
    return m;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), HookMask<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->IsAlive())
            if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->IsAlive())
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (auto* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject*)> walk = [&](const GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy_) return;
        for (auto* t : g->GetComponents<T>()) out.push_back(t);
        for (int i = 0; i < g->transform_->childCount(); ++i) walk(g->transform_->GetChild(i)->gameObject());
    };
    walk(this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject()->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject()->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject()->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject()->GetComponentsInChildren<T>(inc);
}
template <class T>
T* Component::AddComponent() {
    return gameObject()->AddComponent<T>();
}

// While a construction scope is open, new components are not woken at once: their Awake and
// OnEnable run, in creation order, when the outermost scope closes. Builders of scenes and
// templates use it so that every field is set before any Awake runs.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// Inside an ImmediateScope components added wake at once even while a construction scope is
// open (singletons created on first use rely on it).
class ImmediateScope {
public:
    ImmediateScope();
    ~ImmediateScope();
    ImmediateScope(const ImmediateScope&) = delete;
    ImmediateScope& operator=(const ImmediateScope&) = delete;

private:
    int saved_;
};

}  // namespace engine

#pragma once
// Components: the behaviour attached to scene objects. Override the hooks you need.
//
// Life cycle of a component (same order as the game expects of its engine):
//   Awake        once, when the object is (or first becomes) active
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update
//   FixedUpdate  every fixed step (0.02 s of game time)
//   Update       every frame while active and enabled
//   LateUpdate   every frame after Update, tweens and timed sequences
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when destroyed (only if it was awake)
// Hidden objects get no updates. Timed sequences (coroutines) belong to a component and stop when
// its object is hidden or destroyed.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class Co;
namespace detail {
struct Access;
}

using CoroutineHandle = std::uint64_t;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // None once the object itself is gone (a component may outlive it through a Ptr).
    GameObject* gameObject() const { return go_.expired() ? nullptr : goRaw_; }
    Transform* transform() const;
    const std::string& name() const;
    void SetName(std::string name) override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* AddComponent();

    // Timed sequences owned by this component. The sequence runs at once up to its first wait.
    CoroutineHandle StartCoroutine(Co co);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();
    // Number of this component's sequences still running.
    int RunningCoroutines() const;

    // Message from the platform side (plugin reports): return true when `method` is handled.
    virtual bool OnMessage(const std::string& method, const std::string& argument);

    // Hooks. Each line says when the hook runs and what it must not do. In every frame callback
    // (all hooks but Awake, OnDestroy and the application ones) destroy with Object::Destroy, never
    // DestroyImmediate; the debug build warns on that.
    // Once, when the object is first active (or at the end of its construction scope); must not
    // DestroyImmediate itself (use Object::Destroy) nor expect other objects of the scope awake.
    virtual void Awake() {}
    // Each time the component becomes enabled on an active object, right after Awake the first
    // time; must not expect Start to have run (the first time it has not).
    virtual void OnEnable() {}
    // Once, before the first Update of an enabled component; must not assume it runs in the frame
    // the component was made (it runs at the start of the next update pass).
    virtual void Start() {}
    // Every fixed step of game time (0.02 s, none while time is paused); must not read deltaTime
    // as the step's length (use the fixed step).
    virtual void FixedUpdate() {}
    // Every frame while enabled and active, after input; must not block (use a timed sequence).
    virtual void Update() {}
    // Every frame after all updates, sequences and tweens; must not start scene loads it expects
    // to see this frame (loads run after it).
    virtual void LateUpdate() {}
    // When the component is disabled, its object hidden, or before OnDestroy; must not enable it
    // again from here.
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed (end of frame or world reset), after
    // OnDisable and after its sequences were stopped; must not start new sequences on itself.
    virtual void OnDestroy() {}
    // When the application goes to the background (true) or comes back (false); must save what
    // must survive a kill right here and must not wait for a later frame.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Once, when the application quits through the normal path; must not start anything that
    // needs further frames.
    virtual void OnApplicationQuit() {}
    // Pointer on this object's collider: pressed, held (every frame), released, released over the
    // collider it was pressed on. During input dispatch; must not DestroyImmediate the object.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    // The gesture begun on this object was broken off without a release (the app went to the
    // background, the window lost the focus, the system cancelled the touch, or a new press came
    // without the release of the old one): no OnMouseUp follows.
    virtual void OnMouseCancel() {}

protected:
    void DestroyNow() override;
    void RequestDestroy() override;

private:
    friend class GameObject;
    friend class World;
    friend struct detail::Access;
    // Weak: the object owns its components, not the other way round.
    std::weak_ptr<GameObject> go_;
    GameObject* goRaw_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enabledState_ = false;  // OnEnable called and OnDisable not since
    bool started_ = false;
    bool deferred_ = false;  // waiting for the end of a construction scope
    bool pendingDestroy_ = false;
    std::uint32_t hooks_ = 0;  // which per-frame hooks the concrete class overrides
    int coroutineCount_ = 0;
};

// Alias for game scripts, the name the game's developers know.
using MonoBehaviour = Component;

// `c` as a T, or null when it is none: what dynamic_cast<T*> gives, remembered per class of
// component. The frame looks components up by class thousands of times, and a dynamic_cast that
// fails compares class names letter by letter; a scene has only a few dozen classes. `c` must not
// be null.
// The class of the whole object `c` is part of. Not a template: g++ 12 took typeid(*c) cast to
// an integer inside a template for the static type's.
inline const std::type_info* DynamicTypeOf(const Component* c) { return &typeid(*c); }

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);  // an interface beside Component: no shortcut
    } else {
        // A table per T, indexed by the class's type_info: each slot holds a type_info address
        // with the answer in its lowest bit (type_info objects are aligned), written and read
        // whole, so threads may share it. A clash only costs one dynamic_cast more.
        static std::array<std::atomic<std::uintptr_t>, 256> slots{};
        const auto type = reinterpret_cast<std::uintptr_t>(DynamicTypeOf(c));
        auto& slot = slots[((type >> 3) * 0x9E3779B97F4A7C15ull) >> 56];
        std::uintptr_t known = slot.load(std::memory_order_relaxed);
        if ((known & ~std::uintptr_t{1}) != type) {
            known = type | (dynamic_cast<T*>(c) != nullptr ? 1 : 0);
            slot.store(known, std::memory_order_relaxed);
        }
        return (known & 1) ? static_cast<T*>(c) : nullptr;
    }
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

}  // namespace engine

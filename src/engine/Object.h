#pragma once
// Base of everything that lives in the world (scene objects, components, settings assets), and
// the smart pointer that game code holds them by.
//
// Objects are always created through the engine's factories (GameObject::Create, AddComponent,
// asset loaders), which allocate them with make_shared. A Ptr to a scene object or component does
// not own it (the world does): it reads as null from the moment the object is destroyed, and the
// memory goes at the end of that frame, so references between objects can never keep each other
// alive. A Ptr to any other object (a sprite, a material, a settings asset) shares its ownership.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }
    // False once the object has been destroyed.
    bool IsAlive() const { return !destroyed_; }

    // Destroys the object at the end of the current frame (scene objects and components).
    static void Destroy(Object* obj);
    static void Destroy(Object* obj, float delaySeconds);
    // Destroys at once; use only outside frame callbacks or for objects you just made.
    static void DestroyImmediate(Object* obj);

protected:
    friend class World;
    virtual void DestroyNow() { destroyed_ = true; }
    virtual void RequestDestroy() { DestroyNow(); }
    std::string name_;
    bool destroyed_ = false;
    // Scene objects and components belong to the world; Ptrs to them are weak.
    bool worldOwned_ = false;

public:
    bool worldOwned() const { return worldOwned_; }

private:
    int id_;
};

// True when p points at an object that exists and has not been destroyed.
inline bool Exists(const Object* p) { return p != nullptr && p->IsAlive(); }

// A reference that reads as null once its object is destroyed (see above for ownership).
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}  // NOLINT
    Ptr(T* raw) {           // NOLINT: raw pointers of world objects convert freely
        if (raw) Set(std::shared_ptr<T>(raw->shared_from_this(), raw));
    }
    Ptr(std::shared_ptr<T> sp) { Set(std::move(sp)); }  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& o) {  // NOLINT
        if (auto sp = o.shared()) Set(std::shared_ptr<T>(sp, static_cast<T*>(sp.get())));
    }

    explicit operator bool() const { return get() != nullptr; }
    // Null once the object's memory is gone; a destroyed object can still be reached during the
    // frame of its destruction.
    T* operator->() const { return raw(); }
    T& operator*() const { return *raw(); }
    // The pointer, or nullptr when the object is destroyed.
    T* get() const {
        T* p = raw();
        return (p && p->IsAlive()) ? p : nullptr;
    }
    // The pointer while the object is in memory, destroyed or not.
    T* raw() const { return (raw_ && !weak_.expired()) ? raw_ : nullptr; }
    // Whether this Ptr was ever set to an object (it may be gone since).
    bool wasSet() const { return raw_ != nullptr; }
    std::shared_ptr<T> shared() const { return strong_ ? strong_ : weak_.lock(); }
    void reset() {
        strong_.reset();
        weak_.reset();
        raw_ = nullptr;
    }

    template <class U>
    Ptr<U> As() const {
        return Ptr<U>(std::dynamic_pointer_cast<U>(shared()));
    }

    bool operator==(const Ptr& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Set(std::shared_ptr<T> sp) {
        raw_ = sp.get();
        weak_ = sp;
        if (raw_ && !static_cast<const Object*>(raw_)->worldOwned()) strong_ = std::move(sp);
    }
    std::shared_ptr<T> strong_;  // only for objects the world does not own
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

}  // namespace engine

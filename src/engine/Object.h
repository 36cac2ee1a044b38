#pragma once
// Base of everything that lives in the world (scene objects, components, settings assets), and
// the smart pointer that game code holds them by.
//
// Objects are always created through the engine's factories (GameObject::Create, AddComponent,
// asset loaders), which allocate them with make_shared. A destroyed object stays in memory while
// someone still points at it, but reads as absent: a Ptr to it converts to false. This is how the
// game tests "is my reference still there" after an object was destroyed.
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

private:
    int id_;
};

// True when p points at an object that exists and has not been destroyed.
inline bool Exists(const Object* p) { return p != nullptr && p->IsAlive(); }

// A shared reference that reads as null once its object is destroyed.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}  // NOLINT
    Ptr(T* raw) {           // NOLINT: raw pointers of world objects convert freely
        if (raw) p_ = std::shared_ptr<T>(raw->shared_from_this(), raw);
    }
    Ptr(std::shared_ptr<T> sp) : p_(std::move(sp)) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& o) : p_(o.shared()) {}  // NOLINT

    explicit operator bool() const { return p_ && p_->IsAlive(); }
    T* operator->() const { return p_.get(); }
    T& operator*() const { return *p_; }
    // The pointer, or nullptr when the object is gone.
    T* get() const { return (p_ && p_->IsAlive()) ? p_.get() : nullptr; }
    // The pointer even when the object is destroyed (memory stays valid while this Ptr lives).
    T* raw() const { return p_.get(); }
    const std::shared_ptr<T>& shared() const { return p_; }
    void reset() { p_.reset(); }

    template <class U>
    Ptr<U> As() const { return Ptr<U>(std::dynamic_pointer_cast<U>(p_)); }

    bool operator==(const Ptr& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    std::shared_ptr<T> p_;
};

}  // namespace engine

#pragma once
// Multicast callbacks. Handlers are compared by a key (target object and method), so a handler
// added as Bind(obj, &C::M) can later be removed by the same expression. Raising an event calls a
// snapshot of the handler list in the order they were added, so handlers may add or remove others.
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct DelegateKey {
    const void* target = nullptr;
    std::uintptr_t method[2] = {0, 0};
    bool operator==(const DelegateKey& o) const {
        return target == o.target && method[0] == o.method[0] && method[1] == o.method[1];
    }
};

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    // A free function or a capture-less lambda converted to a function pointer.
    Delegate(R (*fn)(Args...)) : fn_(fn) {  // NOLINT: implicit on purpose
        key_.target = nullptr;
        key_.method[0] = reinterpret_cast<std::uintptr_t>(fn);
    }
    // Any callable with an explicit key object (use the owner's address, or a static tag).
    template <class F>
    Delegate(const void* keyTarget, std::uintptr_t keyTag, F&& f) : fn_(std::forward<F>(f)) {
        key_.target = keyTarget;
        key_.method[0] = keyTag;
    }
    // A callable that is never compared equal to another (cannot be removed by value).
    template <class F>
    static Delegate Lambda(F&& f) {
        Delegate d;
        d.fn_ = std::forward<F>(f);
        d.key_.target = &d;  // unique; never matches a later lookup
        d.key_.method[0] = ++Counter();
        return d;
    }
    template <class C, class M>
    static Delegate Bind(C* obj, M method) {
        Delegate d;
        d.fn_ = [obj, method](Args... args) -> R { return (obj->*method)(std::forward<Args>(args)...); };
        d.key_.target = obj;
        static_assert(sizeof(M) <= sizeof(d.key_.method));
        std::memcpy(d.key_.method, &method, sizeof(M));
        return d;
    }
    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const DelegateKey& Key() const { return key_; }
    bool operator==(const Delegate& o) const { return key_ == o.key_; }

private:
    static std::uintptr_t& Counter() {
        static std::uintptr_t c = 0x10000;
        return c;
    }
    std::function<R(Args...)> fn_;
    DelegateKey key_;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;
    // Events start holding one handler that does nothing, so raising never needs a test.
    Event() { handlers_.push_back(Handler(&Nothing)); }
    void Add(Handler h) { handlers_.push_back(std::move(h)); }
    // Removes the last added handler equal to h; nothing if none is equal.
    void Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }
    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    size_t Count() const { return handlers_.size(); }
    void Clear() {
        handlers_.clear();
        handlers_.push_back(Handler(&Nothing));
    }
    const std::vector<Handler>& Handlers() const { return handlers_; }

private:
    static void Nothing(Args...) {}
    std::vector<Handler> handlers_;
};

}  // namespace engine

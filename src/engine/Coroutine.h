#pragma once
// Timed sequences as C++20 coroutines. A sequence is a member function returning Co, started with
// Component::StartCoroutine; it runs at once up to its first wait and is resumed by the frame loop:
//
//   engine::Co Spawner::Run(int n) {
//       for (int i = 0; i < n; ++i) {
//           Spawn();
//           co_await engine::WaitForSeconds(0.5f);   // game time
//       }
//       co_await engine::NextFrame();
//       co_await Other();                             // a nested sequence runs to its end
//   }
//
// Waits: WaitForSeconds (game time; paused by time scale 0), WaitForSecondsRealtime, NextFrame,
// WaitForFixedUpdate, WaitUntil(predicate), WaitWhile(predicate). A wait always lasts at least
// until the next frame. A sequence stops when its owner's object is hidden or destroyed, or by
// StopCoroutine / StopAllCoroutines.
//
// Do not write a coroutine as a lambda with captures (the lambda dies before the sequence ends);
// use member functions or free functions whose parameters are copied into the sequence.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, GameTime, RealTime, FixedStep, Until, While };

struct CoState;

class Co {
public:
    struct promise_type {
        std::coroutine_handle<> parent;
        CoState* state = nullptr;
        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : h_(h) {}
    Co(Co&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Co& operator=(Co&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Co(const Co&) = delete;
    Co& operator=(const Co&) = delete;
    ~Co() { Reset(); }

    // Awaiting a Co runs it as a nested sequence.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// The running state of one started sequence (its outermost coroutine and what it waits for).
struct CoState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Co::Handle root{};
    std::coroutine_handle<> leaf{};  // innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double until = 0;          // target time of a timed wait
    long long frame = 0;       // frame in which the wait began
    long long fixedCount = 0;  // fixed-step count at which the wait began
    std::function<bool()> predicate;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

// Awaitable base: records the wait into the sequence's state.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}

protected:
    static CoState* StateOf(Co::Handle h) { return h.promise().state; }
    static void Begin(CoState* s, std::coroutine_handle<> leaf, WaitKind kind);
};

struct NextFrame : WaitBase {
    void await_suspend(Co::Handle h) const;
};

struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Co::Handle h) const;
};

struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Co::Handle h) const;
};

struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Co::Handle h) const;
};

// g++ 12 destroys a closure that is a temporary of a co_await operand twice, so a condition
// that owns what it captures (a shared_ptr, a string) must be a named variable:
//     auto loaded = [op] { return op->isDone(); };
//     co_await engine::WaitUntil(loaded);
// Conditions capturing only pointers, references or numbers may be written in place.
template <class F>
constexpr bool kSafeCondition = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil : WaitBase {
    template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, WaitUntil>>>
    explicit WaitUntil(F&& p) : pred(std::forward<F>(p)) {
        static_assert(kSafeCondition<F>, "name this condition before awaiting it (see kSafeCondition)");
    }
    std::function<bool()> pred;
    bool await_ready() const { return false; }
    void await_suspend(Co::Handle h) const;
};

struct WaitWhile : WaitBase {
    template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, WaitWhile>>>
    explicit WaitWhile(F&& p) : pred(std::forward<F>(p)) {
        static_assert(kSafeCondition<F>, "name this condition before awaiting it (see kSafeCondition)");
    }
    std::function<bool()> pred;
    void await_suspend(Co::Handle h) const;
};

}  // namespace engine

/*
 * Runs timed sequences on the frame loop. World::StartCoroutine adds a CoState to W().coroutines
 * and resumes it at once; each wait then stores its kind, target and innermost handle in that
 * state, and UpdateCoroutines resumes the handle once Ready agrees. A nested Co shares the CoState
 * of the sequence awaiting it and hands control back through its parent handle. Finish frees the
 * frames, but the entry stays in the list, so the loops here skip entries by their finished and
 * stopped flags.
 */
#include "engine/Coroutine.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/WorldState.h"

namespace engine {

using detail::W;
using A = detail::Access;

// The returned handle runs next. The stopped test comes first so that a failed or stopped nested
// sequence doesn't resume its parent; only a coroutine without a parent marks the whole sequence
// finished.
std::coroutine_handle<> Co::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.state && p.state->stopped) return std::noop_coroutine();
    if (p.parent) return p.parent;
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

// Swallows the exception, so a parent can't catch what a nested sequence throws: the whole
// sequence stops.
void Co::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        Log::Error("timed sequence failed");
    }
    if (state) state->stopped = true;
}

std::coroutine_handle<> Co::await_suspend(Handle parent) noexcept {
    h_.promise().parent = parent;
    // Sharing the state lets waits inside the nested sequence record themselves where
    // UpdateCoroutines looks.
    h_.promise().state = parent.promise().state;
    return h_;
}

void WaitBase::Begin(CoState* s, std::coroutine_handle<> leaf, WaitKind kind) {
    s->leaf = leaf;
    s->wait = kind;
    s->frame = W().frameCount;
    s->fixedCount = W().fixedCount;
}

void NextFrame::await_suspend(Co::Handle h) const { Begin(StateOf(h), h, WaitKind::NextFrame); }

void WaitForSeconds::await_suspend(Co::Handle h) const {
    CoState* s = StateOf(h);
    Begin(s, h, WaitKind::GameTime);
    s->until = W().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Co::Handle h) const {
    CoState* s = StateOf(h);
    Begin(s, h, WaitKind::RealTime);
    s->until = W().unscaledTime + seconds;
}

void WaitForFixedUpdate::await_suspend(Co::Handle h) const { Begin(StateOf(h), h, WaitKind::FixedStep); }

void WaitUntil::await_suspend(Co::Handle h) const {
    CoState* s = StateOf(h);
    Begin(s, h, WaitKind::Until);
    s->predicate = pred;
}

void WaitWhile::await_suspend(Co::Handle h) const {
    CoState* s = StateOf(h);
    Begin(s, h, WaitKind::While);
    s->predicate = pred;
}

namespace detail {

namespace {

// Must not run while the sequence is executing, since only a suspended coroutine may be destroyed.
// Clearing root and owner makes a second call harmless to the frame and the owner's count.
void Finish(CoState& s) {
    if (s.root) {
        s.root.destroy();
        s.root = {};
    }
    if (s.owner) {
        A::CoroutineCount(s.owner)--;
        s.owner = nullptr;
    }
    W().objectsDirty = true;
}

bool Ready(const CoState& s, bool fixedPass) {
    const auto& w = W();
    if (fixedPass) return s.wait == WaitKind::FixedStep && w.fixedCount > s.fixedCount;
    // Even WaitForSeconds(0) therefore lasts until a later frame.
    if (w.frameCount <= s.frame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::GameTime: return w.time + 1e-5 >= s.until;
        case WaitKind::RealTime: return w.unscaledTime + 1e-5 >= s.until;
        case WaitKind::FixedStep: return false;
        // An empty predicate never ends an Until wait but ends a While wait at the first check.
        case WaitKind::Until: return s.predicate && s.predicate();
        case WaitKind::While: return !s.predicate || !s.predicate();
    }
    return false;
}

}  // namespace

void ResumeCoroutine(CoState& s) {
    if (s.finished || s.stopped || !s.leaf) return;
    s.running = true;
    // Cleared before resuming, because the coroutine may record its next wait during resume().
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    auto leaf = s.leaf;
    leaf.resume();
    s.running = false;
    if (s.finished || s.stopped) Finish(s);
}

void UpdateCoroutines(bool fixedPass) {
    auto& list = W().coroutines;
    // The size is fixed up front: sequences started during this pass are appended, have already
    // run to their first wait, and are left for a later pass.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        CoState* s = list[i].get();
        if (s->finished || s->stopped) continue;
        if (!s->owner || !s->owner->IsAlive() || !s->owner->gameObject()->activeInHierarchy()) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        if (Ready(*s, fixedPass)) ResumeCoroutine(*s);
    }
}

// Seconds until the earliest timed wait on the chosen clock, 0 if a sequence waits for a frame or
// step, infinity if nothing is timed. Predicate waits don't count.
double CoroutineDueIn(bool unscaled) {
    const auto& w = W();
    double due = std::numeric_limits<double>::infinity();
    for (const auto& p : w.coroutines) {
        const CoState& s = *p;
        if (s.finished || s.stopped || !s.owner) continue;
        switch (s.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::FixedStep: return 0;
            case WaitKind::GameTime:
                if (!unscaled) due = std::min(due, std::max(0.0, s.until - w.time));
                break;
            case WaitKind::RealTime:
                if (unscaled) due = std::min(due, std::max(0.0, s.until - w.unscaledTime));
                break;
            case WaitKind::Until:
            case WaitKind::While: break;
        }
    }
    return due;
}

}  // namespace detail

std::uint64_t World::StartCoroutine(Component* owner, Co::Handle root) {
    auto st = std::make_unique<CoState>();
    CoState* s = st.get();
    s->id = W().nextCoroutine++;
    s->owner = owner;
    s->root = root;
    s->leaf = root;
    root.promise().state = s;
    A::CoroutineCount(owner)++;
    W().coroutines.push_back(std::move(st));
    const auto id = s->id;
    detail::ResumeCoroutine(*s);
    return id;
}

void World::StopCoroutine(Component* owner, std::uint64_t id) {
    for (auto& s : W().coroutines) {
        if (s->id != id || s->owner != owner || s->finished || s->stopped) continue;
        s->stopped = true;
        // A sequence stopping itself is only flagged here; ResumeCoroutine calls Finish once it
        // has suspended.
        if (!s->running) detail::Finish(*s);
        return;
    }
}

void World::StopAllCoroutines(Component* owner) {
    if (!owner || A::CoroutineCount(owner) <= 0) return;
    for (auto& s : W().coroutines) {
        if (s->owner != owner || s->finished || s->stopped) continue;
        s->stopped = true;
        if (!s->running) detail::Finish(*s);
    }
}

int World::CountCoroutines(const Component* owner) {
    int n = 0;
    for (auto& s : W().coroutines)
        if (s->owner == owner && !s->finished && !s->stopped) ++n;
    return n;
}

}  // namespace engine

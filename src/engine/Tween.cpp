/*
 * Animates values over time, either singly or grouped on a sequence's timeline. The factories
 * build a tween and put it in one shared registry; UpdateTweens walks that registry and hands the
 * frame's delta to Advance, which calls Seek. Seek turns an absolute time into a loop number and a
 * position inside that loop, and ApplyLoop writes the result; a sequence's ApplyLoop in turn seeks
 * its children. Kill and Adopt only mark the registry as dirty, and UpdateTweens drops the killed
 * and adopted tweens after its walk. A tween must be owned by a shared_ptr, because the setters
 * return shared_from_this().
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WorldState.h"

namespace engine {

namespace {

struct TweenRegistry {
    // Kept in registration order, which is also the order of advancing. Killed and adopted tweens
    // stay here until the next sweep, so code that reads the list has to skip them.
    std::vector<TweenPtr> active;
    // Set when a tween is killed or adopted, so that UpdateTweens sweeps the list only when there
    // is something to remove.
    bool dirty = false;
};

TweenRegistry& Reg() {
    static TweenRegistry r;
    return r;
}

// Passing a target ties the tween to that object: the calls that take a target can then find it,
// and UpdateTweens kills it once the object is gone.
template <class V>
TweenPtr MakeValue(std::function<V()> get, std::function<void(const V&)> set, V end, float duration, Object* target) {
    auto t = std::make_shared<ValueTween<V>>(std::move(get), std::move(set), end, duration);
    if (target) t->SetTarget(target);
    Tweens::Register(t);
    return t;
}

}  // namespace

// ---- Tween ----

Tween::Tween() : createdFrame_(Time::frameCount()) {}

TweenPtr Tween::SetDelay(float s) {
    delay_ = std::max(0.0f, s);
    return shared_from_this();
}
TweenPtr Tween::SetEase(Ease e) {
    ease_ = e;
    // Eased() prefers a curve whenever one is set, so the curve must go or the new ease would have
    // no effect.
    curve_.reset();
    return shared_from_this();
}
TweenPtr Tween::SetEase(const AnimationCurve& c) {
    curve_ = c;
    return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // A negative count means endless. Zero becomes 1, so a finite tween plays at least once and
    // loops_ - 1 in Seek is a valid loop number.
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return shared_from_this();
}
TweenPtr Tween::SetAutoKill(bool k) {
    autoKill_ = k;
    return shared_from_this();
}
TweenPtr Tween::SetTarget(Object* target) {
    target_ = target;
    targetRef_ = Ptr<Object>(target);
    return shared_from_this();
}
TweenPtr Tween::SetId(int id) {
    id_ = id;
    return shared_from_this();
}
TweenPtr Tween::SetRelative(bool r) {
    relative_ = r;
    return shared_from_this();
}
TweenPtr Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnStepComplete(std::function<void()> fn) {
    onStepComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return shared_from_this();
}

// Excludes the delay. With loops, 0.5 s played 3 times gives 1.5, and an endless tween gives
// infinity.
float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

float Tween::Eased(float p) const {
    if (curve_) return curve_->Evaluate(p);
    return EvaluateEase(ease_, p);
}

// Moves to the absolute time t, which includes the delay. For delay 0.25, duration 0.5 and 3
// loops, t = 1.375 gives td = 1.125, so loop 2 at 0.125; loops 0 and 1 are first applied at their
// ends if they were not yet completed. completedLoops_ never goes down here, so going back to
// replay step callbacks needs a Rewind first.
void Tween::Seek(double t) {
    if (killed_) return;
    // A callback may release the last outside reference; this one keeps the object alive until the
    // function returns.
    auto keep = shared_from_this();
    elapsed_ = t;
    if (t < delay_) return;
    const double td = t - delay_;
    if (!started_) {
        started_ = true;
        // Runs once the delay is over, not when the tween is built, and again after a Rewind has
        // cleared started_.
        Capture();
        if (onStart_) onStart_();
        if (killed_) return;
    }
    const bool endless = loops_ < 0;
    const double total = endless ? 0 : static_cast<double>(duration_) * loops_;
    // The tolerance lets a sum of frame deltas that lands just short still finish: with a total of
    // 0.5, td = 0.499995 counts as done. The position is then set to exactly duration_, so the end
    // value is not missed.
    const bool done = !endless && td + 1e-5 >= total;
    int loop;
    double within;
    // Handled apart because the general case divides by duration_.
    if (duration_ <= 0) {
        loop = endless ? 0 : loops_ - 1;
        within = 0;
    } else if (done) {
        loop = loops_ - 1;
        within = duration_;
    } else {
        loop = static_cast<int>(std::floor(td / duration_));
        within = td - loop * static_cast<double>(duration_);
    }
    const int loopsDone = done ? loops_ : loop;
    // Finish the loops passed over in this step before entering the current one.
    while (completedLoops_ < loopsDone) {
        // When the tween is done, its last loop is counted here but applied only by the ApplyLoop
        // call below, so it is not written twice.
        if (completedLoops_ < loop) ApplyLoop(completedLoops_, duration_);
        completedLoops_++;
        if (onStepComplete_) onStepComplete_();
        if (killed_) return;
    }
    ApplyLoop(loop, duration_ <= 0 ? duration_ : within);
    if (onUpdate_) onUpdate_();
    if (done && !completeFired_) {
        completeFired_ = true;
        if (onComplete_) onComplete_();
        // A nested tween stays alive after finishing, because its sequence may need to rewind or
        // replay it.
        if (autoKill_ && !nested_) Kill();
    }
}

void Tween::Advance(float dt) {
    // A finished tween that is not auto-killed stays registered; completeFired_ stops it from
    // being applied again on later frames.
    if (killed_ || !playing_ || completeFired_) return;
    Seek(elapsed_ + dt);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    auto keep = shared_from_this();
    if (complete) Complete();
    // Complete() may already have killed the tween through auto-kill or a callback; without this
    // second check onKill_ would run twice.
    if (killed_) return;
    // Set before onKill_ runs, so a Kill made from inside that callback returns at once.
    killed_ = true;
    Reg().dirty = true;
    if (onKill_) onKill_();
}

// Seeks to the delay plus all loops, so the remaining step callbacks and onComplete_ still fire.
// An endless tween has no end to go to and is left as it is.
void Tween::Complete() {
    if (killed_ || loops_ < 0 || completeFired_) return;
    Seek(delay_ + static_cast<double>(Duration(true)));
}

// Leaves the tween paused at time zero with its delay still to run; Restart is the same but sets
// it playing.
void Tween::Rewind() {
    if (killed_) return;
    RewindValues();
    elapsed_ = 0;
    completedLoops_ = 0;
    completeFired_ = false;
    started_ = false;
    playing_ = false;
}

void Tween::Restart() {
    if (killed_) return;
    Rewind();
    playing_ = true;
}

void Tween::Goto(float time, bool andPlay) {
    if (killed_) return;
    // Going back needs a clean state, so that the loop count restarts and completion can fire
    // again.
    if (time < elapsed_) Rewind();
    Seek(time);
    // Comes last because Rewind clears playing_.
    playing_ = andPlay;
}

// ---- Sequence ----

void SequenceTween::Adopt(const TweenPtr& t) {
    // From here on the sequence drives the tween: UpdateTweens and the calls by target skip nested
    // ones.
    t->nested_ = true;
    t->playing_ = true;
    Reg().dirty = true;
}

// The child's length is read once, here, so its delay, duration and loops must be set before it is
// inserted. A child at 1 with delay 0.5 and two loops of 1 s stretches the sequence to at least
// 3.5.
SequencePtr SequenceTween::Insert(float at, TweenPtr t) {
    if (!t) return std::static_pointer_cast<SequenceTween>(shared_from_this());
    Adopt(t);
    duration_ = std::max(duration_, at + t->Delay() + t->Duration(true));
    entries_.push_back({at, std::move(t), nullptr});
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

SequencePtr SequenceTween::Append(TweenPtr t) {
    // Remembered for Join, which starts its tween together with the last appended one. After
    // appending 1 s and then 0.5 s, Join places its tween at 1.
    lastAppendAt_ = duration_;
    return Insert(duration_, std::move(t));
}

SequencePtr SequenceTween::Join(TweenPtr t) { return Insert(lastAppendAt_, std::move(t)); }

// Shifts the existing entries later by the new tween's full length, delay included, to free the
// start of the timeline.
SequencePtr SequenceTween::Prepend(TweenPtr t) {
    if (!t) return std::static_pointer_cast<SequenceTween>(shared_from_this());
    const float len = t->Delay() + t->Duration(true);
    for (auto& e : entries_) e.at += len;
    duration_ += len;
    Adopt(t);
    entries_.insert(entries_.begin(), {0, std::move(t), nullptr});
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

// Adds empty time at the end and leaves lastAppendAt_ alone, so a later Join still lines up with
// the last appended tween, not with the gap.
SequencePtr SequenceTween::AppendInterval(float s) {
    duration_ += std::max(0.0f, s);
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

SequencePtr SequenceTween::PrependInterval(float s) {
    s = std::max(0.0f, s);
    for (auto& e : entries_) e.at += s;
    duration_ += s;
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

SequencePtr SequenceTween::AppendCallback(std::function<void()> fn) { return InsertCallback(duration_, std::move(fn)); }

SequencePtr SequenceTween::InsertCallback(float at, std::function<void()> fn) {
    entries_.push_back({at, nullptr, std::move(fn)});
    duration_ = std::max(duration_, at);
    return std::static_pointer_cast<SequenceTween>(shared_from_this());
}

// Entries are visited in list order, not by time: if one step passes two callbacks, the one
// inserted first runs first, even when its time is later.
void SequenceTween::ApplyLoop(int loop, double within) {
    double local = ReversedLoop(loop) ? duration_ - within : within;
    if (loop != lastLoop_) {
        if (lastLoop_ >= 0 && loopType_ == LoopType::Restart) {
            // Goes backwards so that, where several children drive the same value, the earliest
            // one is undone last and its start value remains.
            for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
                if (it->tween) it->tween->Rewind();
        }
        lastLoop_ = loop;
        // Below any time from zero up, so a callback at 0 passes the lastLocal_ < e.at test and
        // fires in the new loop.
        lastLocal_ = -1;
    }
    // Sequences ease their whole timeline only when an ease was asked for explicitly.
    for (auto& e : entries_) {
        if (killed_) return;
        if (e.tween) {
            if (local >= e.at) {
                e.tween->playing_ = true;
                e.tween->Seek(local - e.at);
            } else if (e.tween->started_) {
                // The timeline has moved back before this child's start, as in a reversed loop.
                // Its values are undone and its progress cleared, so it starts afresh when its
                // time comes again.
                e.tween->RewindValues();
                e.tween->started_ = false;
                e.tween->completeFired_ = false;
                e.tween->completedLoops_ = 0;
            }
        } else if (e.callback && lastLocal_ < e.at && e.at <= local) {
            e.callback();
        }
    }
    lastLocal_ = local;
}

void SequenceTween::RewindValues() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->tween) it->tween->Rewind();
    lastLoop_ = -1;
    lastLocal_ = -1;
}

// ---- Factories ----

void Tweens::Register(const TweenPtr& t) { Reg().active.push_back(t); }

TweenPtr Tweens::Move(Transform* t, Vector3 to, float d) {
    return MakeValue<Vector3>([t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, to, d, t);
}
TweenPtr Tweens::MoveX(Transform* t, float to, float d) {
    // The other axes are read again at each write, so MoveX and MoveY can run together on one
    // transform without overwriting each other.
    return MakeValue<float>([t] { return t->position().x; },
                            [t](const float& v) {
                                auto p = t->position();
                                p.x = v;
                                t->SetPosition(p);
                            },
                            to, d, t);
}
TweenPtr Tweens::MoveY(Transform* t, float to, float d) {
    return MakeValue<float>([t] { return t->position().y; },
                            [t](const float& v) {
                                auto p = t->position();
                                p.y = v;
                                t->SetPosition(p);
                            },
                            to, d, t);
}
TweenPtr Tweens::MoveLocal(Transform* t, Vector3 to, float d) {
    return MakeValue<Vector3>([t] { return t->localPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, to, d, t);
}
TweenPtr Tweens::MoveLocalX(Transform* t, float to, float d) {
    return MakeValue<float>([t] { return t->localPosition().x; },
                            [t](const float& v) {
                                auto p = t->localPosition();
                                p.x = v;
                                t->SetLocalPosition(p);
                            },
                            to, d, t);
}
TweenPtr Tweens::MoveLocalY(Transform* t, float to, float d) {
    return MakeValue<float>([t] { return t->localPosition().y; },
                            [t](const float& v) {
                                auto p = t->localPosition();
                                p.y = v;
                                t->SetLocalPosition(p);
                            },
                            to, d, t);
}
TweenPtr Tweens::Scale(Transform* t, Vector3 to, float d) {
    return MakeValue<Vector3>([t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, to, d, t);
}
TweenPtr Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vector3{to, to, to}, d); }
TweenPtr Tweens::RotateZ(Transform* t, float to, float d) {
    return MakeValue<float>([t] { return t->localRotationZ(); }, [t](const float& v) { t->SetLocalRotationZ(v); }, to, d, t);
}

TweenPtr Tweens::To(std::function<float()> g, std::function<void(const float&)> s, float e, float d, Object* target) {
    return MakeValue<float>(std::move(g), std::move(s), e, d, target);
}
TweenPtr Tweens::To(std::function<Vector2()> g, std::function<void(const Vector2&)> s, Vector2 e, float d, Object* target) {
    return MakeValue<Vector2>(std::move(g), std::move(s), e, d, target);
}
TweenPtr Tweens::To(std::function<Vector3()> g, std::function<void(const Vector3&)> s, Vector3 e, float d, Object* target) {
    return MakeValue<Vector3>(std::move(g), std::move(s), e, d, target);
}
TweenPtr Tweens::To(std::function<Color()> g, std::function<void(const Color&)> s, Color e, float d, Object* target) {
    return MakeValue<Color>(std::move(g), std::move(s), e, d, target);
}

// A tween of zero length whose delay does the waiting; fn is its completion callback. Even with
// delay 0, fn waits for an update in a later frame. No target is set, but KillAll reaches it, and
// KillAll(true) runs fn at once.
TweenPtr Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    auto t = std::make_shared<ValueTween<float>>([] { return 0.0f; }, [](const float&) {}, 0.0f, 0.0f);
    t->SetDelay(delay);
    t->SetUpdate(unscaled);
    t->OnComplete(std::move(fn));
    Register(t);
    return t;
}

SequencePtr Tweens::Sequence() {
    auto s = std::make_shared<SequenceTween>();
    s->SetEase(Ease::Linear);
    Register(s);
    return s;
}

namespace {
template <class F>
int ForTarget(const Object* target, F&& f) {
    if (!target) return 0;
    // Works on a copy because f can run callbacks that register new tweens, which could reallocate
    // the live list during the walk.
    auto snapshot = Reg().active;
    int n = 0;
    for (auto& t : snapshot) {
        if (t->IsActive() && !t->nested() && t->target() == target) {
            // Counts tweens visited, not changed: an endless tween adds to the count of Complete
            // although it is left as it was.
            f(*t);
            ++n;
        }
    }
    return n;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    return ForTarget(target, [complete](Tween& t) { t.Kill(complete); });
}
int Tweens::Complete(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Complete(); });
}
int Tweens::Rewind(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Rewind(); });
}
int Tweens::Restart(const Object* target) {
    return ForTarget(target, [](Tween& t) { t.Restart(); });
}
bool Tweens::IsTweening(const Object* target) {
    for (auto& t : Reg().active)
        if (t->IsActive() && !t->nested() && t->target() == target && t->IsPlaying()) return true;
    return false;
}

int Tweens::KillAll(bool complete) {
    auto snapshot = Reg().active;
    int n = 0;
    for (auto& t : snapshot)
        if (t->IsActive() && !t->nested()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : Reg().active)
        if (t->IsActive() && !t->nested()) ++n;
    return n;
}

namespace detail {

void UpdateTweens() {
    auto& reg = Reg();
    const long long frame = Time::frameCount();
    // Fixed before the walk, so tweens registered by callbacks wait for the next update.
    const size_t n = reg.active.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, not a reference, since a callback that registers a tween may
        // reallocate the vector.
        TweenPtr t = reg.active[i];
        if (!t->IsActive() || t->nested()) continue;
        // Must come before Advance: the getters and setters made by the factories hold bare
        // Transform pointers.
        if (t->TargetGone()) {
            t->Kill();
            continue;
        }
        // A tween made during this frame starts with the next one, so it is not charged for time
        // that passed before it existed.
        if (t->createdFrame() >= frame) continue;
        t->Advance(t->unscaled() ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    if (reg.dirty) {
        // Done after the walk, so that indices stay valid during it. An adopted tween lives on
        // through its sequence's entries.
        std::erase_if(reg.active, [](const TweenPtr& t) { return !t->IsActive() || t->nested(); });
        reg.dirty = false;
    }
}

// Seconds until the first playing tween on the chosen clock gets through its delay: delay 2 with
// 0.5 elapsed gives 1.5. The result is 0 when one is already past its delay, and infinity when
// none is waiting or running.
double TweenDueIn(bool unscaled) {
    double due = std::numeric_limits<double>::infinity();
    for (auto& t : Reg().active) {
        if (!t->IsPlaying() || t->IsComplete() || t->nested() || t->unscaled() != unscaled) continue;
        due = std::min(due, std::max(0.0, static_cast<double>(t->Delay()) - t->Elapsed()));
        if (due <= 0) break;
    }
    return due;
}

// Drops the registry's references without killing, so no onKill_ or onComplete_ callback runs.
void ResetTweens() {
    Reg().active.clear();
    Reg().dirty = false;
}

}  // namespace detail

}  // namespace engine

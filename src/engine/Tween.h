#pragma once
// Tweens: values animated over time (positions, scales, colours, any float), with delays, ease
// functions or curves, loops, callbacks and sequences. Updated once per frame after Update; a
// tween created in a frame starts moving in the next one. A tween whose target object has been
// destroyed is killed silently.
//
//   Tweens::MoveLocal(t, {0, 0, 0}, 0.3f)->SetEase(Ease::OutQuad)->OnComplete([this] { Done(); });
//   auto s = Tweens::Sequence();
//   s->Append(Tweens::Fade(...))->AppendInterval(1)->AppendCallback([] { ... });
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Transform;
class Tween;
class SequenceTween;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<SequenceTween>;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    TweenPtr SetDelay(float seconds);
    TweenPtr SetEase(Ease ease);
    TweenPtr SetEase(const AnimationCurve& curve);
    // loops = -1 repeats forever.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: counts real time (runs while game time is paused).
    TweenPtr SetUpdate(bool unscaled);
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr SetTarget(Object* target);
    TweenPtr SetId(int id);
    // The end value is an offset from the start value.
    TweenPtr SetRelative(bool relative = true);
    TweenPtr OnStart(std::function<void()> fn);
    TweenPtr OnUpdate(std::function<void()> fn);
    TweenPtr OnStepComplete(std::function<void()> fn);
    TweenPtr OnComplete(std::function<void()> fn);
    TweenPtr OnKill(std::function<void()> fn);

    void Kill(bool complete = false);
    // Jumps to the end (runs the completion callbacks); nothing for endless loops.
    void Complete();
    // Back to the start values, paused.
    void Rewind();
    void Restart();
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    void Goto(float time, bool andPlay = false);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return playing_ && !killed_; }
    bool IsComplete() const { return completeFired_; }
    float Duration(bool includeLoops = true) const;
    float Elapsed() const { return static_cast<float>(elapsed_); }
    float Delay() const { return delay_; }
    Object* target() const { return target_; }
    int id() const { return id_; }
    bool unscaled() const { return unscaled_; }

    // Engine use: advance by one frame's delta.
    void Advance(float dt);
    bool nested() const { return nested_; }
    bool autoKill() const { return autoKill_; }
    long long createdFrame() const { return createdFrame_; }
    bool TargetGone() const { return targetRef_.wasSet() && !targetRef_; }

protected:
    Tween();
    friend class SequenceTween;
    // Position the tween at `t` seconds after its own start (delay included).
    void Seek(double t);
    virtual void Capture() {}
    // Apply the state within loop `loop` at `within` seconds into that loop.
    virtual void ApplyLoop(int loop, double within) = 0;
    virtual void RewindValues() = 0;
    float Eased(float p) const;
    bool ReversedLoop(int loop) const { return loopType_ == LoopType::Yoyo && (loop % 2) == 1; }

    float duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    std::optional<AnimationCurve> curve_;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool relative_ = false;
    bool playing_ = true;
    bool killed_ = false;
    bool started_ = false;
    bool completeFired_ = false;
    bool nested_ = false;
    int completedLoops_ = 0;
    int id_ = 0;
    double elapsed_ = 0;
    long long createdFrame_ = 0;
    Object* target_ = nullptr;
    Ptr<Object> targetRef_;
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

// A value tween of type V (float, Vector2, Vector3, Color).
template <class V>
class ValueTween : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;
    ValueTween(Getter g, Setter s, V end, float duration) : get_(std::move(g)), set_(std::move(s)), end_(end) {
        duration_ = duration;
    }
    // Start from this value instead of the current one.
    TweenPtr From(V start) {
        fromValue_ = start;
        return shared_from_this();
    }
    V startValue() const { return start_; }
    V endValue() const { return relative_ ? start_ + end_ : end_; }

protected:
    void Capture() override { start_ = fromValue_ ? *fromValue_ : get_(); }
    void ApplyLoop(int loop, double within) override {
        float p = duration_ > 0 ? static_cast<float>(within / duration_) : 1.0f;
        if (ReversedLoop(loop)) p = 1 - p;
        const V target = relative_ ? start_ + end_ : end_;
        const V delta = target - start_;
        V value = start_ + delta * Eased(p);
        if (loopType_ == LoopType::Incremental) value = value + delta * static_cast<float>(loop);
        set_(value);
    }
    void RewindValues() override {
        if (started_) set_(start_);
    }

private:
    Getter get_;
    Setter set_;
    V end_;
    V start_{};
    std::optional<V> fromValue_;
};

class SequenceTween : public Tween {
public:
    SequencePtr Append(TweenPtr t);
    SequencePtr Join(TweenPtr t);
    SequencePtr Insert(float at, TweenPtr t);
    SequencePtr Prepend(TweenPtr t);
    SequencePtr AppendInterval(float seconds);
    SequencePtr PrependInterval(float seconds);
    SequencePtr AppendCallback(std::function<void()> fn);
    SequencePtr InsertCallback(float at, std::function<void()> fn);

protected:
    void Capture() override {}
    void ApplyLoop(int loop, double within) override;
    void RewindValues() override;

private:
    struct Entry {
        float at;
        TweenPtr tween;  // null for a callback
        std::function<void()> callback;
    };
    void Adopt(const TweenPtr& t);
    std::vector<Entry> entries_;
    float lastAppendAt_ = 0;
    int lastLoop_ = -1;
    double lastLocal_ = -1;
};

// Factories and target-wide operations.
class Tweens {
public:
    static TweenPtr Move(Transform* t, Vector3 to, float duration);
    static TweenPtr MoveX(Transform* t, float to, float duration);
    static TweenPtr MoveY(Transform* t, float to, float duration);
    static TweenPtr MoveLocal(Transform* t, Vector3 to, float duration);
    static TweenPtr MoveLocalX(Transform* t, float to, float duration);
    static TweenPtr MoveLocalY(Transform* t, float to, float duration);
    static TweenPtr Scale(Transform* t, Vector3 to, float duration);
    static TweenPtr Scale(Transform* t, float to, float duration);
    static TweenPtr RotateZ(Transform* t, float toDegrees, float duration);

    static TweenPtr To(std::function<float()> get, std::function<void(const float&)> set, float end, float duration,
                       Object* target = nullptr);
    static TweenPtr To(std::function<Vector2()> get, std::function<void(const Vector2&)> set, Vector2 end, float duration,
                       Object* target = nullptr);
    static TweenPtr To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end, float duration,
                       Object* target = nullptr);
    static TweenPtr To(std::function<Color()> get, std::function<void(const Color&)> set, Color end, float duration,
                       Object* target = nullptr);
    // Runs fn after `delay` seconds.
    static TweenPtr DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
    static SequencePtr Sequence();

    // Operations on every top-level tween whose target is `target`; they return how many.
    static int Kill(const Object* target, bool complete = false);
    static int Complete(const Object* target);
    static int Rewind(const Object* target);
    static int Restart(const Object* target);
    static bool IsTweening(const Object* target);
    static int KillAll(bool complete = false);
    static int ActiveCount();

    // Registers a new tween with the frame loop (factories do it; custom tweens may too).
    static void Register(const TweenPtr& t);
};

}  // namespace engine

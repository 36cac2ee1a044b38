/*
 * Replays a skeleton's configured animation after its object is enabled and passes its completions
 * on. Awake gets the animation name and loop flag through the subclass's FindSkeleton and
 * subscribes to the animation state; OnEnable starts a coroutine that plays the remembered name
 * one frame later. The two subclasses differ in the component they look up and the fields they
 * read from it.
 */
#include "services/ui/SkeletonAutoPlay.h"

#include "engine/GameObject.h"

namespace VektaFramework {

void SkeletonAutoPlay::Awake() {
    if (!FindSkeleton(_animationName, _loop)) return;
    // Remembered so that OnDestroy can tell whether the state it subscribed to is still the
    // current one.
    subscribed_ = State();
    subscribed_->Complete.Add(engine::Event<engine::TrackEntry*>::Handler::Bind(this, &SkeletonAutoPlay::OnComplete));
}

void SkeletonAutoPlay::OnEnable() { StartCoroutine(PlayNextFrame()); }

void SkeletonAutoPlay::OnDestroy() {
    // The skeleton may be gone first (its state with it).
    if (subscribed_ && State() == subscribed_)
        subscribed_->Complete.Remove(engine::Event<engine::TrackEntry*>::Handler::Bind(this, &SkeletonAutoPlay::OnComplete));
    subscribed_ = nullptr;
}

engine::Co SkeletonAutoPlay::PlayNextFrame() {
    co_await engine::NextFrame{};
    // The flag is read after the wait, so it can still be cleared in the frame that enables the
    // object.
    if (playStart && State()) Play(_animationName);
}

void SkeletonAutoPlay::Play(const std::string& name) {
    engine::AnimationState* s = State();
    s->ClearTrack(0);
    s->SetAnimation(0, name, _loop);
}

void SkeletonAutoPlay::SetAnimation(const std::string& animName) {
    if (!State() || animName == _animationName) return;
    _animationName = animName;
    Play(animName);
}

void SkeletonAutoPlay::OnComplete(engine::TrackEntry*) { onCompleteEvent.Invoke(); }

bool SkeletonAnimationAutoPlay::FindSkeleton(std::string& name, bool& loop) {
    _animation = GetComponent<engine::SkeletonAnimation>();
    if (!_animation) return false;
    name = _animation->AnimationName;
    loop = _animation->loop;
    return true;
}

bool SkeletonGraphicAutoPlay::FindSkeleton(std::string& name, bool& loop) {
    _animation = GetComponent<engine::SkeletonGraphic>();
    if (!_animation) return false;
    name = _animation->startingAnimation;
    loop = _animation->startingLoop;
    return true;
}

}  // namespace VektaFramework

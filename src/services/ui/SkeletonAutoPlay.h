#pragma once
// Auto-play helpers for skeletal animations: a skeleton set up with an animation plays it again
// from its beginning one frame after each showing of its object (when `playStart`), and
// `onCompleteEvent` is raised at every completion (every loop of a looping animation).
// SkeletonAnimationAutoPlay serves world skeletons, SkeletonGraphicAutoPlay UI skeletons; add
// either to the object that holds the skeleton.
//
//   auto* play = go->AddComponent<SkeletonGraphicAutoPlay>();
//   play->onCompleteEvent.Add(engine::Event<>::Handler::Lambda([] { ... }));
//   play->SetAnimation("looping");
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"

namespace VektaFramework {

class SkeletonAutoPlay : public engine::Component {
public:
    bool playStart = true;
    engine::Event<> onCompleteEvent;

    // Plays `animName` from its beginning with the remembered loop flag; nothing when there is no
    // skeleton or the name is the one remembered already.
    void SetAnimation(const std::string& animName);
    const std::string& animationName() const { return _animationName; }
    bool loop() const { return _loop; }
    bool hasAnimation() const { return State() != nullptr; }

    void Awake() final;
    void OnEnable() final;
    void OnDestroy() final;

protected:
    // Looks for the skeleton on the same object; false when there is none. Otherwise fills in its
    // configured animation and loop flag.
    virtual bool FindSkeleton(std::string& name, bool& loop) = 0;
    virtual engine::AnimationState* State() const = 0;

    std::string _animationName;
    bool _loop = false;

private:
    void OnComplete(engine::TrackEntry* entry);
    void Play(const std::string& name);
    engine::Co PlayNextFrame();
    engine::AnimationState* subscribed_ = nullptr;
};

class SkeletonAnimationAutoPlay : public SkeletonAutoPlay {
public:
    engine::Ptr<engine::SkeletonAnimation> _animation;

protected:
    bool FindSkeleton(std::string& name, bool& loop) override;
    engine::AnimationState* State() const override { return _animation ? &_animation->state() : nullptr; }
};

class SkeletonGraphicAutoPlay : public SkeletonAutoPlay {
public:
    engine::Ptr<engine::SkeletonGraphic> _animation;

protected:
    bool FindSkeleton(std::string& name, bool& loop) override;
    engine::AnimationState* State() const override { return _animation ? &_animation->state() : nullptr; }
};

}  // namespace VektaFramework

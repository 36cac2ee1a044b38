#pragma once
// A stand-in for skeletal animation: named animations on tracks, with durations, looping and
// completion notifications, drawn as a simple animated picture (a banner that pops in and fades,
// a scale pulse, a ripple) chosen by the animation's name:
//   "good", "great", "perfect", "amazing"  banner pop, hold, fade out
//   "animation_e", "animation"             the new-record banner, English and Chinese (pop
//                                          with a shine pulse)
//   "click"                                a ripple that grows and fades
//   "looping"                              a gentle scale pulse
//   grade names "d1" ... "s1"              the grade letter drops in; "d2" ... "s2" pulse a few
//                                          times (kGradeBreaths), then rest
// Without a picture of its own, a skeleton draws the project's art for the animation
// (word_great, grade_s, click_ripple, ...).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    // How the stand-in draws it: the name of one of the looks above (the animation's own name
    // unless the skeleton maps it to another look).
    std::string look;
    bool loop = false;
    float trackTime = 0;     // seconds since it started
    float animationEnd = 1;  // duration in seconds
    float delay = 0;         // queued entries: seconds before they start
    int completions = 0;
    Event<TrackEntry*> Complete;
    // The animation's progress 0..1 within the current loop.
    float Progress() const;
};

// Animation durations by name (seconds); unknown names last one second.
float DefaultAnimationDuration(const std::string& name);
// The art shown for an animation name when the skeleton has no picture ("" if none).
std::string DefaultArtForAnimation(const std::string& name);

class AnimationState {
public:
    // Replaces the track's animation; returns the new entry (none for an empty name).
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the current one of the track (delay counted from its end).
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    void Update(float dt);
    // Raised for every completion (each loop of a looping animation).
    Event<TrackEntry*> Complete;
    // Durations of this skeleton's animations; missing names use DefaultAnimationDuration.
    std::map<std::string, float> durations;
    // Looks of this skeleton's animations for the stand-in (for example a ripple's "animation"
    // drawn as "click"); missing names are drawn by their own name.
    std::map<std::string, std::string> looks;

private:
    std::map<int, std::shared_ptr<TrackEntry>> tracks_;
    std::map<int, std::vector<std::shared_ptr<TrackEntry>>> queued_;
    std::shared_ptr<TrackEntry> Make(int track, const std::string& name, bool loop) const;
};

// The pose the stand-in draws at a moment of an animation.
// How many times a grade's idle loop pulses before it rests.
inline constexpr float kGradeBreaths = 3;

struct SkeletonPose {
    float scale = 1;
    float alpha = 1;
    float offsetY = 0;  // in the picture's heights
};
SkeletonPose EvaluatePose(const TrackEntry* entry);

// A world skeleton (drawn with the sprites).
class SkeletonAnimation : public Renderer {
public:
    std::string AnimationName;  // played when shown
    bool loop = false;
    float timeScale = 1;
    bool unscaledTime = false;
    Ptr<Sprite> sprite;  // picture; none: the art of the animation
    Color color = Color::White();
    AnimationState& state() { return state_; }
    // Applies the current animation to the pose at once (the stand-in has nothing to do).
    void UpdateSkeleton() {}
    void Awake() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;

private:
    AnimationState state_;
};

// A UI skeleton (drawn in its rectangle on a canvas).
class SkeletonGraphic : public Graphic {
public:
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;
    bool unscaledTime = false;
    Ptr<Sprite> sprite;
    AnimationState& state() { return state_; }
    void UpdateSkeleton() {}
    void Awake() override;
    void Update() override;
    void PopulateMesh(UIMesh& mesh) const override;

private:
    AnimationState state_;
};

}  // namespace engine

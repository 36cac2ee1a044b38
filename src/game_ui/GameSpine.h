#pragma once
// Named animations on the game's animated objects (grade banner, new-record effect, board
// background, tutorial hand, grade letter, tap ripple): play a named animation on track 0, looping
// or not, and learn when it completes. The visuals are simple: an entrance pop for one-shot
// animations, a gentle pulse for looping ones.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/Math.h"

class GameSpine : public engine::Component {
public:
    // Length in seconds of a one-shot animation of this name.
    static float DurationOf(const std::string& animation);

    std::string current;
    bool loop = false;
    // Raised when a one-shot animation reaches its end (with its name).
    engine::Event<std::string> complete;
    // Called when an animation starts, with its name (the object shows the matching picture).
    std::function<void(const std::string&)> onStart;

    void SetAnimation(const std::string& animation, bool looping);
    void ClearTrack();
    // Brings the visual to the animation's first pose at once.
    void UpdateSkeleton() {}
    bool IsPlaying() const { return !current.empty(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Co Run(std::string animation, bool looping, int serial);
    engine::Vector3 baseScale_{1, 1, 1};
    bool baseKnown_ = false;
    int serial_ = 0;
};

#pragma once
// A stand-in for an animation controller, made for popups: bool parameters (with defaults) and
// layer-0 states played with a normalised time. The popup controller has the parameter "IsOpen"
// (default true) and the states "Open" (played when shown) and "Close" (entered when "IsOpen"
// turns false). While a state plays, the object is scaled and faded (through a CanvasGroup):
// "Open" grows from 85 % with a small overshoot and fades in; "Close" shrinks and fades out.
// Time is real time, so popups animate while the game is paused. Hiding the object returns the
// controller to its defaults.
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;          // empty: no state
    float normalizedTime = 0;  // 0 at the start, 1 at the end (stays >= 1 once played)
    float length = 0;          // seconds
    bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
public:
    // False: a controller-less animator (no parameters, no states).
    bool hasController = true;
    // States of layer 0 and their lengths in seconds.
    std::map<std::string, float> states{{"Open", 0.3f}, {"Close", 0.2f}};
    // Bool parameters and their default values.
    std::map<std::string, bool> boolDefaults{{"IsOpen", true}};
    // Scale and fade the object while "Open" and "Close" play.
    bool animateVisuals = true;
    // Speed factor of the states (tests may set it; 0 freezes).
    float speed = 1;

    bool GetBool(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool HasState(int layer, const std::string& name) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Starts `state` from its beginning.
    void Play(const std::string& state);
    // Advances the current state (the frame loop calls it through Update).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyVisuals();
    void ResetToDefaults();
    std::map<std::string, bool> bools_;
    std::string state_;
    float time_ = 0;
    Vector3 baseScale_ = Vector3::One();
    bool haveBase_ = false;
};

}  // namespace engine

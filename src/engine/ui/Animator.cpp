/*
 * Plays named popup states on a clock and turns elapsed time into scale and opacity. Setting
 * "IsOpen", enabling the object and the per-frame step lead to Play or Advance, which redraw from
 * state_ and time_. OnEnable must record the resting scale before it starts a state, since
 * ApplyVisuals does nothing until that scale is known.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Animator::GetBool(const std::string& name) const {
    if (!hasController) return false;
    if (auto it = bools_.find(name); it != bools_.end()) return it->second;
    if (auto it = boolDefaults.find(name); it != boolDefaults.end()) return it->second;
    return false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!hasController) return;
    // Read before the write so that the default counts: the first SetBool("IsOpen", false) after
    // enabling sees true and starts "Close", while repeating it sees false and does not restart
    // the state.
    const bool was = GetBool(name);
    bools_[name] = value;
    // The popup controller's transition: "IsOpen" false leaves "Open" for "Close".
    if (name == "IsOpen" && was && !value && HasState(0, "Close") && state_ != "Close") Play("Close");
}

bool Animator::HasState(int layer, const std::string& name) const {
    return hasController && layer == 0 && states.count(name) > 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!hasController || layer != 0 || state_.empty()) return info;
    info.name = state_;
    auto it = states.find(state_);
    info.length = it == states.end() ? 0 : it->second;
    info.normalizedTime = info.length > 0 ? time_ / info.length : 1.0f;
    return info;
}

void Animator::Play(const std::string& state) {
    if (!HasState(0, state)) return;
    state_ = state;
    time_ = 0;
    ApplyVisuals();
}

void Animator::Advance(float seconds) {
    if (!hasController || state_.empty()) return;
    const float len = states.count(state_) ? states[state_] : 0;
    // Reopening needs "Close" to be over both before and after the step, so its last frame is
    // applied first: with length 0.2, a step from 0.19 to 0.21 draws the end and the next one
    // reopens.
    const bool wasDone = len <= 0 || time_ >= len;
    time_ += std::max(0.0f, seconds) * speed;
    const bool done = len <= 0 || time_ >= len;
    // A close that ended while "IsOpen" was set back opens again.
    if (state_ == "Close" && wasDone && done && GetBool("IsOpen") && HasState(0, "Open")) {
        Play("Open");
        return;
    }
    ApplyVisuals();
}

void Animator::Update() { Advance(Time::unscaledDeltaTime()); }

void Animator::OnEnable() {
    ResetToDefaults();
    if (!haveBase_) {
        baseScale_ = transform()->localScale();
        haveBase_ = true;
    }
    if (HasState(0, "Open")) Play("Open");
}

void Animator::OnDisable() {
    ResetToDefaults();
    state_.clear();
    time_ = 0;
    if (animateVisuals && haveBase_) {
        transform()->SetLocalScale(baseScale_);
        if (auto* g = GetComponent<CanvasGroup>()) g->alpha = 1;
    }
    // Cleared so that the next OnEnable records the scale anew, including changes made while the
    // object was hidden.
    haveBase_ = false;
}

void Animator::ResetToDefaults() { bools_.clear(); }

namespace {
float PopOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
}  // namespace

void Animator::ApplyVisuals() {
    if (!animateVisuals || state_.empty() || !haveBase_) return;
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
    const float t = std::clamp(info.normalizedTime, 0.0f, 1.0f);
    float s = 1, a = 1;
    if (state_ == "Open") {
        // PopOutBack runs from 0 to 1 and peaks near 1.1 at t = 0.58, so the scale climbs from
        // 0.85 to about 1.015, then settles at 1.
        s = 0.85f + 0.15f * PopOutBack(t);
        a = std::min(1.0f, t * 2.5f);
    } else if (state_ == "Close") {
        s = 1 - 0.15f * t;
        a = 1 - t;
    }
    // Computed from the recorded scale, not the current one, so that repeated frames do not
    // compound.
    transform()->SetLocalScale({baseScale_.x * s, baseScale_.y * s, baseScale_.z});
    auto* g = GetComponent<CanvasGroup>();
    if (!g) g = gameObject()->AddComponent<CanvasGroup>();
    g->alpha = a;
}

}  // namespace engine

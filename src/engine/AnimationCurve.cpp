/*
 * Evaluates curves of time-sorted keys, joining neighbours with cubic Hermite segments. The
 * constructor sorts and AddKey inserts in order, because Evaluate finds its segment by binary
 * search. JSON reading goes through the same constructor, so stored keys may come in any order.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0.
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::EaseOut(float t0, float v0, float t1, float v1) {
    // Twice the average slope, ending flat, makes the segment a parabola: from 0 to 1 it is 2s -
    // s*s, so 0.75 midway.
    const float slope = (t1 != t0) ? 2.0f * (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
    // upper_bound puts a key after those with the same time, as the stable sort does for keys
    // given in that order.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& kf) { return t < kf.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are in value per unit of time, so dt scales them to the segment's 0 to 1 parameter.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

namespace {
template <class J>
void ToJson(J& j, const AnimationCurve& c) {
    j = J::array();
    for (auto& k : c.keys())
        j.push_back(J{{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
}
template <class J>
void FromJson(const J& j, AnimationCurve& c) {
    std::vector<Keyframe> keys;
    // Accepts a bare list or an object that holds it under "keys".
    const J& arr = (j.is_object() && j.contains("keys")) ? j.at("keys") : j;
    if (!arr.is_array()) throw nlohmann::json::type_error::create(302, "a curve must be a list of keys", &j);
    for (auto& e : arr) {
        Keyframe k;
        k.time = e.value("time", 0.0f);
        k.value = e.value("value", 0.0f);
        k.inTangent = e.value("inTangent", 0.0f);
        k.outTangent = e.value("outTangent", 0.0f);
        keys.push_back(k);
    }
    // Assigned only after every key is read, so an exception leaves c as it was.
    c = AnimationCurve(std::move(keys));
}
}  // namespace

void to_json(nlohmann::json& j, const AnimationCurve& c) { ToJson(j, c); }
void from_json(const nlohmann::json& j, AnimationCurve& c) { FromJson(j, c); }
void to_json(nlohmann::ordered_json& j, const AnimationCurve& c) { ToJson(j, c); }
void from_json(const nlohmann::ordered_json& j, AnimationCurve& c) { FromJson(j, c); }

}  // namespace engine

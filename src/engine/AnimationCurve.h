#pragma once
// Key-framed curves (Hermite segments between keys), used as ease curves and tuning values.
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Starts fast and slows into the end (tangent 2 at the start, 0 at the end).
    static AnimationCurve EaseOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

    // Value at `t`; before the first key the first value, after the last key the last value.
    // An empty curve evaluates to 0.
    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    void AddKey(Keyframe k);
    int length() const { return static_cast<int>(keys_.size()); }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

// JSON form: [{"time":0,"value":0,"inTangent":0,"outTangent":2}, ...] (missing members are 0).
void to_json(nlohmann::json& j, const AnimationCurve& c);
void from_json(const nlohmann::json& j, AnimationCurve& c);
void to_json(nlohmann::ordered_json& j, const AnimationCurve& c);
void from_json(const nlohmann::ordered_json& j, AnimationCurve& c);

}  // namespace engine

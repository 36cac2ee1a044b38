/*
 * Callers choose a curve by enum value and pass it with the progress to one function; apart from
 * Linear, each family comes as an In, Out and InOut triple.
 */
#pragma once
// The usual easing functions, mapping progress 0..1 to eased progress.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

float EvaluateEase(Ease ease, float t);

}  // namespace engine

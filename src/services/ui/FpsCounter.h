#pragma once
// The arithmetic of the frame-rate display: the mean of the instantaneous frame rates over an
// interval and the colour of its label.
#include <string>

#include "engine/Math.h"

namespace VektaFramework {

class FpsCounter {
public:
    float timerInterval = 0.5f;

    explicit FpsCounter(float interval = 0.5f) : timerInterval(interval), leftTimer(interval) {}

    // One frame of `dt` real seconds; true when the interval ended and a new value is ready.
    bool Frame(float dt);
    float value() const { return value_; }
    // "FPS:22.00".
    std::string Text() const;
    // Red below 20, yellow below 25, green otherwise.
    static engine::Color ColorFor(float fps);

    float leftTimer;
    int frames = 0;
    double accum = 0;

private:
    float value_ = 0;
};

}  // namespace VektaFramework

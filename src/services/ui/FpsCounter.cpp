#include "services/ui/FpsCounter.h"

#include <cstdio>

namespace VektaFramework {

bool FpsCounter::Frame(float dt) {
    ++frames;
    leftTimer -= dt;
    // A frame of no measurable length adds no rate (it would be infinite).
    if (dt > 0) accum += 1.0 / dt;
    if (leftTimer > 0) return false;
    value_ = frames > 0 ? static_cast<float>(accum / frames) : 0;
    frames = 0;
    accum = 0;
    leftTimer = timerInterval;
    return true;
}

std::string FpsCounter::Text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS:%.2f", static_cast<double>(value_));
    return buf;
}

engine::Color FpsCounter::ColorFor(float fps) {
    if (fps < 20) return {1, 0, 0, 1};
    if (fps < 25) return {1, 0.92f, 0.016f, 1};
    return {0, 1, 0, 1};
}

}  // namespace VektaFramework

#pragma once
// The count-up of a number label: from startValue towards targetValue in steps, one step per
// `interval` seconds, each step the share of the range that the elapsed time is of maxDuration
// (at least one). Ends showing targetValue once maxDuration has passed or the target is reached.
#include <functional>
#include <string>

#include "engine/Coroutine.h"

namespace CountUp {
using Show = std::function<void(const std::string& text)>;
engine::Co NumAdd(Show show, float startValue, float targetValue, float maxDuration, float interval);
}  // namespace CountUp

/*
 * Runs a number label's count-up as a coroutine that passes each text to a callback. The
 * parameters are taken by value, so they live in the coroutine across its waits.
 */
#include "game_ui/CountUp.h"

#include <cmath>

#include "engine/Time.h"

namespace CountUp {

engine::Co NumAdd(Show show, float startValue, float targetValue, float maxDuration, float interval) {
    double cur = startValue;
    const double start = engine::Time::time();
    double previous = start;
    for (;;) {
        const double now = engine::Time::time();
        // A start at or above the target, or a duration of zero, shows the target at once without
        // counting.
        if (now - start >= maxDuration || cur >= targetValue) {
            show(std::to_string(static_cast<long long>(targetValue)));
            co_return;
        }
        double step = maxDuration > 0 ? (now - previous) / maxDuration * (targetValue - startValue) : 1.0;
        // No time has passed on the first round, so its step is 0 and becomes 1. Counting 0 to 100
        // over 1 s with a 0.1 s interval shows about 1, 11, 21 and so on.
        if (std::abs(step) <= 1) step = step >= 0 ? 1 : -1;
        previous = now;
        cur += step;
        show(std::to_string(static_cast<long long>(std::trunc(cur))));
        co_await engine::WaitForSeconds(interval);
    }
}

}  // namespace CountUp

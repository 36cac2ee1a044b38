/*
 * Stateless paging arithmetic; the guards keep page counts of one or less and zero widths out of
 * the divisions.
 */
#include "services/ui/PageSnap.h"

#include <algorithm>
#include <cmath>

namespace VektaFramework {

int PageSnap::TargetPage(float contentX, float contentWidth, float velocity, int pageCount) {
    if (pageCount <= 1) return 0;
    if (!(contentWidth > 0)) return 0;
    // With contentX -400, width 1000, velocity -1000 and 4 pages, t is 0.6, and 0.6 * 3 rounds to
    // page 2.
    float t = (-contentX - velocity * 0.2f) / contentWidth;
    if (!std::isfinite(t)) t = 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return static_cast<int>(std::lround(t * static_cast<float>(pageCount - 1)));
}

float PageSnap::TargetHorizontal(int index, int pageCount) {
    if (pageCount <= 1) return 0;
    return std::clamp(static_cast<float>(index) / static_cast<float>(pageCount - 1), 0.0f, 1.0f);
}

float PageSnap::Velocity(float dx, float seconds) { return seconds > 0 ? dx / seconds : 0; }

float PageSnap::Step(float dt) { return std::clamp(dt * 10, 0.0f, 1.0f); }

}  // namespace VektaFramework

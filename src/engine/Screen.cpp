/*
 * Stores the screen facts in one static state that the setters write and the getters read back.
 * The safe area is derived from the current size until one is set.
 */
#include "engine/Screen.h"

#include <optional>

namespace engine {
namespace {
struct ScreenState {
    int width = 720, height = 1280;
    float dpi = 160;
    // Empty means the whole screen. A rectangle that was set stays as it is when the size changes,
    // until replaced or cleared.
    std::optional<Rect> safe;
    int sleepTimeout = -2;
};
ScreenState& TheScreenState() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return TheScreenState().width; }
int Screen::height() { return TheScreenState().height; }
float Screen::dpi() { return TheScreenState().dpi; }
Rect Screen::safeArea() {
    if (TheScreenState().safe) return *TheScreenState().safe;
    return Rect(0, 0, static_cast<float>(TheScreenState().width), static_cast<float>(TheScreenState().height));
}
// Sizes below 1 become 1, so SetSize(0, -5) gives 1 by 1 and width or height can be used as a
// divisor.
void Screen::SetSize(int w, int h) {
    TheScreenState().width = w > 0 ? w : 1;
    TheScreenState().height = h > 0 ? h : 1;
}
void Screen::SetDpi(float dpi) { TheScreenState().dpi = dpi; }
void Screen::SetSafeArea(Rect area) { TheScreenState().safe = area; }
void Screen::ClearSafeArea() { TheScreenState().safe.reset(); }
int Screen::sleepTimeout() { return TheScreenState().sleepTimeout; }
void Screen::SetSleepTimeout(int s) { TheScreenState().sleepTimeout = s; }

}  // namespace engine

#pragma once
// Screen facts: size in pixels, density and the safe area (the part not covered by notches and
// rounded corners). The window layer keeps them current; tests set them.
#include "engine/Math.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Safe area in pixels, origin at the bottom left; the whole screen unless set.
    static Rect safeArea();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();
    // Seconds of inactivity before the screen may dim; -1 never.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace engine

#include "engine/Screen.h"

#include <optional>

namespace engine {
namespace {
struct ScreenState {
    int width = 720, height = 1280;
    float dpi = 160;
    std::optional<Rect> safe;
    int sleepTimeout = -2;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
Rect Screen::safeArea() {
    if (S().safe) return *S().safe;
    return Rect(0, 0, static_cast<float>(S().width), static_cast<float>(S().height));
}
void Screen::SetSize(int w, int h) {
    S().width = w > 0 ? w : 1;
    S().height = h > 0 ? h : 1;
}
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
void Screen::SetSafeArea(Rect area) { S().safe = area; }
void Screen::ClearSafeArea() { S().safe.reset(); }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int s) { S().sleepTimeout = s; }

}  // namespace engine

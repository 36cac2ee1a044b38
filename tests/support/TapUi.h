#pragma once
// Taps a UI object where a player sees it: at the centre of its rectangle on the screen, a press
// in one frame and the release in the next. The object must exist, be shown and lie on a canvas;
// otherwise the test fails there and nothing is tapped.
#include "engine/Object.h"

namespace engine {
class Driver;
class GameObject;
}  // namespace engine

void TapUi(engine::Driver& driver, engine::GameObject* go);
inline void TapUi(engine::Driver& driver, const engine::Ptr<engine::GameObject>& go) { TapUi(driver, go.get()); }

#pragma once
// What the engine asks of the game above it. There is one set, `engine::engineHooks`, filled
// by the game scene's wiring (game_ui/GameSceneWiring.cpp) and kept for the run. Each hook runs
// on the game thread inside the engine's frame; an empty hook leaves the engine's own default
// (said at each). A hook must not destroy objects at once, wait, or load a scene.
#include <functional>

namespace engine {

struct EngineHooks {
    // The focus ring's key pass runs this first in every frame: the game takes the keys it plays
    // with (Input::UseKeyDown), so one press does one thing. Empty: the ring reads every key.
    std::function<void()> beforeKeys;
    // Whether the focus ring goes to the first control by itself once the control it was on is
    // gone (a popup opened or closed), while keys are in use. Empty: always.
    std::function<bool()> autoFocus;
};

inline EngineHooks engineHooks;

}  // namespace engine

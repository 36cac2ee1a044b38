#pragma once
// SDL's input events as the engine's pointer and keys: the mouse (a touch arrives as the mouse),
// the keyboard, and game controllers, opened when SDL reports one and read as the keys their
// buttons stand for (see Input.h). The window's event loop (Display) hands its input events here;
// without a window a frame hook reads SDL's queue itself, so a headless run and the tests take
// the same path from an SDL event to the game as a window does.
#include <functional>

#include "engine/Input.h"
#include "engine/Math.h"

union SDL_Event;

namespace engine::SdlInput {

// Converts a point of the window (SDL's coordinates, origin top left) to screen pixels.
using ToPixels = std::function<Vector2(int x, int y)>;

// One SDL event as input; true when it was one (pointer, key or controller event).
bool Handle(const SDL_Event& e, const ToPixels& toPixels);
// The key an SDL key code stands for (None for keys the game does not read).
KeyCode MapKey(int sdlKeycode);
// The key a game controller button stands for (None for buttons the game does not read).
KeyCode MapControllerButton(int sdlButton);
// Starts SDL's game-controller support (once; the events of connected pads follow).
void StartControllers();
// Reads SDL's event queue at the start of every frame while no window does (once installed, it
// stays for the run). SDL's events subsystem must be started.
void InstallWindowlessPump();

}  // namespace engine::SdlInput

#pragma once
// Input sent to the game the way a window gets it: SDL key and mouse events pushed onto SDL's
// queue, and a virtual game controller whose buttons SDL turns into controller events. A driver
// made with DriverOptions::sdlEvents reads them at the start of its next frame.
#include <SDL.h>

#include "engine/Driver.h"
#include "engine/Math.h"

namespace sdltest {

void PushKey(SDL_Keycode key, bool down);
// Key pressed in one frame and released in the next (as Driver::Key, through SDL).
void Key(engine::Driver& d, SDL_Keycode key);
// A key held with shift (Shift+Tab).
void ShiftKey(engine::Driver& d, SDL_Keycode key);
// A left-button tap at screen pixels (origin bottom left), through SDL's mouse events.
void Tap(engine::Driver& d, engine::Vector2 screen);

// A gamepad plugged in for the object's life (SDL's virtual joystick with a standard layout).
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    bool ok() const { return joystick_ != nullptr; }
    // A button pressed in one frame and released in the next.
    void Press(engine::Driver& d, SDL_GameControllerButton button);

private:
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace sdltest

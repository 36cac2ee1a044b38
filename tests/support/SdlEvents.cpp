/*
 * Feeds key, mouse and gamepad input through SDL, running a driver frame after each change of
 * state. Press and release must fall in separate frames so the game sees the button held for one.
 * The keyboard and mouse helpers push events, while VirtualPad sets the state of a virtual
 * joystick.
 */
#include "support/SdlEvents.h"

#include "engine/Screen.h"

namespace sdltest {

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void Key(engine::Driver& d, SDL_Keycode key) {
    PushKey(key, true);
    d.Frame();
    PushKey(key, false);
    d.Frame();
}

void ShiftKey(engine::Driver& d, SDL_Keycode key) {
    PushKey(SDLK_LSHIFT, true);
    Key(d, key);
    PushKey(SDLK_LSHIFT, false);
    d.Frame();
}

void Tap(engine::Driver& d, engine::Vector2 screen) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(screen.x);
    // SDL counts y from the top, so the height flips it: on an 800 pixel high screen, y 100
    // becomes 700.
    e.button.y = engine::Screen::height() - static_cast<int>(screen.y);
    SDL_PushEvent(&e);
    d.Frame();
    // The event is reused, so the release keeps the button and position of the press.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    d.Frame();
}

VirtualPad::VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    // On failure joystick_ stays null, so ok() is false and Press does nothing.
    if (device_ < 0) return;
    joystick_ = SDL_JoystickOpen(device_);
}

VirtualPad::~VirtualPad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    SDL_PumpEvents();
}

void VirtualPad::Press(engine::Driver& d, SDL_GameControllerButton button) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
    // The update makes SDL take in the new button state before the frame runs.
    SDL_JoystickUpdate();
    d.Frame();
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
    SDL_JoystickUpdate();
    d.Frame();
}

}  // namespace sdltest

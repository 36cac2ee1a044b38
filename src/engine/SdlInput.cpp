/*
 * Translates SDL events into the engine's Input calls. Handle() is the single entry for an event:
 * pointer positions pass through the caller's conversion, keys and controller buttons are mapped
 * to the same KeyCode values, and controllers are opened and closed as they come and go. The
 * windowless pump feeds Handle() itself when no window exists. Controller events need
 * StartControllers() to have succeeded, or the subsystem to be running already.
 */
#include "engine/SdlInput.h"

#include <SDL.h>

#include <map>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Display.h"

namespace engine::SdlInput {
namespace {

// Open controllers by their instance id (closed when SDL reports them gone).
std::map<SDL_JoystickID, SDL_GameController*>& Pads() {
    static std::map<SDL_JoystickID, SDL_GameController*> pads;
    return pads;
}

// Takes a device index, which is only a position in SDL's current device list, and stores the pad
// under its instance id, which stays the same for as long as it is connected.
void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("input: a game controller did not open (") + SDL_GetError() + ")");
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // The same pad can be announced twice. Closing here gives back the extra open, so the single
    // close in ClosePad really releases it.
    if (Pads().count(id)) {
        SDL_GameControllerClose(c);  // already open: SDL counts the opens
        return;
    }
    Pads()[id] = c;
    // SDL may return null for the name, which must not be appended to a string.
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("input: game controller \"") + (name ? name : "?") + "\" connected");
}

// Takes an instance id, not a device index. An id that was never opened, or is already closed, is
// ignored.
void ClosePad(SDL_JoystickID id) {
    auto it = Pads().find(id);
    if (it == Pads().end()) return;
    SDL_GameControllerClose(it->second);
    Pads().erase(it);
}

}  // namespace

// Works on SDL key codes, which follow the keyboard layout, not the physical key position. Several
// keys may share one result: Android's back button acts as Escape, and keypad 1 to 3 act as the
// digits above the letters. Anything unlisted gives None, which Handle() does not inject.
KeyCode MapKey(int k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_F4: return KeyCode::F4;
        case SDLK_F5: return KeyCode::F5;
        case SDLK_F6: return KeyCode::F6;
        case SDLK_F7: return KeyCode::F7;
        case SDLK_F8: return KeyCode::F8;
        case SDLK_F9: return KeyCode::F9;
        case SDLK_F10: return KeyCode::F10;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F12: return KeyCode::F12;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_1:
        case SDLK_KP_1: return KeyCode::Alpha1;
        case SDLK_2:
        case SDLK_KP_2: return KeyCode::Alpha2;
        case SDLK_3:
        case SDLK_KP_3: return KeyCode::Alpha3;
        case SDLK_b: return KeyCode::B;
        case SDLK_d: return KeyCode::D;
        case SDLK_r: return KeyCode::R;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        default: return KeyCode::None;
    }
}

// Pads reuse keyboard codes, so game code that reads keys needs no controller case: A arrives as
// Return and B as Escape.
KeyCode MapControllerButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::R;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::B;
        default: return KeyCode::None;
    }
}

// The result tells whether the event type belongs to input, not whether anything was injected: a
// right click or an unmapped key still returns true. False leaves the event to the caller.
bool Handle(const SDL_Event& e, const ToPixels& toPixels) {
    switch (e.type) {
        case SDL_MOUSEMOTION: Input::InjectPointerMove(toPixels(e.motion.x, e.motion.y)); return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) Input::InjectPointerDown(toPixels(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) Input::InjectPointerUp(toPixels(e.button.x, e.button.y));
            return true;
        case SDL_KEYDOWN:
            // SDL repeats key-down events while a key is held; dropping the repeats gives one down
            // per press.
            if (!e.key.repeat)
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::InjectKeyDown(k);
            return true;
        case SDL_KEYUP:
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::InjectKeyUp(k);
            return true;
        // SDL puts a device index in "which" when a controller is added but an instance id when it
        // is removed, hence the different parameters of OpenPad and ClosePad.
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (KeyCode k = MapControllerButton(e.cbutton.button); k != KeyCode::None) Input::InjectKeyDown(k);
            return true;
        case SDL_CONTROLLERBUTTONUP:
            if (KeyCode k = MapControllerButton(e.cbutton.button); k != KeyCode::None) Input::InjectKeyUp(k);
            return true;
        default: return false;
    }
}

void StartControllers() {
    // SDL counts subsystem starts, so a second one is avoided. Starting controllers also starts
    // SDL's event subsystem, which the windowless pump checks for. A failure is only logged, and
    // the game runs on without controllers.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("input: no game controller support (") + SDL_GetError() + ")");
}

void InstallWindowlessPump() {
    static bool installed = false;
    if (installed) return;
    // Hooks add up, so a second install would leave two pumps on the same queue.
    installed = true;
    World::AddHook(FramePhase::BeginFrame, [] {
        // Tested on every run, not at install time, so the pump stays off the queue while a window
        // exists and waits until SDL events are started.
        if (Display::hasWindow() || !SDL_WasInit(SDL_INIT_EVENTS)) return;
        // Without a window SDL's points are the screen's pixels, counted from the top.
        const ToPixels pixels = [](int x, int y) {
            // Flips y to count from the bottom: on a screen 720 high, y = 100 becomes 620. The
            // height is read per event, so a size change applies at once.
            return Vector2{static_cast<float>(x), static_cast<float>(Screen::height() - y)};
        };
        SDL_Event e;
        // Empties the whole queue in one go; events that Handle() declines are dropped, apart from
        // quit, which is dealt with here.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                World::RequestQuit();
            else
                Handle(e, pixels);
        }
    });
}

}  // namespace engine::SdlInput

#pragma once
// Pointer (mouse or primary touch) and keys. Positions are screen pixels with the origin at the
// bottom left. The window layer and the test driver inject events between frames; each frame
// sees the events that arrived since the previous one, except that a press and a release never
// share a frame: a press ends its frame's events and the rest wait for the next frame, so a
// press, move and release that came within one frame play as a press frame, then a drag frame
// at the release point, then the release (as a slower gesture does). A gamepad's buttons arrive
// as the keys they stand for (d-pad as arrows, A as Return, B as Escape, X as R, Y as B).
#include "engine/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Alpha1,
    Alpha2,
    Alpha3,
    B,
    D,
    R,
    LeftShift,
    RightShift,
};

class Input {
public:
    static Vector3 mousePosition();
    static bool GetMouseButtonDown(int button = 0);  // pressed in this frame
    static bool GetMouseButton(int button = 0);      // held
    static bool GetMouseButtonUp(int button = 0);    // released in this frame
    static int touchCount();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyPointerActivity();  // pointer pressed, released or moved this frame
    // A key press that has been acted on: later readers in this frame no longer see it as
    // pressed (GetKeyDown is false), so one press does one thing. True when it was pressed.
    static bool UseKeyDown(KeyCode key);
    // Either shift key is held.
    static bool shiftHeld();
    // The held pointer was let go without a release this frame (see InjectPointerCancel).
    static bool GetMouseButtonCancelled(int button = 0);
    // While captured, presses of the pointer reach nothing (no collider, no UI): they are only
    // counted, as presses of one big switch (switch control plays with a tap anywhere).
    static void CapturePointer(bool on);
    static bool pointerCaptured();
    // Pointer presses taken by the capture in this frame.
    static int capturedPresses();

    // Event injection (window layer, test driver).
    static void InjectPointerMove(Vector2 screen);
    static void InjectPointerDown(Vector2 screen);
    static void InjectPointerUp(Vector2 screen);
    // The gesture in progress is broken off without a release: the object it was pressed on gets
    // OnMouseCancel instead of OnMouseUp (a cancelled touch, a lost focus). In order with the
    // other events; main thread.
    static void InjectPointerCancel();
    // The same from any thread and ahead of the queued events (the app is going to the
    // background: whatever the pointer did last is no gesture to finish).
    static void CancelPointer();
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
};

}  // namespace engine

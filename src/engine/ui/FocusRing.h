#pragma once
// Focus for play without a pointer: a visible ring on one control at a time, moved through the
// controls a tap could reach now (the topmost popup's, or the screen's when nothing covers it),
// in reading order, and a press of the control in the ring.
//
// Keys, read every frame after the pointer's events: Tab (Shift+Tab back) and the down and up
// arrows move the ring; Return or Space presses what is in it; left and right change a slider in
// it. Before that, `engineHooks.beforeKeys` lets the game take the keys it plays with (Input::UseKeyDown), so
// one press does one thing. A pointer press hides the ring (it is for keys and switches only).
//
// The ring can also be drawn around any rectangle of the screen (a piece, a column) for a scan.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class RectTransform;
class Selectable;

class FocusRing {
public:
    // Starts reading the keys each frame (once; it stays for the run).
    static void Install();

    // The controls a tap could reach now: shown, interactable, on screen and the topmost thing
    // under their own centre (or what an overlay there hands taps on to), in reading order (rows
    // from the top, left to right in a row).
    static std::vector<Selectable*> Reachable();
    static bool IsReachable(const Selectable* s);
    // The control in the ring, or none.
    static Selectable* focused();
    // Puts the ring on `s` (none hides it).
    static void Focus(Selectable* s);
    // Moves the ring `step` controls on through Reachable() (wrapping); from none, to the first
    // (or, stepping back, the last).
    static void Move(int step);
    // Presses `s` as a tap does (a slider steps up by a tenth, wrapping to its start); true when
    // it was reachable and pressed.
    static bool Press(Selectable* s);
    // Presses the control in the ring.
    static bool PressFocused();

    // The ring around a rectangle of screen pixels (origin bottom left) while no control has it;
    // an empty rectangle hides it.
    static void Highlight(Rect screen);
    // The screen rectangle of a UI rectangle (pixels, origin bottom left).
    static Rect ScreenRect(RectTransform* rt);
    // Where the ring is drawn now (empty when hidden).
    static Rect shownRect();
    // Keys have been used since the last pointer press.
    static bool keysInUse();
    static void SetKeysInUse(bool on);
};

}  // namespace engine

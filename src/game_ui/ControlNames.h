#pragma once
// What a control of the screen is called and what kind it is, in words (the page lays a button
// with this name over each control for screen readers): the words on it, the label of its row
// (a switch, a slider), or for a control that shows only a picture the name of what it does.
#include <string>

namespace engine {
class Selectable;
}

namespace ControlNames {

// The control's name in the current language ("Settings", "Music", "Revive"); never empty.
std::string Name(const engine::Selectable* s);
// "button", "switch" (a toggle on its own), "radio" (one of a group), "slider".
std::string Role(const engine::Selectable* s);
// Whether a switch or radio is on.
bool Checked(const engine::Selectable* s);
// True when the name came from the control's words or the game's name for it (not from its
// object's name).
bool HasOwnName(const engine::Selectable* s);

}  // namespace ControlNames

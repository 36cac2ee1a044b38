#pragma once
// Popups opened by name. Each layer registers the popups it owns when its screens are wired (the
// game screen its revival, game over and guide; the app screens the shop, settings, rating and
// reward popups); any layer opens one by name without knowing which layer owns it.
//
//   PopupRegistry::Register("ShopPopup", "app screens", [](auto closed) { ...; return shown; });
//   PopupRegistry::Open("ShopPopup");
#include <functional>
#include <string>
#include <vector>

namespace VektaFramework {

struct PopupRegistry {
    // Opens the popup; `closed` (may be empty) runs when a popup that supports it closes. Returns
    // whether the popup is showing. Runs from Open, on the game thread; it must not keep `closed`
    // unless its popup calls it on closing.
    using Opener = std::function<bool(std::function<void()> closed)>;

    // Registers or replaces the opener for `name`. `owner` names the registering layer; a name
    // registered again by another owner is replaced with a warning (two layers claim one popup).
    static void Register(const std::string& name, const std::string& owner, Opener open);
    // Opens the popup named `name`; false when no layer registered it.
    static bool Open(const std::string& name, std::function<void()> closed = {});
    static bool Has(const std::string& name);
    // The owner that registered `name`, empty when none did.
    static std::string OwnerOf(const std::string& name);
    // Registered names in order.
    static std::vector<std::string> Names();
    // Forgets every registration (tests and a fresh start of the game's wiring).
    static void Clear();
};

}  // namespace VektaFramework

#pragma once
// Joins the app screens to the game: the game screens' popup requests (shop, free diamonds,
// refreshes, settings, rating, rewards) open this layer's popups, the record opens the shop when
// diamonds run short, and the economy's rewards and tips reach the screen. Wired each time the
// game scene loads; `--fps` shows the frame rate and `--popup NAME` opens a popup at start (for
// looking at it).
#include <functional>
#include <string>

struct AppScreens {
    // Fills the app screens' part of the hooks (gameHooks, recordHooks, EconomyLinks, AppTips).
    static void Wire();
    // Has Wire run each time the game scene loads (again after every world reset, which forgets
    // the scene's listeners).
    static void Subscribe();
    // Opens the popup of that class name; false when this layer has none.
    static bool Open(const std::string& popup, std::function<void()> revivalClosed = {});
};

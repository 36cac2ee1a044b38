#pragma once
// The game screens' calls into services that live in other layers go through gameHooks
// (game_ui/GameHooks.h). This wires the services to the real ones of the build, empties the
// hooks for tests, and gives helpers that tolerate empty hooks.
#include <functional>
#include <string>
#include <vector>
#include "framework/popup/PopupRegistry.h"
#include "game_ui/GameHooks.h"

struct GameServices {
    // The localization term of the tip for a purchase that did not go through.
    static const char* PurchaseNotMadeTerm(bool cancelled) { return cancelled ? "purchaseCancelled" : "purchaseFailed"; }
    using Product = GameHooks::Product;
    // Empties every game hook (gameHooks) and the popup registry.
    static void Reset();
    // The game hooks' services to the real ones of this build (adverts, billing, sound, vibrator).
    static void Wire();

    // Helpers that tolerate unset entries.
    static void PlaySound(const std::string& key) {
        if (gameHooks.playSound) gameHooks.playSound(key);
    }
    static bool IsVideoReady() { return gameHooks.isVideoReady ? gameHooks.isVideoReady() : false; }
    static bool IsPurchaseValid() { return gameHooks.isPurchaseValid ? gameHooks.isPurchaseValid() : true; }
    // Opens a popup by class name through the popup registry ("ShopPopup", "FreeDiamondPopup",
    // "SettingPopup", ...). `revivalClosed` is given to the shop popups opened by the revival
    // popup: they run it when they close. False when no layer registered the popup.
    static bool OpenPopup(const std::string& popup, std::function<void()> revivalClosed = {}) {
        return VektaFramework::PopupRegistry::Open(popup, std::move(revivalClosed));
    }
};

#pragma once
// The game screens' calls into services that live in other layers (sound, adverts, popups of
// the shop and settings, the phone's vibrator). The game scene wires each to its service
// once; an unset entry does nothing (and a query answers its default). Tests set their own to
// observe the screens.
#include <functional>
#include <string>
#include <vector>
#include "framework/popup/PopupRegistry.h"

struct GameServices {
    // AudioManager.PlaySound(key).
    static inline std::function<void(const std::string& key)> playSound;
    // AdManager.ShowVideo(situation, callback): `done` runs only when the video was watched.
    static inline std::function<void(const std::string& situation, std::function<void()> done)> showVideo;
    // AdManager.IsVideoReady (false when unset).
    static inline std::function<bool()> isVideoReady;
    // AdManager.ShowOptimizedInter("").
    static inline std::function<void()> showInterstitial;
    // AdManager.isShowNative (false when unset).
    static inline std::function<bool()> isShowNative;
    // AdManager.ShowBanner(top).
    static inline std::function<void(bool top)> showBanner;
    // PlatformDataHelper.IsPurchaseValid (true when unset).
    static inline std::function<bool()> isPurchaseValid;
    // PlatformManager.DoBilling(productId, success, fail); `fail` learns whether the player
    // cancelled.
    static inline std::function<void(const std::string& productId, std::function<void()> success,
                                     std::function<void(bool cancelled)> fail)>
        doBilling;
    // The localization term of the tip for a purchase that did not go through.
    static const char* PurchaseNotMadeTerm(bool cancelled) { return cancelled ? "purchaseCancelled" : "purchaseFailed"; }
    // The "StartVibrator" call of the game activity with pattern (0, ms) and no repeat.
    static inline std::function<void(long long milliseconds)> startVibrator;
    // The shop's advert-removal product: store id and price for analytics (ShopData's first
    // hot-shop entry), and the store catalogue's price text (empty when the catalogue has no
    // entry for it). Unset: no purchase is started.
    struct Product {
        std::string id;
        float cost = 0;
        std::string price;
    };
    static inline std::function<Product()> advertRemoval;
    // RewardPopup.ShowReward(icon key, text).
    static inline std::function<void(const std::string& icon, const std::string& text)> showReward;
    // A game has ended with this score (the tally starts): the rankings hear of it.
    static inline std::function<void(int score)> gameEnded;
    static void Reset();
    // Every entry to the real service of this build (adverts, billing, sound, vibrator).
    static void Wire();

    // Helpers that tolerate unset entries.
    static void PlaySound(const std::string& key) {
        if (playSound) playSound(key);
    }
    static bool IsVideoReady() { return isVideoReady ? isVideoReady() : false; }
    static bool IsPurchaseValid() { return isPurchaseValid ? isPurchaseValid() : true; }
    // Opens a popup by class name through the popup registry ("ShopPopup", "FreeDiamondPopup",
    // "SettingPopup", ...). `revivalClosed` is given to the shop popups opened by the revival
    // popup: they run it when they close. False when no layer registered the popup.
    static bool OpenPopup(const std::string& popup, std::function<void()> revivalClosed = {}) {
        return VektaFramework::PopupRegistry::Open(popup, std::move(revivalClosed));
    }
};

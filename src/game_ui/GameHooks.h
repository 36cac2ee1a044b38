#pragma once
// What the game screens ask of the services and screens around them: sound, adverts, billing,
// the vibrator, the reward popup, the rankings, the page's live region, and what the demo player
// must be told about the popups. There is one set, `gameHooks`. Who fills it:
//   - GameServices::Wire, when the game scene is built (game_ui/GameScene.cpp): sound, adverts,
//     billing, vibrator;
//   - the game scene's wiring (game_ui/GameSceneWiring.cpp): the demo player's answers, and the
//     demo mode (game_ui/DemoMode.cpp) the simulated plugin's sheets;
//   - the app screens' wiring at every game scene (AppScreens::Wire): rewards, the advert-removal
//     product, the end of a game for the rankings;
//   - the page (app/web/WebAccess.cpp): where spoken words go.
// Tests fill their own to watch the screens, and GameServices::Reset empties it all.
// Each hook runs on the game thread when a screen asks. An empty hook does nothing, and a query
// answers the default said at it. A hook must not destroy the screen that called it at once, and
// must not call back into that screen before it returns (showVideo's and doBilling's callbacks
// run later, when the advert or the store has answered).
#include <functional>
#include <string>

#include "engine/Math.h"

// What the demo player is told about the screens over the board (game_ui/DemoPlayer.cpp reads
// them each frame). They only answer or press a button; none plays a move itself.
struct DemoHooks {
    // Takes the revival offer with `choice` ("video", "diamond", "cancel"); false when the offer
    // is not showing. Empty: false.
    std::function<bool(const std::string& choice)> revive;
    // Presses restart on the tally when it allows it; false when not. Empty: false.
    std::function<bool()> restart;
    // Whether a popup is up. Empty: none.
    std::function<bool()> popupShowing;
    // Whether the tutorial overlay shows; the screen point of the button it wants tapped now (the
    // rainbow button in step 4), false when none; closing the "how to play" popup of its first
    // step, or declining a rating prompt (true when one was showing). Empty: no tutorial.
    std::function<bool()> tutorialShowing;
    std::function<bool(engine::Vector2& screen)> tutorialButton;
    std::function<bool()> dismissGuide;
    // A screen of the platform's plugin over the game (a full-screen advert, the store sheet):
    // true while one is up; `tapAt` is then the screen point that closes it when it can be closed
    // now (`canTap`), like the advert's close button once its countdown allows it. Empty: none.
    std::function<bool(engine::Vector2& tapAt, bool& canTap)> pluginSheet;
    // The main screen's refresh button, pressed only while a refresh is allowed (false when not).
    std::function<bool()> pressRefresh;
};

struct GameHooks {
    // AudioManager.PlaySound(key).
    std::function<void(const std::string& key)> playSound;
    // AdManager.ShowVideo(situation, callback): `done` runs only when the video was watched.
    std::function<void(const std::string& situation, std::function<void()> done)> showVideo;
    // AdManager.IsVideoReady (false when empty).
    std::function<bool()> isVideoReady;
    // AdManager.ShowOptimizedInter("").
    std::function<void()> showInterstitial;
    // AdManager.isShowNative (false when empty).
    std::function<bool()> isShowNative;
    // AdManager.ShowBanner(top).
    std::function<void(bool top)> showBanner;
    // PlatformDataHelper.IsPurchaseValid (true when empty).
    std::function<bool()> isPurchaseValid;
    // PlatformManager.DoBilling(productId, success, fail); `fail` learns whether the player
    // cancelled.
    std::function<void(const std::string& productId, std::function<void()> success, std::function<void(bool cancelled)> fail)>
        doBilling;
    // The "StartVibrator" call of the game activity with pattern (0, ms) and no repeat.
    std::function<void(long long milliseconds)> startVibrator;
    // The shop's advert-removal product: store id and price for analytics (ShopData's first
    // hot-shop entry), and the store catalogue's price text (empty when the catalogue has no
    // entry for it). Empty: no purchase is started.
    struct Product {
        std::string id;
        float cost = 0;
        std::string price;
    };
    std::function<Product()> advertRemoval;
    // RewardPopup.ShowReward(icon key, text).
    std::function<void(const std::string& icon, const std::string& text)> showReward;
    // A game has ended with this score (the tally starts): the rankings hear of it.
    std::function<void(int score)> gameEnded;
    // Where the screen reader's words go (the page's live region). Empty: they are only kept
    // (Announcer::lastText).
    std::function<void(const std::string& text)> announce;
    DemoHooks demo;
};

inline GameHooks gameHooks;

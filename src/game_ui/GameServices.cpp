/*
 * Connects the game screens to adverts, sound, billing and the vibrator by filling gameHooks with
 * small forwarding lambdas. The singletons are looked up when a hook runs, not when it is wired.
 * Reset empties the same table, after which the header's helpers fall back to their defaults until
 * Wire runs again.
 */
#include "game_ui/GameServices.h"

#include "engine/JavaBridge.h"
#include "game_ui/Lang.h"
#include "game_ui/Tips.h"
#include "platform/AdManager.h"
#include "platform/AndroidHelper.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformManager.h"
#include "services/audio/AudioManager.h"

void GameServices::Reset() {
    // Assigning a fresh value also drops the demo entries and others set by the scene wiring, not
    // just those from Wire.
    gameHooks = {};
    VektaFramework::PopupRegistry::Clear();
}

namespace {
// A rewarded video closed before its end pays nothing: the player is told why.
void TellVideoUnfinished() { Tips::ShowText(GameLang::Translate("videoNotFinished"), Tips::kDefaultDuration); }
}  // namespace

void GameServices::Wire() {
    using namespace VektaFramework;
    // Removed before it is added, so a second Wire does not show the tip twice; Reset leaves this
    // subscription in place.
    AdManager::videoClosedEarlyEvent.Remove(&TellVideoUnfinished);
    AdManager::videoClosedEarlyEvent.Add(&TellVideoUnfinished);
    gameHooks.playSound = [](const std::string& key) { AudioManager::Instance()->PlaySound(key); };
    gameHooks.showVideo = [](const std::string& situation, std::function<void()> done) {
        AdManager::Instance()->ShowVideo(situation, std::move(done));
    };
    gameHooks.isVideoReady = [] { return AdManager::Instance()->IsVideoReady(); };
    gameHooks.showInterstitial = [] { AdManager::Instance()->ShowOptimizedInter(""); };
    gameHooks.isShowNative = [] { return AdManager::Instance()->isShowNative; };
    gameHooks.showBanner = [](bool top) { AdManager::Instance()->ShowBanner(top); };
    gameHooks.isPurchaseValid = [] { return PlatformDataHelper::IsPurchaseValid(); };
    gameHooks.doBilling = [](const std::string& id, std::function<void()> success, std::function<void(bool)> fail) {
        PlatformManager::Instance()->DoBilling(
            id,
            [success](const std::string&) {
                if (success) success();
            },
            [fail](const std::string&) {
                // The string is dropped; whether the player cancelled is asked of PlatformManager
                // at the moment of failure.
                if (fail) fail(PlatformManager::Instance()->LastBillingCancelled());
            });
    };
    gameHooks.startVibrator = [](long long ms) {
        // Android's pattern form: wait 0 ms, then buzz for ms, with -1 for no repeat; 30 gives {0,
        // 30}.
        AndroidHelper::CallActivityMethod("StartVibrator", engine::JavaArgs{std::vector<std::int64_t>{0, ms}, std::int32_t{-1}});
    };
}

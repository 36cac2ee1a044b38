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
    playSound = {};
    showVideo = {};
    isVideoReady = {};
    showInterstitial = {};
    isShowNative = {};
    showBanner = {};
    isPurchaseValid = {};
    doBilling = {};
    startVibrator = {};
    VektaFramework::PopupRegistry::Clear();
    showReward = {};
    gameEnded = {};
    advertRemoval = {};
}

namespace {
// A rewarded video closed before its end pays nothing: the player is told why.
void TellVideoUnfinished() { Tips::ShowText(GameLang::Translate("videoNotFinished"), Tips::kDefaultDuration); }
}  // namespace

void GameServices::Wire() {
    using namespace VektaFramework;
    AdManager::videoClosedEarlyEvent.Remove(&TellVideoUnfinished);
    AdManager::videoClosedEarlyEvent.Add(&TellVideoUnfinished);
    playSound = [](const std::string& key) { AudioManager::Instance()->PlaySound(key); };
    showVideo = [](const std::string& situation, std::function<void()> done) {
        AdManager::Instance()->ShowVideo(situation, std::move(done));
    };
    isVideoReady = [] { return AdManager::Instance()->IsVideoReady(); };
    showInterstitial = [] { AdManager::Instance()->ShowOptimizedInter(""); };
    isShowNative = [] { return AdManager::Instance()->isShowNative; };
    showBanner = [](bool top) { AdManager::Instance()->ShowBanner(top); };
    isPurchaseValid = [] { return PlatformDataHelper::IsPurchaseValid(); };
    doBilling = [](const std::string& id, std::function<void()> success, std::function<void(bool)> fail) {
        PlatformManager::Instance()->DoBilling(
            id,
            [success](const std::string&) {
                if (success) success();
            },
            [fail](const std::string&) {
                if (fail) fail(PlatformManager::Instance()->LastBillingCancelled());
            });
    };
    startVibrator = [](long long ms) {
        AndroidHelper::CallActivityMethod("StartVibrator", engine::JavaArgs{std::vector<std::int64_t>{0, ms}, std::int32_t{-1}});
    };
}

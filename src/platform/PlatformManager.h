#pragma once
// The game's single door to the Android plugin for login, store billing, device data, store pages
// and small device services. A helper installed by Init makes the plugin calls; results arrive
// later as plugin reports and are turned into PlatformEvent events.
//
//   PlatformManager::Instance()->Init();                          // at launch
//   PlatformManager::Instance()->DoBilling("diamond_1",
//       [](const std::string& id) { /* grant */ }, [](const std::string&) { /* nothing */ });
//   auto channel = PlatformDataHelper::GetChannel();
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "framework/core/Singleton.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformHelperBase.h"

namespace VektaFramework {

class PlatformManager : public SceneSingleton<PlatformManager> {
public:
    using BillingCall = std::function<void(const std::string&)>;

    static bool IsMobile();
    static bool IsEditor();
    static bool IsFbIg() { return false; }

    PlatformManager();
    ~PlatformManager() override;

    void Init() override;
    void Init(std::shared_ptr<PlatformHelperBase> helper);
    PlatformHelperBase* GetHelper() const { return _helper.get(); }

    void Login(LoginType type);
    void Logout(LoginType type);
    // Starts a purchase; successCall or failCall runs with the product id when the plugin answers.
    // The callbacks belong to this purchase: they run at most once, for the first report about
    // this product that no earlier purchase of it took.
    void DoBilling(const std::string& iapId, BillingCall successCall, BillingCall failCall);
    // Member `key` of the device data (cached; `reload` asks the plugin again), or none. Callers
    // include <nlohmann/json.hpp> to use the result.
    std::optional<nlohmann::ordered_json> GetData(const std::string& key, bool reload = false);
    void SetData(const std::string& key, std::int32_t val);
    void SetData(const std::string& key, const std::string& val);
    void ShowUserAgreement();
    void ShowPrivacyPolicy();
    void OnBackPressed();
    void GoGameCenter();
    void GoGameComment();
    void HideLoadingView();
    void ShowToast(const std::string& msg);

    // Plugin reports.
    void OnLogin(const std::string& msg);
    void OnUpdateData(const std::string& jsonStr);
    void OnLaunchFromGameCenter(const std::string& msg);
    void OnWithdrawSuccess(const std::string& msg);
    void OnBillingSuccess(const std::string& iapId);
    // The purchase did not go through. The plugin reports the player's own cancel as
    // OnBillingCancelled and every other failure as OnBillingFailed; a plugin that reports both as
    // OnBillingFailed is understood too (the player then reads that the purchase failed). Either
    // runs the purchase's failCall and raises billingFailEvent.
    void OnBillingFailed(const std::string& iapId);
    void OnBillingCancelled(const std::string& iapId);
    // Whether a purchase of `iapId` waits for the store's answer.
    bool PurchaseInProgress(const std::string& iapId) const;
    // Inside a failCall: whether the player cancelled (rather than the store failing).
    bool LastBillingCancelled() const { return _lastBillingCancelled; }

    bool OnMessage(const std::string& method, const std::string& argument) override;

    // The cached device data (a JSON object), none before the first successful read.
    const nlohmann::ordered_json* CachedData() const { return _data.get(); }

private:
    // Sets _data from a device-data text; false (and no change) when the text is not JSON.
    bool TakeData(const std::string& text);

    std::shared_ptr<PlatformHelperBase> _helper;
    std::unique_ptr<nlohmann::ordered_json> _data;
    struct Purchase {
        std::string iapId;
        BillingCall success;
        BillingCall fail;
    };
    // Purchases not answered yet, oldest first. An answer belongs to the oldest one of its
    // product: a second purchase started before the first was answered (a double tap, or the
    // store refusing a second sheet) never takes away the first one's goods.
    std::deque<Purchase> _purchases;
    std::optional<Purchase> TakePurchase(const std::string& iapId);
    bool _lastBillingCancelled = false;
    void BillingNotMade(const std::string& iapId, bool cancelled);
};

}  // namespace VektaFramework

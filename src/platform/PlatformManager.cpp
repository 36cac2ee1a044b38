/*
 * Passes the game's requests to the installed helper and turns the plugin's reports into callbacks
 * and PlatformEvent events. Requests go out through _helper, and most do nothing while none is
 * installed. Answers come back through OnMessage, which picks the handler by report name. Two
 * pieces of state link the directions: _data caches the device data for GetData, and _purchases
 * holds the callbacks of each purchase until a report for its product takes them.
 */
#include "platform/PlatformManager.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/AdManager.h"
#include "platform/PlatformText.h"
#include "platform/PluginReports.h"

namespace VektaFramework {

using nlohmann::ordered_json;

bool PlatformManager::IsMobile() { return engine::Application::isMobilePlatform(); }
// Where this is true, DoBilling completes the purchase itself without asking the helper.
bool PlatformManager::IsEditor() { return engine::Application::platform() == engine::RuntimePlatform::LinuxEditor; }

// Both are defined here because the header only forward-declares the JSON type, and the unique_ptr
// in _data needs the complete type to delete it.
PlatformManager::PlatformManager() = default;
PlatformManager::~PlatformManager() = default;

void PlatformManager::Init() { Init(std::make_shared<PlatformHelper>()); }

void PlatformManager::Init(std::shared_ptr<PlatformHelperBase> helper) {
    engine::Application::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(-1);
    _helper = std::move(helper);
}

void PlatformManager::Login(LoginType type) {
    // Off mobile the device identifier stands in for a login report, so loginEvent is raised
    // before Login returns. Text that is not a JSON object arrives there as LoginType::NONE with
    // the text itself as the id.
    if (!IsMobile()) {
        OnLogin(engine::Application::deviceUniqueIdentifier());
        return;
    }
    if (_helper) _helper->Login(type);
}

void PlatformManager::Logout(LoginType type) {
    if (_helper) _helper->Logout(type);
}

void PlatformManager::DoBilling(const std::string& iapId, BillingCall successCall, BillingCall failCall) {
    // Queued before the store is asked, because the answer can come before this call returns: in
    // the editor OnBillingSuccess takes the entry straight away.
    _purchases.push_back(Purchase{iapId, std::move(successCall), std::move(failCall)});
    if (IsEditor()) {
        OnBillingSuccess(iapId);
        return;
    }
    if (_helper) _helper->DoBilling(iapId);
}

// The result says whether the text was accepted, not whether data is now cached. Empty text,
// broken JSON and a JSON null return false and keep the old cache; an object replaces it.
bool PlatformManager::TakeData(const std::string& text) {
    if (text.empty()) return false;
    std::string error;
    auto parsed = engine::ReadJson(text, engine::kMaxRecordJsonBytes, &error);
    if (!parsed) {
        engine::Log::Error("PlatformManager: device data " + error + "; keeping the data read before");
        return false;
    }
    ordered_json node = std::move(*parsed);
    if (node.is_null()) return false;
    if (!node.is_object()) {
        // A JSON value that is not an object holds no keys.
        engine::Log::Error("PlatformManager: device data is not a JSON object");
        // Text such as [1,2] is accepted but empties the cache, so OnUpdateData still raises its
        // event and the next GetData asks the plugin again.
        _data.reset();
        return true;
    }
    _data = std::make_unique<ordered_json>(std::move(node));
    return true;
}

std::optional<ordered_json> PlatformManager::GetData(const std::string& key, bool reload) {
    if (!_helper) return std::nullopt;
    // A reload that fails leaves the earlier data in place, so the value returned can come from
    // the previous read.
    if (!_data || reload) TakeData(_helper->GetData());
    if (!_data) return std::nullopt;
    auto it = _data->find(key);
    // A member that is null counts as missing, which lets callers apply one default to both.
    if (it == _data->end() || it->is_null()) return std::nullopt;
    return *it;
}

void PlatformManager::SetData(const std::string& key, std::int32_t val) {
    if (_helper) _helper->SetData(key, val);
}
void PlatformManager::SetData(const std::string& key, const std::string& val) {
    if (_helper) _helper->SetData(key, val);
}
void PlatformManager::ShowUserAgreement() {
    if (_helper) _helper->ShowUserAgreement();
}
void PlatformManager::ShowPrivacyPolicy() {
    if (_helper) _helper->ShowPrivacyPolicy();
}
void PlatformManager::OnBackPressed() {
    if (_helper) _helper->OnBackPressed();
}
void PlatformManager::GoGameCenter() {
    if (_helper) _helper->GoGameCenter();
}
void PlatformManager::GoGameComment() {
    // Coming back from the store page shows no advert.
    AdManager::Instance()->isHotSplashValid = false;
    if (_helper) _helper->GoComment();
}
void PlatformManager::HideLoadingView() {
    if (_helper) _helper->HideLoadingView();
}
void PlatformManager::ShowToast(const std::string& msg) {
    if (_helper) _helper->ShowToast(msg);
}

// A report {"type":1,"id":"u1"} raises loginEvent with WECHAT and "u1". A missing or null type
// gives NONE, and a missing id gives empty text.
void PlatformManager::OnLogin(const std::string& msg) {
    ordered_json node = engine::ReadJson(msg, engine::kMaxRecordJsonBytes).value_or(ordered_json());
    if (!node.is_object()) {
        PlatformEvent::loginEvent(LoginType::NONE, msg);
        return;
    }
    std::int32_t type = 0;
    if (auto it = node.find("type"); it != node.end() && !it->is_null()) {
        if (!PlatformText::ToInt32(*it, type)) {
            engine::Log::Error("PlatformManager: login report with a \"type\" that is not a 32-bit integer");
            type = 0;
        }
    }
    std::string id;
    // ToText also accepts an id that is not a string: the number 42 becomes "42".
    if (auto it = node.find("id"); it != node.end()) id = PlatformText::ToText(*it);
    PlatformEvent::loginEvent(static_cast<LoginType>(type), id);
}

void PlatformManager::OnUpdateData(const std::string& jsonStr) {
    // The cache is replaced before the event is raised, so a subscriber that calls GetData reads
    // the new values.
    if (TakeData(jsonStr)) PlatformEvent::updateDataEvent();
}

void PlatformManager::OnLaunchFromGameCenter(const std::string&) { PlatformEvent::lunchFromGC(); }

void PlatformManager::OnWithdrawSuccess(const std::string& msg) {
    float amount = 0;
    if (!PlatformText::ParseDecimal(msg, amount)) {
        engine::Log::Error("PlatformManager: withdrawal report with an amount that is not a number; ignored");
        return;
    }
    PlatformEvent::withdrawSuccessEvent(amount);
}

// Searches from the oldest entry and removes the first match. With two purchases of "a" waiting,
// the first report about "a" takes the earlier one and the second report takes the other.
std::optional<PlatformManager::Purchase> PlatformManager::TakePurchase(const std::string& iapId) {
    for (auto it = _purchases.begin(); it != _purchases.end(); ++it) {
        if (it->iapId != iapId) continue;
        // Moved out before the erase destroys the entry. The caller then runs callbacks on its own
        // copy, so a callback may start another purchase and change the queue.
        Purchase p = std::move(*it);
        _purchases.erase(it);
        return p;
    }
    return std::nullopt;
}

bool PlatformManager::PurchaseInProgress(const std::string& iapId) const {
    for (const auto& p : _purchases)
        if (p.iapId == iapId) return true;
    return false;
}

// Goods are granted only by the callback of a waiting purchase, so a repeated report finds no
// entry and grants nothing more. The event is raised in both cases, after the callback; a
// subscriber must not take it as proof that a purchase was waiting.
void PlatformManager::OnBillingSuccess(const std::string& iapId) {
    if (auto purchase = TakePurchase(iapId)) {
        if (purchase->success) purchase->success(iapId);
    } else {
        engine::Log::Warning("PlatformManager: purchase success for \"" + iapId +
                             "\", which is not the purchase in progress; no goods granted");
    }
    PlatformEvent::billingSuccessEvent(iapId);
}

void PlatformManager::OnBillingFailed(const std::string& iapId) { BillingNotMade(iapId, false); }
void PlatformManager::OnBillingCancelled(const std::string& iapId) { BillingNotMade(iapId, true); }

void PlatformManager::BillingNotMade(const std::string& iapId, bool cancelled) {
    if (auto purchase = TakePurchase(iapId)) {
        // The flag holds only while failCall runs, so a callback that needs LastBillingCancelled()
        // must read it before returning. Subscribers of billingFailEvent already see false.
        _lastBillingCancelled = cancelled;
        if (purchase->fail) purchase->fail(iapId);
        _lastBillingCancelled = false;
    }
    PlatformEvent::billingFailEvent(iapId);
}

// True means the report belongs to this object, even if its handler then rejected the argument, as
// OnWithdrawSuccess does with text that is not a number.
bool PlatformManager::OnMessage(const std::string& method, const std::string& argument) {
    const auto report = FindPluginReport("PlatformManager", method);
    if (!report) return false;
    switch (*report) {
        case PluginReport::Login: OnLogin(argument); return true;
        case PluginReport::UpdateData: OnUpdateData(argument); return true;
        case PluginReport::LaunchFromGameCenter: OnLaunchFromGameCenter(argument); return true;
        case PluginReport::WithdrawSuccess: OnWithdrawSuccess(argument); return true;
        case PluginReport::BillingSuccess: OnBillingSuccess(argument); return true;
        case PluginReport::BillingFailed: OnBillingFailed(argument); return true;
        case PluginReport::BillingCancelled: OnBillingCancelled(argument); return true;
        // Named one by one instead of under a default label, so a compiler with switch warnings on
        // can point out a newly added report.
        case PluginReport::AdLoadStart:
        case PluginReport::AdLoadSuccess:
        case PluginReport::AdLoadFailed:
        case PluginReport::AdShow:
        case PluginReport::AdShowEnd:
        case PluginReport::AdClose:
        case PluginReport::AdClick:
        case PluginReport::GetLeaderboard:
        case PluginReport::GetPlayerData:
        case PluginReport::Pause: return false;  // another object's
    }
    return false;
}

}  // namespace VektaFramework

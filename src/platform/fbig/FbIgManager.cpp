#include "platform/fbig/FbIgManager.h"

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "platform/PlatformManager.h"
#include "platform/PlatformText.h"
#include "platform/PluginReports.h"
#include "platform/UDataKey.h"

namespace FbIg {

engine::Event<std::string> FbIgManager::onGetLeaderboard;
engine::Event<std::string, std::string> FbIgManager::onGetPlayerData;
engine::Event<> FbIgManager::onPause;

namespace {
std::shared_ptr<FbIgHost>& Host() {
    static std::shared_ptr<FbIgHost> h;
    return h;
}
}  // namespace

std::shared_ptr<const std::vector<PurchaseCatalog>> FbIgManager::GetPurchaseCatalogs() {
    auto data = VektaFramework::PlatformManager::Instance()->GetData(VektaFramework::UDataKey::kPurchaseCatalog, true);
    // An empty array does not fall back to the settings: it gives an empty catalogue.
    if (!data || !data->is_array()) {
        auto setting = FbIgSetting::InstanceShared();
        // The pointer addresses the catalogs member but shares ownership of the whole setting, so
        // the list stays valid for its holder even after a world reset drops the settings
        // instance.
        return std::shared_ptr<const std::vector<PurchaseCatalog>>(setting, &setting->catalogs);
    }
    auto list = std::make_shared<std::vector<PurchaseCatalog>>();
    for (const auto& e : *data) list->push_back(ReadPurchaseCatalog(e, "kPurchaseCatalog"));
    return list;
}

bool FbIgManager::CheckBoard(const char* op, int idx) const {
    const auto& names = FbIgSetting::Instance()->leaderboardNames;
    if (idx < 0 || static_cast<size_t>(idx) >= names.size()) {
        engine::Log::Error(std::string("FbIgManager.") + op + ": no leaderboard " + std::to_string(idx));
        return false;
    }
    return true;
}

void FbIgManager::SetHost(std::shared_ptr<FbIgHost> host) { Host() = std::move(host); }
FbIgHost* FbIgManager::host() { return Host().get(); }

// Without a host nothing is sent.
void FbIgManager::UploadScore(long long score, int idx) {
    // The index is checked before the host, so a bad one is logged even when no host is installed.
    if (CheckBoard("UploadScore", idx) && Host())
        Host()->UploadScore(FbIgSetting::Instance()->leaderboardNames[static_cast<size_t>(idx)], score);
}
void FbIgManager::GetLeaderboard(int idx) {
    if (CheckBoard("GetLeaderboard", idx) && Host())
        Host()->GetLeaderboard(FbIgSetting::Instance()->leaderboardNames[static_cast<size_t>(idx)]);
}
void FbIgManager::SetPlayerData(const std::string& key, const std::string& jsonStr) {
    if (Host()) Host()->SetPlayerData(key, jsonStr);
}
void FbIgManager::GetPlayerData(const std::string& key) {
    if (Host()) Host()->GetPlayerData(key);
}
void FbIgManager::Share() {
    if (Host()) Host()->Share();
}

void FbIgManager::OnGetLeaderboard(const std::string& data) { onGetLeaderboard(data); }

void FbIgManager::OnGetPlayerData(const std::string& jsonStr) {
    std::string error;
    auto parsed = engine::ReadJson(jsonStr, engine::kMaxRecordJsonBytes, &error);
    if (!parsed) {
        engine::Log::Error("FbIgManager: player data " + error + "; ignored");
        return;
    }
    const nlohmann::ordered_json& node = *parsed;
    // Valid JSON that is not an object is dropped without a log line.
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        // One event is raised per member that is not null, in the order of the text. Strings go
        // out without their quotes, other kinds as dumped text: {"a":"x","b":null,"c":3} raises a
        // with x, then c with the dumped 3.
        if (it->is_null()) continue;
        const std::string value = it->is_string() ? it->get<std::string>() : VektaFramework::PlatformText::Dump(*it);
        onGetPlayerData(it.key(), value);
    }
}

void FbIgManager::OnPause() { onPause(); }

bool FbIgManager::OnMessage(const std::string& method, const std::string& argument) {
    using VektaFramework::PluginReport;
    const auto report = VektaFramework::FindPluginReport("FbIgManager", method);
    if (!report) return false;
    switch (*report) {
        case PluginReport::GetLeaderboard: OnGetLeaderboard(argument); return true;
        case PluginReport::GetPlayerData: OnGetPlayerData(argument); return true;
        case PluginReport::Pause: OnPause(); return true;
        case PluginReport::Login:
        case PluginReport::UpdateData:
        case PluginReport::LaunchFromGameCenter:
        case PluginReport::WithdrawSuccess:
        case PluginReport::BillingSuccess:
        case PluginReport::BillingFailed:
        case PluginReport::BillingCancelled:
        case PluginReport::AdLoadStart:
        case PluginReport::AdLoadSuccess:
        case PluginReport::AdLoadFailed:
        case PluginReport::AdShow:
        case PluginReport::AdShowEnd:
        case PluginReport::AdClose:
        case PluginReport::AdClick: return false;  // another object's
    }
    return false;
}

}  // namespace FbIg

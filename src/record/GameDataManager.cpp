#include "record/GameDataManager.h"

#include "engine/Log.h"
#include "platform/AdManager.h"
#include "platform/fbig/FbIgManager.h"

void GameDataManager::OnAwake() {
    // The adverts follow the record that is live at each call (it may be replaced or reset).
    VektaFramework::AdManager::advertsRemoved = [] { return HasInstance() && Instance()->data && Instance()->data->isNoAd; };
    FbIg::FbIgManager::onGetPlayerData += engine::Delegate<void(std::string, std::string)>(
        this, 1, [this](std::string key, std::string json) { OnGetPlayerData(key, json); });
    FbIg::FbIgManager::onPause += engine::Delegate<void()>(this, 2, [this] { Save(); });
}

void GameDataManager::OnDestroy() {
    FbIg::FbIgManager::onGetPlayerData -=
        engine::Delegate<void(std::string, std::string)>(this, 1, [](std::string, std::string) {});
    FbIg::FbIgManager::onPause -= engine::Delegate<void()>(this, 2, [] {});
}

bool GameDataManager::OnGetPlayerData(const std::string& key, const std::string& jsonStr) {
    if (key != DataName()) return false;
    auto record = Default();
    std::string error;
    VektaFramework::Repairs repairs;
    if (!record->FromJsonText(jsonStr, error, &repairs)) {
        engine::Log::Error("player data from the host was not used: " + error);
        return false;
    }
    // A value that had to be put right costs only itself; the rest of the host's record is used.
    if (!repairs.empty())
        engine::Log::Error("player data from the host: " + std::to_string(repairs.size()) +
                           " value(s) put right, the rest used (" + VektaFramework::RepairsText(repairs) + ")");
    SetData(std::move(record));
    return true;
}

void GameDataManager::DeleteUserData() {
    ResetData();
    data->tutorialStep = 1;
    data->SetDiamond(0);
}

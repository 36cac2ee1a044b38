#include "record/GameDataManager.h"

#include "engine/Log.h"

bool GameDataManager::OnGetPlayerData(const std::string& key, const std::string& jsonStr) {
    if (key != DataName()) return false;
    auto record = Default();
    std::string error;
    if (!record->FromJsonText(jsonStr, error)) {
        engine::Log::Error("player data from the host was not used: " + error);
        return false;
    }
    SetData(std::move(record));
    return true;
}

void GameDataManager::DeleteUserData() {
    ResetData();
    data->tutorialStep = 1;
    data->SetDiamond(0);
}

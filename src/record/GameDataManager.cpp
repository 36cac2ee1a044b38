#include "record/GameDataManager.h"

#include <limits>
#include <tuple>

#include "engine/Log.h"
#include "platform/AdManager.h"
#include "platform/fbig/FbIgManager.h"

void GameDataManager::OnAwake() {
    _startedFresh = !data || *data == *Default();
    _startedWithCount = data && data->saveCount > 0;
    _lastContent = ContentImage();
    // The adverts follow the record that is live at each call (it may be replaced or reset).
    VektaFramework::platformHooks.advertsRemoved = [] { return HasInstance() && Instance()->data && Instance()->data->isNoAd; };
    FbIg::FbIgManager::onGetPlayerData += engine::Delegate<void(std::string, std::string)>(
        this, 1, [this](const std::string& key, const std::string& json) { OnGetPlayerData(key, json); });
    FbIg::FbIgManager::onPause += engine::Delegate<void()>(this, 2, [this] { Save(); });
}

void GameDataManager::OnDestroy() {
    FbIg::FbIgManager::onGetPlayerData -=
        engine::Delegate<void(std::string, std::string)>(this, 1, [](const std::string&, const std::string&) {});
    FbIg::FbIgManager::onPause -= engine::Delegate<void()>(this, 2, [] {});
}

std::string GameDataManager::ContentImage() const {
    if (!data) return {};
    const std::int64_t count = data->saveCount;
    data->saveCount = 0;
    std::string image;
    data->AppendImage(image);
    data->saveCount = count;
    return image;
}

void GameDataManager::OnPreSave() {
    if (!_countWrites) return;
    // A write of the same game and settings again (a pause with nothing new) is no newer copy.
    std::string image = ContentImage();
    if (!data || image == _lastContent) return;
    _lastContent = std::move(image);
    if (data->saveCount < std::numeric_limits<std::int64_t>::max()) ++data->saveCount;
}

namespace {
// How much play a record holds, to compare two copies that carry no save count.
std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t> Progress(const GameData& g) {
    return {g.totalScore, g.round, g.bestScore, g.tutorialStep};
}
}  // namespace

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
    bool hostNewer = true;
    if (data && !_startedFresh) {
        if (_startedWithCount && record->saveCount > 0)
            hostNewer = record->saveCount > data->saveCount;
        else
            hostNewer = Progress(*record) > Progress(*data);
    }
    if (!hostNewer) {
        engine::Log::Info("player data: this device's record is newer than the host's; keeping it");
        return false;
    }
    SetData(std::move(record));
    _startedFresh = false;
    _startedWithCount = data->saveCount > 0;
    return true;
}

void GameDataManager::DeleteUserData() {
    ResetData();
    data->tutorialStep = 1;
    data->SetDiamond(0);
}

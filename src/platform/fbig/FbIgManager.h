#pragma once
// The Facebook Instant Games module. In this build the calls into the host do nothing; the store
// catalogue comes from the plugin's device data (falling back to the settings asset), and the
// host's reports arrive at OnGetLeaderboard, OnGetPlayerData and OnPause.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "framework/core/Singleton.h"
#include "platform/fbig/FbIgSetting.h"

namespace FbIg {

class FbIgManager : public VektaFramework::SceneSingleton<FbIgManager> {
public:
    static engine::Event<std::string> onGetLeaderboard;
    static engine::Event<std::string, std::string> onGetPlayerData;
    static engine::Event<> onPause;

    // The device data's catalogue (read afresh), else the settings asset's own list.
    std::shared_ptr<const std::vector<PurchaseCatalog>> GetPurchaseCatalogs();

    void UploadScore(long long score, int idx);
    void GetLeaderboard(int idx);
    void SetPlayerData(const std::string& key, const std::string& jsonStr);
    void GetPlayerData(const std::string& key);
    void Share();

    void OnGetLeaderboard(const std::string& data);
    void OnGetPlayerData(const std::string& jsonStr);
    void OnPause();

    bool OnMessage(const std::string& method, const std::string& argument) override;

private:
    bool CheckBoard(const char* op, int idx) const;
};

}  // namespace FbIg

#pragma once
// The Facebook Instant Games module. Without a host (see FbIgHost) the calls into it do nothing; the store
// catalogue comes from the plugin's device data (falling back to the settings asset), and the
// host's reports arrive at OnGetLeaderboard, OnGetPlayerData and OnPause.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "framework/core/Singleton.h"
#include "platform/fbig/FbIgSetting.h"

namespace FbIg {

// The Instant Games host, where the game runs inside one (the browser build's page bridge).
// Its answers come back through FbIgManager's reports (OnGetPlayerData, OnGetLeaderboard).
class FbIgHost {
public:
    virtual ~FbIgHost() = default;
    virtual void UploadScore(const std::string& leaderboard, long long score) = 0;
    virtual void GetLeaderboard(const std::string& leaderboard) = 0;
    virtual void SetPlayerData(const std::string& key, const std::string& jsonStr) = 0;
    virtual void GetPlayerData(const std::string& key) = 0;
    virtual void Share() = 0;
};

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

    // The host the calls go to; none (the calls do nothing) unless the platform installs one.
    static void SetHost(std::shared_ptr<FbIgHost> host);
    static FbIgHost* host();

private:
    bool CheckBoard(const char* op, int idx) const;
};

}  // namespace FbIg

#pragma once
// The server player model: the stored GxUserData record plus the lists and maps rebuilt from each
// answer (withdrawal tiers and records, rankings, ranking rewards), and the eligibility queries.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/DataSingleton.h"
#include "engine/Event.h"
#include "server/GxDataTypes.h"
#include "server/GxUserData.h"

namespace Gxtech {

class GxDataManager : public VektaFramework::DataSingleton<GxDataManager, GxUserData> {
public:
    using Json = nlohmann::ordered_json;

    std::vector<GxWithdrawConfig> withdrawConfigs;
    std::vector<GxWithdrawRecord> withdrawRecords;
    std::map<std::string, GxRankData> myRankDatas;
    std::map<std::string, std::vector<GxRankData>> rankDatas;
    std::map<std::string, std::vector<GxRankWithdrawConfig>> rankWithdrawConfigs;
    std::vector<GxRankWithdrawRecord> rankWithdrawRecords;
    std::vector<GxRankRewardData> myRewards;

    inline static engine::Event<> onWithdrawConfigs;
    inline static engine::Event<> onWithdrawRecords;
    inline static engine::Event<> onRankWithdrawConfigs;
    inline static engine::Event<> onRankWithdrawRecords;
    inline static engine::Event<> onGetMyRankReward;
    inline static engine::Event<bool> onGetRankData;  // only me

    std::shared_ptr<GxUserData> Default() override { return std::make_shared<GxUserData>(); }
    // The login chain: login, "getLate", "getAdId" and the game configuration, sent at once.
    void Init() override;

    void OnWithdrawConfig(const Json& obj);
    void OnWithdrawRecord(const Json& arr);
    void OnGetRankData(const Json& obj, const std::string& rankName, bool onlyMe);
    void OnRankWithdrawConfig(const Json& obj);
    void OnRankWithdrawRecord(const Json& arr);
    void OnGetRankRewardData(const Json& arr);
    void OnGetCustomData(const Json& obj);
    // The device data changed: upload a new nickname or picture.
    void OnSetCustomData();

    // A request that carried `sentToken` was refused for want of a valid session token ("-401"):
    // the player logs in again, quietly, once a run (a server that refuses every token is not
    // asked again and again). The login carries the refused token: it is how the server knows the
    // player (it renews a player's own token that has expired; a login with the player's id and
    // no token would make a new player, and the bests and the rest would stay with the old one).
    // The token is kept until a login answer replaces it. A refusal of a request sent with an
    // older token than the player's now changes nothing; nor does one while a login is on its way.
    void OnTokenRefused(const std::string& sentToken);
    // A login answer (or its failure) has arrived.
    void LoginFinished() { loginInFlight_ = false; }
    // Whether the quiet login again has been used up in this run.
    bool quietLoginUsed() const { return quietLoginUsed_; }

    bool IsWithdrawn(std::int32_t index) const;
    std::int32_t GetWithdrawVideoLimit(std::int32_t id) const;
    // -1: no such tier or its video limit not met; 0: withdrawn; 1: ready.
    std::int32_t GetWithdrawStatus(std::int32_t index) const;
    // The first tier not withdrawn yet; none when every tier is.
    std::optional<GxWithdrawConfig> GetCurWithdrawConfig() const;
    // Some tier is open and its login-day, video and level (`limit`) requirements are met.
    bool AnyValidWithdraw(std::int32_t limit) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The player id and counters reach storage in the frame they change: a player killed after
    // the login answer keeps its server player instead of making a new one at the next start.
    bool IsSaveOnChange() override { return true; }

private:
    bool loginInFlight_ = false;
    bool quietLoginUsed_ = false;
};

}  // namespace Gxtech

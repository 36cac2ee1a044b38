#pragma once
// The game-server operations: fire-and-forget calls whose answers update the server player
// model (GxDataManager) and are announced through GxHttpResponseEvent.
//
// Start-up calls GxHttpRequest::Init() once: it installs the request builder and sends the login
// chain (login, the two remote-configuration requests and the game configuration).
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "server/GxRequestHelper.h"

namespace Gxtech {

class GxHttpRequest {
public:
    // None until Init; every request does nothing while it is none.
    static std::shared_ptr<GxRequestHelper> helper;

    static void Init();
    static void Init(std::shared_ptr<GxRequestHelper> h);

    static void RequestLogin();
    static void RequestBindWx();
    static void RequestPlayerData();
    static void RequestWithdraw(std::int32_t id);
    static void RequestWithdrawConfig();
    static void RequestWithdrawRecord();
    static void RequestUploadData(const std::string& key, const nlohmann::ordered_json& value, bool isRank);
    static void RequestUploadData(const nlohmann::ordered_json& userData);
    static void RequestUploadVideoEvent();
    static void RequestRankData(const std::string& rankName, bool onlyMe);
    static void RequestRankWithdrawConfig();
    static void RequestMyRankReward();
    static void RequestRankWithdrawRecord();
    static void RequestRankWithdraw(const std::string& rankName, std::int32_t sort, const std::string& recordDate);
    // The game's own actions (a server that does not know them answers with its failure, and
    // `failed` hears of it; neither callback runs before Init).
    //
    // A finished game's bests and its run: "updatePlayerData" with "rankInfo" = the text of
    // `rankInfo` (each ranking's name and value) and "run" = the run's text.
    static void RequestUploadRun(const nlohmann::ordered_json& rankInfo, const std::string& run,
                                 std::function<void(const nlohmann::ordered_json&)> done,
                                 std::function<void(const std::string&)> failed);
    // The day's board ("dailyGet"); the start of the day's ranked attempt ("dailyStart", "day").
    static void RequestDaily(std::function<void(const nlohmann::ordered_json&)> done,
                             std::function<void(const std::string&)> failed);
    static void RequestDailyStart(std::int32_t day, std::function<void(const nlohmann::ordered_json&)> done,
                                  std::function<void(const std::string&)> failed);
    // The run of a ranking's first place ("runGet", "rankName").
    static void RequestTopRun(const std::string& rankName, std::function<void(const nlohmann::ordered_json&)> done,
                              std::function<void(const std::string&)> failed);
    // `api` is "getLate" or "getAdId".
    static void RequestCustomData(const std::string& api);
    static void RequestGameConfig();
};

}  // namespace Gxtech

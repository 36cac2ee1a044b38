#pragma once
// Parsers of the game-server answers into the server player model. Members are read by name;
// missing or malformed numbers read as 0 and texts as empty, so a parser never fails.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/GxDataTypes.h"

namespace Gxtech {

struct GxDataHelper {
    using Json = nlohmann::ordered_json;
    // An object whose members are the tiers: id = member name.
    static std::vector<GxWithdrawConfig> MakeWithdrawConfigs(const Json& obj);
    static std::vector<GxWithdrawRecord> MakeWithdrawRecords(const Json& arr);
    // None when `obj` is not an object. A JSON null "nickname" names the player "游客" followed
    // by the player id read so far.
    static std::optional<GxRankData> MakeRankData(const Json& obj);
    // The "mine" member of a rank answer; every field at its default when it is missing.
    static GxRankData MakeMyRankData(const Json& obj);
    // The "data" list of a rank answer (entries that are not objects are skipped).
    static std::vector<GxRankData> MakeRankDatas(const Json& obj);
    static std::map<std::string, std::vector<GxRankWithdrawConfig>> MakeRankWithdrawConfigs(const Json& obj);
    static std::vector<GxRankWithdrawRecord> MakeRankWithdrawRecords(const Json& arr);
    static std::vector<GxRankRewardData> MakeRankRewardDatas(const Json& arr);
    // Hands "late", "realname" and "adid" of a custom-data answer to the device data.
    static void HandleCustomData(const Json& obj);
};

}  // namespace Gxtech

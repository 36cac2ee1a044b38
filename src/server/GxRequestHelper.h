#pragma once
// Builds the request objects of the game-server protocol.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace Gxtech {

class GxRequestHelper {
public:
    virtual ~GxRequestHelper() = default;
    // {"action", "playerid", "packagename", "version", "channel"} in this order, then "token"
    // once the player has one.
    virtual nlohmann::ordered_json MakeBasePostData(const std::string& action);
    // The player-data members asked for by getPlayerData.
    virtual nlohmann::ordered_json MakeUserRequestDatas();

    // The version text with its dots removed, read as a decimal number ("1.0.3" gives 103); none
    // when that is not a 32-bit decimal number.
    static std::optional<std::int32_t> VersionNumber(const std::string& version);
};

}  // namespace Gxtech

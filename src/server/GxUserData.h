#pragma once
// What the game server says about the player, kept across runs under the store key "GxUserData".
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Gxtech {

class GxUserData {
public:
    std::int32_t playerId = 0;   // server player id, sent with every request
    std::string openId;          // social-login open id
    std::string nickname;
    std::string avatarUrl;
    std::int32_t loginDay = 0;
    std::int32_t continuousLoginDay = 0;
    std::int32_t videoNum = 0;
    std::int32_t totalCash = 0;
    std::int32_t totalPay = 0;
    std::int32_t maxLevel = 0;
    std::vector<std::int32_t> withdrawRecord;  // per withdrawal tier: 1 once withdrawn

    // The stored form: one member per field, named like the field.
    nlohmann::ordered_json ToJson() const;
    // Reads a stored record; members that are missing or malformed keep their defaults (and are
    // reported), so a damaged record never loses the members that are still good.
    static GxUserData FromJson(const nlohmann::ordered_json& j);

    bool operator==(const GxUserData&) const = default;
};

}  // namespace Gxtech

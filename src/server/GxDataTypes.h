/*
 * Plain value records for withdrawal tiers, rankings and rewards, with zero or empty defaults and
 * memberwise equality, so whole lists of them can be compared with ==.
 */
#pragma once
// Records built from game-server answers (never stored; rebuilt from each answer).
#include <cstdint>
#include <string>

namespace Gxtech {

struct GxWithdrawConfig {
    // Kept as text here, while GxHttpRequest::RequestWithdraw takes the tier as a 32-bit integer.
    std::string id;
    std::int32_t cash = 0;
    std::int32_t loginDayLimit = 0;
    std::int32_t videoNumLimit = 0;
    std::int32_t levelLimit = 0;
    // Defaulted, so a field added later joins the comparison by itself.
    bool operator==(const GxWithdrawConfig&) const = default;
};

struct GxWithdrawRecord {
    std::int32_t orderId = 0;
    std::int32_t status = 0;
    std::string type;
    std::int32_t cash = 0;
    std::int32_t degree = 0;
    std::string insertTime;
    bool operator==(const GxWithdrawRecord&) const = default;
};

struct GxRankData {
    std::int32_t playerId = 0;
    std::string nickName;
    std::string avatarUrl;
    std::int32_t index = 0;
    std::int32_t value = 0;
    // Both must be positive, so a default-built record is not valid, and neither is index 3 with
    // value 0.
    bool IsValid() const { return index > 0 && value > 0; }
    bool operator==(const GxRankData&) const = default;
};

struct GxRankWithdrawConfig {
    std::int32_t degree = 0;
    std::int32_t startIndex = 0;
    std::int32_t endIndex = 0;
    std::int32_t cash = 0;
    std::string title;
    bool operator==(const GxRankWithdrawConfig&) const = default;
};

struct GxRankWithdrawRecord {
    std::int32_t orderId = 0;
    std::int32_t status = 0;
    std::string rankName;
    std::int32_t rankIndex = 0;
    std::int32_t cash = 0;
    std::string recordDate;
    std::string insertTime;
    bool operator==(const GxRankWithdrawRecord&) const = default;
};

struct GxRankRewardData {
    std::string rankName;
    std::int32_t rankIndex = 0;
    std::int32_t rankValue = 0;
    std::int32_t reward = 0;
    std::string recordDate;
    std::string validDate;
    // False until set, so a reward that was never filled in does not count as valid.
    bool isValid = false;
    bool operator==(const GxRankRewardData&) const = default;
};

}  // namespace Gxtech

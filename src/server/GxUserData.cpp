#include "server/GxUserData.h"

#include <limits>
#include <string>

#include "data/DataFields.h"

namespace Gxtech {
TS_DATA_RECORD_IMPL(GxUserData)

void GxUserData::Repair(VektaFramework::Repairs& r) {
    using VektaFramework::KeepWithin;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The server numbers its players from 1; 0 means none yet. Another number is not a player the
    // server made: the next login asks for one again.
    KeepWithin(r, "playerId", playerId, 0, kMax);
    KeepWithin(r, "loginDay", loginDay, 0, kMax);
    KeepWithin(r, "continuousLoginDay", continuousLoginDay, 0, kMax);
    KeepWithin(r, "videoNum", videoNum, 0, kMax);
    KeepWithin(r, "totalCash", totalCash, 0, kMax);
    KeepWithin(r, "totalPay", totalPay, 0, kMax);
    KeepWithin(r, "maxLevel", maxLevel, 0, kMax);
    // Each withdrawal tier is 0 (open) or 1 (withdrawn).
    for (size_t i = 0; i < withdrawRecord.size(); ++i)
        KeepWithin(r, ("withdrawRecord[" + std::to_string(i) + "]").c_str(), withdrawRecord[i], 0, 1);
}
}  // namespace Gxtech

#pragma once
// What the game-server answers announce. Each event starts holding one handler that does nothing.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Event.h"

namespace Gxtech {

struct GxHttpResponseEvent {
    using Json = nlohmann::ordered_json;
    inline static engine::Event<std::int32_t> onLoginSuccess;  // player id
    inline static engine::Event<> onBindWechatSuccess;
    inline static engine::Event<const Json&> onGetPlayerData;                          // the "data" object
    inline static engine::Event<std::int32_t> onWithdrawSuccess;                       // tier id
    inline static engine::Event<const Json&> onWithdrawConfig;                         // the "withdrawConfig" object
    inline static engine::Event<const Json&> onWithdrawRecord;                         // the "data" array
    inline static engine::Event<const Json&, const std::string&, bool> onGetRankData;  // answer, rank name, only me
    // A rank request that failed (no answer, or an error answer): rank name, only me. A screen
    // waiting for the ranking shows that it cannot have it.
    inline static engine::Event<const std::string&, bool> onGetRankDataFailed;
    inline static engine::Event<const Json&> onRankWithdrawConfig;  // the "withdrawConfig" object
    inline static engine::Event<const Json&> onRankWithdrawRecord;  // the "data" array
    inline static engine::Event<const Json&> onGetRankRewardData;   // the "data" array
    inline static engine::Event<> onRankWithdrawSuccess;
    inline static engine::Event<const Json&> onGetCustomData;  // the whole answer
    inline static engine::Event<const Json&> onGetGameConfig;  // the "gameConfig" object

    // Back to the single do-nothing handler each (the world's reset calls it).
    static void ClearAll();
};

}  // namespace Gxtech

#pragma once
// The "action" texts of the game-server protocol.
namespace Gxtech {

struct GxApiAction {
    static constexpr const char* ACTION_LOGIN = "login";
    static constexpr const char* ACTION_BIND_WX = "bindWxOpenid";
    static constexpr const char* ACTION_GET_PLAYER_DATA = "getPlayerData";
    static constexpr const char* ACTION_WITHDRAW = "withdraw";
    static constexpr const char* ACTION_GET_WITHDRAW_CONFIG = "getWithdrawConfig";
    static constexpr const char* ACTION_GET_WITHDRAW_RECORD = "withdrawRecord";
    static constexpr const char* ACTION_UPLOAD_DATA = "updatePlayerData";
    static constexpr const char* ACTION_GET_RANK_DATA = "rankGet";
    static constexpr const char* ACTION_RANK_WITHDRAW_CONFIG = "getWeekRankWithdrawConfig";
    static constexpr const char* ACTION_GET_RANK_REWARD = "getWeekRankCanWithdrawData";
    static constexpr const char* ACTION_RANK_WITHDRAW_RECORD = "weekRankWithdrawRecord";
    static constexpr const char* ACTION_RANK_WITHDRAW = "weekRankWithdraw";
    static constexpr const char* ACTION_GET_LATE = "getLate";
    static constexpr const char* ACTION_GET_AD_CONFIG = "getAdId";
    static constexpr const char* ACTION_GET_GAME_CONFIG = "getGameConfig";
    // The game's own actions beside the protocol's fifteen: the day's board, the start of its
    // ranked attempt, and the run of a ranking's first place.
    static constexpr const char* ACTION_GET_DAILY = "dailyGet";
    static constexpr const char* ACTION_START_DAILY = "dailyStart";
    static constexpr const char* ACTION_GET_RUN = "runGet";
};

}  // namespace Gxtech

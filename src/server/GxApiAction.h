/*
 * Keeps the request names of the game server in one place, so that callers pass a constant instead
 * of typing the text.
 */
#pragma once
// The "action" texts of the game-server protocol.
namespace Gxtech {

// Each text goes by the server's spelling, not by the constant's name: ACTION_UPLOAD_DATA is
// "updatePlayerData" and ACTION_GET_AD_CONFIG is "getAdId". Renaming a constant is harmless to the
// protocol; changing its text is not.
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
    // GxDataManager::Init requests this one and ACTION_GET_AD_CONFIG as custom data.
    static constexpr const char* ACTION_GET_LATE = "getLate";
    static constexpr const char* ACTION_GET_AD_CONFIG = "getAdId";
    static constexpr const char* ACTION_GET_GAME_CONFIG = "getGameConfig";
};

}  // namespace Gxtech

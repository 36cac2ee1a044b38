#pragma once
// What the game server says about the player, kept across runs under the store key "GxUserData".
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataBase.h"

namespace Gxtech {

class GxUserData : public VektaFramework::DataBase {
    TS_DATA_RECORD(GxUserData)
public:
    std::int32_t playerId = 0;  // server player id, sent with every request
    std::string openId;         // social-login open id
    std::string nickname;
    std::string avatarUrl;
    std::int32_t loginDay = 0;
    std::int32_t continuousLoginDay = 0;
    std::int32_t videoNum = 0;
    std::int32_t totalCash = 0;
    std::int32_t totalPay = 0;
    std::int32_t maxLevel = 0;
    std::vector<std::int32_t> withdrawRecord;  // per withdrawal tier: 1 once withdrawn
    // The session token of the last login: it proves to the server who sends a request. Empty
    // before the first login with a server that gives tokens (and in records written before
    // tokens existed: the next login brings one). Never written to a log.
    std::string token;

    template <class V>
    void VisitFields(V& v) {
        v("playerId", playerId);
        v("openId", openId);
        v("nickname", nickname);
        v("avatarUrl", avatarUrl);
        v("loginDay", loginDay);
        v("continuousLoginDay", continuousLoginDay);
        v("videoNum", videoNum);
        v("totalCash", totalCash);
        v("totalPay", totalPay);
        v("maxLevel", maxLevel);
        v("withdrawRecord", withdrawRecord);
        v("token", token);
    }
    // Ids and counters are never negative; withdrawal tiers are 0 or 1.
    void Repair(VektaFramework::Repairs& repairs) override;
};

}  // namespace Gxtech

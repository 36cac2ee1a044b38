/*
 * Turns the JSON answers of the game server into the structures that GxDataManager stores. Fields
 * mostly pass through two small readers that replace an absent or unusable value with 0 or an
 * empty text, and a container of the wrong kind gives an empty result, so callers need no error
 * path. Rank entries are instead read in a single walk over their members. Custom data returns
 * nothing: its values go straight to PlatformManager.
 */
#include "server/GxDataHelper.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformManager.h"
#include "platform/UDataKey.h"
#include "server/GxJson.h"
#include "server/GxParamKey.h"

namespace Gxtech {

using json::Json;
using K = GxParamKey;

namespace {

// Absent, null and unconvertible values all come out as 0, so a caller cannot tell them from a 0
// the server really sent.
std::int32_t Int(const Json& obj, const char* key) {
    const Json* v = json::Member(obj, key);
    if (!v || v->is_null()) return 0;
    return json::ToInt(*v).value_or(0);
}

std::string Text(const Json& obj, const char* key) {
    const Json* v = json::Member(obj, key);
    if (!v || v->is_null()) return {};
    return json::ToText(*v).value_or(std::string());
}

}  // namespace

std::vector<GxWithdrawConfig> GxDataHelper::MakeWithdrawConfigs(const Json& obj) {
    std::vector<GxWithdrawConfig> out;
    if (!obj.is_object()) return out;
    // The ordered JSON type keeps members in the order of the answer, and so does this list.
    // GxDataManager addresses tiers by their position here, so sorting or skipping entries would
    // pair them with the wrong withdrawal marks.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const Json& tier = it.value();
        GxWithdrawConfig c;
        c.id = it.key();
        c.cash = Int(tier, K::kCash);
        c.loginDayLimit = Int(tier, K::kLoginDayLimit);
        c.videoNumLimit = Int(tier, K::kVideoNumLimit);
        c.levelLimit = Int(tier, K::kLevelLimit);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<GxWithdrawRecord> GxDataHelper::MakeWithdrawRecords(const Json& arr) {
    std::vector<GxWithdrawRecord> out;
    // An answer that is not a list reads the same as a player without withdrawals.
    if (!arr.is_array()) return out;
    for (const auto& e : arr) {
        GxWithdrawRecord r;
        r.orderId = Int(e, K::kOrderId);
        r.status = Int(e, K::kStatus);
        r.cash = Int(e, K::kCash);
        r.insertTime = Text(e, K::kInsertTime);
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<GxRankData> GxDataHelper::MakeRankData(const Json& obj) {
    if (!obj.is_object()) return std::nullopt;
    GxRankData d;
    // Members are taken in the order they arrive, which matters for a null nickname: with a player
    // id of 7 already read the name becomes "游客7", while an id that follows the nickname is not
    // yet in d and the default id is used. Unknown members are ignored.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == K::kPlayerId)
            d.playerId = json::ToInt(v).value_or(0);
        else if (key == K::kNickname)
            d.nickName = v.is_null() ? "游客" + std::to_string(d.playerId) : json::ToText(v).value_or(std::string());
        else if (key == K::kAvatarUrl)
            d.avatarUrl = json::ToText(v).value_or(std::string());
        else if (key == K::kRankIndex)
            d.index = json::ToInt(v).value_or(0);
        else if (key == K::kValue)
            d.value = json::ToInt(v).value_or(0);
    }
    return d;
}

GxRankData GxDataHelper::MakeMyRankData(const Json& obj) {
    const Json* mine = json::Member(obj, K::kMine);
    if (!mine) return {};
    // A "mine" that is present but not an object, such as null, also gives the defaults.
    return MakeRankData(*mine).value_or(GxRankData{});
}

std::vector<GxRankData> GxDataHelper::MakeRankDatas(const Json& obj) {
    std::vector<GxRankData> out;
    const Json* data = json::Member(obj, K::kData);
    if (!data || !data->is_array()) return out;
    for (const auto& e : *data)
        if (auto d = MakeRankData(e)) out.push_back(std::move(*d));
    return out;
}

std::map<std::string, std::vector<GxRankWithdrawConfig>> GxDataHelper::MakeRankWithdrawConfigs(const Json& obj) {
    std::map<std::string, std::vector<GxRankWithdrawConfig>> out;
    if (!obj.is_object()) return out;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // The entry is created before the value is checked, so a ranking whose value is not a list
        // still appears in the map, with no tiers. Clearing makes the last list win should a name
        // come twice.
        auto& list = out[it.key()];
        list.clear();
        if (!it.value().is_array()) continue;
        for (const auto& e : it.value()) {
            GxRankWithdrawConfig c;
            c.degree = Int(e, K::kDegree);
            c.startIndex = Int(e, K::kStartIndex);
            c.endIndex = Int(e, K::kEndIndex);
            c.cash = Int(e, K::kCash);
            c.title = Text(e, K::kTitle);
            list.push_back(std::move(c));
        }
    }
    return out;
}

std::vector<GxRankWithdrawRecord> GxDataHelper::MakeRankWithdrawRecords(const Json& arr) {
    std::vector<GxRankWithdrawRecord> out;
    if (!arr.is_array()) return out;
    for (const auto& e : arr) {
        GxRankWithdrawRecord r;
        r.orderId = Int(e, K::kOrderId);
        r.status = Int(e, K::kStatus);
        r.rankName = Text(e, K::kRankName);
        r.rankIndex = Int(e, K::kRankIndex);
        r.cash = Int(e, K::kCash);
        r.recordDate = Text(e, K::kRecordDate);
        r.insertTime = Text(e, K::kInsertTime);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<GxRankRewardData> GxDataHelper::MakeRankRewardDatas(const Json& arr) {
    std::vector<GxRankRewardData> out;
    if (!arr.is_array()) return out;
    for (const auto& e : arr) {
        GxRankRewardData r;
        r.rankName = Text(e, K::kRankName);
        r.rankIndex = Int(e, K::kRankIndex);
        r.rankValue = Int(e, K::kRankValue);
        // The reward travels under the same member name as the cash of the withdrawal lists.
        r.reward = Int(e, K::kCash);
        r.recordDate = Text(e, K::kRecordDate);
        r.validDate = Text(e, K::kValidDay);
        // Only 1 counts as valid; a missing or malformed flag reads as 0 and leaves the reward
        // invalid.
        r.isValid = Int(e, K::kIsValid) == 1;
        out.push_back(std::move(r));
    }
    return out;
}

void GxDataHelper::HandleCustomData(const Json& obj) {
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == K::kLate || key == K::kRealName) {
            // Converted directly and not through Int, because its fallback of 0 would be written
            // over the device's value as if the server had sent it.
            auto n = json::ToInt(v);
            if (!n) {
                engine::Log::Warning("game server: custom data \"" + key + "\" is not a 32-bit integer; not applied");
                // Skips this member only; the others in the same answer are still applied.
                continue;
            }
            VektaFramework::PlatformManager::Instance()->SetData(
                key == K::kLate ? VektaFramework::UDataKey::kNativePress : VektaFramework::UDataKey::kRealName, *n);
        } else if (key == K::kAdId) {
            // Stored as JSON text whatever its shape, so the structure is left to whoever reads
            // the advert configuration.
            VektaFramework::PlatformManager::Instance()->SetData(VektaFramework::UDataKey::kAdConfig, json::Compact(v));
        }
    }
}

}  // namespace Gxtech

#include "server/GxUserData.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "server/GxJson.h"

namespace Gxtech {

nlohmann::ordered_json GxUserData::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["playerId"] = playerId;
    j["openId"] = openId;
    j["nickname"] = nickname;
    j["avatarUrl"] = avatarUrl;
    j["loginDay"] = loginDay;
    j["continuousLoginDay"] = continuousLoginDay;
    j["videoNum"] = videoNum;
    j["totalCash"] = totalCash;
    j["totalPay"] = totalPay;
    j["maxLevel"] = maxLevel;
    j["withdrawRecord"] = withdrawRecord;
    return j;
}

GxUserData GxUserData::FromJson(const nlohmann::ordered_json& j) {
    GxUserData d;
    if (!j.is_object()) {
        engine::Log::Error("GxUserData: the stored record is not an object; using defaults");
        return d;
    }
    auto num = [&](const char* key, std::int32_t& out) {
        const auto* v = json::Member(j, key);
        if (!v || v->is_null()) return;
        if (v->is_number()) {
            if (auto n = json::ToInt(*v)) {
                out = *n;
                return;
            }
        }
        engine::Log::Error(std::string("GxUserData: \"") + key + "\" is not a 32-bit integer; keeping its default");
    };
    auto text = [&](const char* key, std::string& out) {
        const auto* v = json::Member(j, key);
        if (!v || v->is_null()) return;
        if (v->is_string()) out = v->get<std::string>();
        else engine::Log::Error(std::string("GxUserData: \"") + key + "\" is not a text; keeping its default");
    };
    num("playerId", d.playerId);
    text("openId", d.openId);
    text("nickname", d.nickname);
    text("avatarUrl", d.avatarUrl);
    num("loginDay", d.loginDay);
    num("continuousLoginDay", d.continuousLoginDay);
    num("videoNum", d.videoNum);
    num("totalCash", d.totalCash);
    num("totalPay", d.totalPay);
    num("maxLevel", d.maxLevel);
    if (const auto* w = json::Member(j, "withdrawRecord"); w && !w->is_null()) {
        std::vector<std::int32_t> list;
        bool good = w->is_array();
        if (good)
            for (const auto& e : *w) {
                auto n = e.is_number() ? json::ToInt(e) : std::nullopt;
                if (!n) {
                    good = false;
                    break;
                }
                list.push_back(*n);
            }
        if (good) d.withdrawRecord = std::move(list);
        else engine::Log::Error("GxUserData: \"withdrawRecord\" is not a list of integers; keeping it empty");
    }
    return d;
}

}  // namespace Gxtech

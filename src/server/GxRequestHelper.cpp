/*
 * Builds the JSON that requests start from: the action, the player, the app and, once there is
 * one, the session token. Player id and token are read from the shared model at each call, so a
 * request built after a login carries the new ones.
 */
#include "server/GxRequestHelper.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformManager.h"
#include "platform/UDataKey.h"
#include "server/GxDataManager.h"
#include "server/GxParamKey.h"

namespace Gxtech {

// Drops the dots and reads the remaining digits as one number: "1.2.3" gives 123 and "1.2.10"
// gives 1210.
std::optional<std::int32_t> GxRequestHelper::VersionNumber(const std::string& version) {
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    std::int32_t out = 0;
    const char* b = digits.data();
    const char* e = digits.data() + digits.size();
    auto [p, ec] = std::from_chars(b, e, out);
    // None for a text without digits, with any other character left over, or with a number beyond
    // 32 bits.
    if (b == e || ec != std::errc() || p != e) return std::nullopt;
    return out;
}

nlohmann::ordered_json GxRequestHelper::MakeBasePostData(const std::string& action) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j[GxParamKey::kAction] = action;
    j[GxParamKey::kPlayerId] = GxDataManager::Instance()->data->playerId;
    j[GxParamKey::kPackageName] = engine::Application::identifier();
    const std::string& v = engine::Application::version();
    auto number = VersionNumber(v);
    if (!number) engine::Log::Error("game server: the app version \"" + v + "\" is not a dotted number; sending 0");
    // A version that can't be read does not stop the request; it goes out with 0.
    j[GxParamKey::kVersion] = number.value_or(0);
    j[GxParamKey::kChannel] = VektaFramework::PlatformDataHelper::GetChannel();
    // After the base members, once a login gave one: the session token that says who is asking.
    const std::string& token = GxDataManager::Instance()->data->token;
    if (!token.empty()) j[GxParamKey::kToken] = token;
    return j;
}

// Lists names only, without values. GetPlayerDataResponse handles the members that come back under
// them.
nlohmann::ordered_json GxRequestHelper::MakeUserRequestDatas() {
    return nlohmann::ordered_json::array({GxParamKey::kNickname, GxParamKey::kAvatarUrl, GxParamKey::kTotalCash,
                                          GxParamKey::kVideoNum, GxParamKey::kLoginDay, GxParamKey::kContinuousLoginDay,
                                          GxParamKey::kTotalPay, GxParamKey::kWithdrawRecord, GxParamKey::kMaxLevel,
                                          GxParamKey::kOpenId});
}

}  // namespace Gxtech

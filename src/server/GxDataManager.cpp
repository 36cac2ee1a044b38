/*
 * Keeps the client's picture of the server player and answers questions about withdrawals. Init
 * sends the first requests; answers arrive as GxHttpResponseEvent events, whose handlers rebuild a
 * list or map through GxDataHelper and then raise this class's own event, so listeners find the
 * new data in place. The withdrawal queries join the tiers to the stored record by position: entry
 * i of withdrawConfigs belongs to entry i of data->withdrawRecord.
 */
#include "server/GxDataManager.h"

#include <nlohmann/json.hpp>

#include "platform/PlatformDataHelper.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformManager.h"
#include "platform/UDataKey.h"
#include "server/GxApiAction.h"
#include "server/GxDataHelper.h"
#include "server/GxHttpRequest.h"
#include "server/GxHttpResponseEvent.h"

namespace Gxtech {

void GxDataManager::Init() {
    // Raised only when a helper exists: without one RequestLogin returns without sending, and with
    // no answer to lower the flag, OnTokenRefused would be blocked.
    loginInFlight_ = GxHttpRequest::helper != nullptr;
    GxHttpRequest::RequestLogin();
    GxHttpRequest::RequestCustomData(GxApiAction::ACTION_GET_LATE);
    GxHttpRequest::RequestCustomData(GxApiAction::ACTION_GET_AD_CONFIG);
    GxHttpRequest::RequestGameConfig();
}

void GxDataManager::OnTokenRefused(const std::string& sentToken) {
    if (sentToken != data->token) return;  // a newer token came since that request left
    if (loginInFlight_ || quietLoginUsed_ || !GxHttpRequest::helper) return;
    // Both flags go up before the request leaves, so a further refusal, even one raised during the
    // send, stops at the test above.
    quietLoginUsed_ = true;
    loginInFlight_ = true;
    GxHttpRequest::RequestLogin();
}

void GxDataManager::OnEnable() {
    using E = GxHttpResponseEvent;
    E::onWithdrawConfig += engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnWithdrawConfig);
    E::onWithdrawRecord += engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnWithdrawRecord);
    E::onGetRankData += engine::Event<const Json&, const std::string&, bool>::Handler::Bind(this, &GxDataManager::OnGetRankData);
    E::onRankWithdrawConfig += engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnRankWithdrawConfig);
    E::onRankWithdrawRecord += engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnRankWithdrawRecord);
    E::onGetRankRewardData += engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnGetRankRewardData);
    E::onGetCustomData += engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnGetCustomData);
    VektaFramework::PlatformEvent::updateDataEvent += engine::Event<>::Handler::Bind(this, &GxDataManager::OnSetCustomData);
}

void GxDataManager::OnDisable() {
    using E = GxHttpResponseEvent;
    // Each handler is rebuilt from the same object and method that OnEnable bound, which is how
    // the event finds the one to remove. Keep the two lists in step: a handler added only in
    // OnEnable would stay attached after disabling.
    E::onWithdrawConfig -= engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnWithdrawConfig);
    E::onWithdrawRecord -= engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnWithdrawRecord);
    E::onGetRankData -= engine::Event<const Json&, const std::string&, bool>::Handler::Bind(this, &GxDataManager::OnGetRankData);
    E::onRankWithdrawConfig -= engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnRankWithdrawConfig);
    E::onRankWithdrawRecord -= engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnRankWithdrawRecord);
    E::onGetRankRewardData -= engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnGetRankRewardData);
    E::onGetCustomData -= engine::Event<const Json&>::Handler::Bind(this, &GxDataManager::OnGetCustomData);
    VektaFramework::PlatformEvent::updateDataEvent -= engine::Event<>::Handler::Bind(this, &GxDataManager::OnSetCustomData);
}

void GxDataManager::OnWithdrawConfig(const Json& obj) {
    withdrawConfigs = GxDataHelper::MakeWithdrawConfigs(obj);
    onWithdrawConfigs();
}

void GxDataManager::OnWithdrawRecord(const Json& arr) {
    withdrawRecords = GxDataHelper::MakeWithdrawRecords(arr);
    onWithdrawRecords();
}

void GxDataManager::OnGetRankData(const Json& obj, const std::string& rankName, bool onlyMe) {
    // The player's own entry is replaced by both kinds of answer, the ranking list only by a full
    // one. An only-me answer thus leaves the list fetched earlier on show.
    myRankDatas[rankName] = GxDataHelper::MakeMyRankData(obj);
    if (!onlyMe) rankDatas[rankName] = GxDataHelper::MakeRankDatas(obj);
    onGetRankData(onlyMe);
}

void GxDataManager::OnRankWithdrawConfig(const Json& obj) {
    rankWithdrawConfigs = GxDataHelper::MakeRankWithdrawConfigs(obj);
    onRankWithdrawConfigs();
}

void GxDataManager::OnRankWithdrawRecord(const Json& arr) {
    rankWithdrawRecords = GxDataHelper::MakeRankWithdrawRecords(arr);
    onRankWithdrawRecords();
}

void GxDataManager::OnGetRankRewardData(const Json& arr) {
    myRewards = GxDataHelper::MakeRankRewardDatas(arr);
    onGetMyRankReward();
}

void GxDataManager::OnGetCustomData(const Json& obj) { GxDataHelper::HandleCustomData(obj); }

void GxDataManager::OnSetCustomData() {
    const std::string nick = VektaFramework::PlatformDataHelper::GetNickname().value_or(std::string());
    // The stored copy is the yardstick: it is updated before the upload, so a repeated event with
    // the same nickname sends nothing. A missing nickname counts as an empty text.
    if (nick != data->nickname) {
        data->nickname = nick;
        GxHttpRequest::RequestUploadData("nickname", nick, false);
    }
    const std::string avatar = VektaFramework::PlatformDataHelper::GetAvatarUrl();
    if (avatar != data->avatarUrl) {
        data->avatarUrl = avatar;
        GxHttpRequest::RequestUploadData("avatarurl", avatar, false);
    }
}

bool GxDataManager::IsWithdrawn(std::int32_t index) const {
    // The sign is tested before the cast, since a negative index would become a huge size_t. An
    // index beyond the record counts as not withdrawn: with a record of {1, 0}, index 0 gives
    // true, 1 and 5 give false.
    return index >= 0 && static_cast<size_t>(index) < data->withdrawRecord.size() &&
           data->withdrawRecord[static_cast<size_t>(index)] == 1;
}

std::int32_t GxDataManager::GetWithdrawVideoLimit(std::int32_t id) const {
    // An unknown tier gives 0, the same as a tier that asks for no videos, so the result cannot
    // tell the two apart.
    if (id < 0 || static_cast<size_t>(id) >= withdrawConfigs.size()) return 0;
    return withdrawConfigs[static_cast<size_t>(id)].videoNumLimit;
}

std::int32_t GxDataManager::GetWithdrawStatus(std::int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= withdrawConfigs.size()) return -1;
    // Tested before the video count, so a tier already taken reports 0 whatever the count. For an
    // open tier with a limit of 5, 4 videos give -1 and 5 give 1. Login day and level play no part
    // here, unlike in AnyValidWithdraw.
    if (IsWithdrawn(index)) return 0;
    if (data->videoNum < withdrawConfigs[static_cast<size_t>(index)].videoNumLimit) return -1;
    return 1;
}

std::optional<GxWithdrawConfig> GxDataManager::GetCurWithdrawConfig() const {
    // The order of the list decides; the tier returned may still have unmet requirements.
    for (size_t i = 0; i < withdrawConfigs.size(); ++i)
        if (!IsWithdrawn(static_cast<std::int32_t>(i))) return withdrawConfigs[i];
    return std::nullopt;
}

bool GxDataManager::AnyValidWithdraw(std::int32_t limit) const {
    for (size_t i = 0; i < withdrawConfigs.size(); ++i) {
        const auto& c = withdrawConfigs[i];
        // One tier must meet all its limits itself, and reaching a limit exactly is enough. A tier
        // asking for day 3, 5 videos and level 10 passes at 3, 5 and 10, but fails at 3, 4 and 10.
        if (!IsWithdrawn(static_cast<std::int32_t>(i)) && data->loginDay >= c.loginDayLimit &&
            data->videoNum >= c.videoNumLimit && limit >= c.levelLimit)
            return true;
    }
    return false;
}

}  // namespace Gxtech

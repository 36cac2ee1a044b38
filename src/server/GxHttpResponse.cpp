/*
 * Turns game-server answers into changes of the player model and into events for the rest of the
 * game. The handlers first log a redacted copy of the answer through the base class, then read the
 * members they need, store values in the shared GxUserData and raise an event. An answer can lead
 * to more traffic: a login or a bind asks for the player's data and configurations, and the
 * player's data may start an upload of the nickname or picture. The model must hold the new id and
 * token before such requests go out, because the request builder reads them from there.
 */
#include "server/GxHttpResponse.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "framework/util/Debugger.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformEvent.h"
#include "platform/PlatformManager.h"
#include "platform/UDataKey.h"
#include "server/GxDataManager.h"
#include "server/GxHttpRequest.h"
#include "server/GxHttpResponseEvent.h"
#include "server/GxJson.h"
#include "server/GxParamKey.h"
#include "services/ui/GameTips.h"

namespace Gxtech {

using json::Json;
using K = GxParamKey;
using E = GxHttpResponseEvent;
using VektaFramework::Debugger;
using VektaFramework::GameTips;

namespace {

// This is the same object from which MakeBasePostData takes the player id and token, so a write
// through it shows in the next request built.
GxUserData& User() { return *GxDataManager::Instance()->data; }

// Logs only. The caller must leave its handler or skip the change itself.
void Reject(const char* handler, const std::string& why) {
    engine::Log::Warning(std::string("game server: ") + handler + " ignores an answer whose " + why);
}

// The four requests that follow a login (and, but the last, a bind): they carry the new id.
void RequestFollowUps(bool withRankReward) {
    GxHttpRequest::RequestPlayerData();
    GxHttpRequest::RequestWithdrawConfig();
    GxHttpRequest::RequestRankWithdrawConfig();
    if (withRankReward) GxHttpRequest::RequestMyRankReward();
}

// Raises `event` with member `key` when it is present and of the expected kind.
void RaiseWithMember(const char* handler, const Json& data, const char* key, bool wantObject,
                     const engine::Event<const Json&>& event) {
    const Json* v = json::Member(data, key);
    // A missing member ends here without a warning, and no event is raised.
    if (!v) return;
    // A member that is present but null is neither an object nor a list, so it is rejected with a
    // warning instead of being passed over like a missing one.
    if (wantObject ? !v->is_object() : !v->is_array()) {
        Reject(handler, std::string("\"") + key + "\" is not " + (wantObject ? "an object" : "a list"));
        return;
    }
    event(*v);
}

// Lets the platform's nickname win over the server's `uname`. With no platform nickname the player
// becomes a numbered guest, whatever the server sent: player 42 is "游客42". This uses the model's
// playerId, so the id has to be stored before player data are handled.
void SetNickname(const std::string& uname) {
    const std::string nick = VektaFramework::PlatformDataHelper::GetNickname().value_or(std::string());
    auto& user = User();
    if (!uname.empty() && !nick.empty() && uname == nick) {
        user.nickname = uname;
    } else if (nick.empty()) {
        user.nickname = "游客" + std::to_string(user.playerId);
    } else {
        user.nickname = nick;
        // The server's name differs or is empty, so it is sent the platform's name. When a later
        // answer brings that same name back, the first branch is taken and nothing is uploaded.
        GxHttpRequest::RequestUploadData(K::kNickname, nick, false);
    }
}

// Follows SetNickname in storing the platform's value and uploading it only when the server's
// differs. There is no guest value here: without a platform picture neither branch runs and the
// model keeps the address it had.
void SetAvatarUrl(const std::string& url) {
    const std::string avatar = VektaFramework::PlatformDataHelper::GetAvatarUrl();
    auto& user = User();
    if (!url.empty() && !avatar.empty() && url == avatar) {
        user.avatarUrl = avatar;
    } else if (!avatar.empty()) {
        user.avatarUrl = avatar;
        GxHttpRequest::RequestUploadData(K::kAvatarUrl, avatar, false);
    }
}

// A text member of the player data: a string or number, or null for none.
std::optional<std::string> PlayerText(const Json& v) {
    // Null becomes an empty text, which counts as well formed. An empty optional is kept for a
    // wrong form such as a list, and that makes GetPlayerDataResponse reject the answer.
    if (v.is_null()) return std::string();
    return json::ToText(v);
}

// The "cash" list of a "withdrawalrecord" object; none when it is malformed.
std::optional<std::vector<std::int32_t>> WithdrawList(const Json& obj) {
    if (!obj.is_object()) return std::nullopt;
    std::vector<std::int32_t> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // Other members are skipped. An object without "cash" therefore yields an empty list,
        // which is a valid result and not a malformed one.
        if (it.key() != K::kCash) continue;
        if (!it.value().is_array()) return std::nullopt;
        for (const auto& e : it.value()) {
            auto n = json::ToInt(e);
            // One bad entry rejects the whole list: [0, 1, 1] gives three tiers, while [0, 2]
            // gives none. Dropping just the bad entry would shift the later tiers to wrong
            // positions.
            if (!n || *n < 0 || *n > 1) return std::nullopt;  // per tier: 0 open, 1 withdrawn
            out.push_back(*n);
        }
    }
    return out;
}

}  // namespace

// Redaction comes before the text is made, so the token and open id values do not reach the log.
// Overrides call this first, which logs the answer even if they then reject it.
void GxHttpResponse::OnSuccess(const Json& data) {
    Debugger::Log(std::string(Name()) + " OnSuccess => data:" + json::Compact(json::Redacted(data)));
}

void GxHttpResponse::OnFailed(const std::string& errMsg) { Debugger::Log(std::string(Name()) + " onFailed => errMsg:" + errMsg); }

void LoginResponse::OnFailed(const std::string& errMsg) {
    GxHttpResponse::OnFailed(errMsg);
    // Each way out of a login calls LoginFinished: this one, the two early returns of OnSuccess
    // and its normal end. A new return there needs the call too.
    GxDataManager::Instance()->LoginFinished();
}

void LoginResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    const Json* v = json::Member(data, K::kPlayerId);
    // Without a player id there is nothing to store, so the login ends with no event and no
    // follow-up requests.
    if (!v) {
        GxDataManager::Instance()->LoginFinished();
        return;
    }
    auto id = json::ToInt(*v);
    if (!id || *id <= 0) {
        // The server numbers its players from 1: anything else would be stored and make the next
        // login ask for a new player.
        Reject(Name(), "\"playerid\" is not a player id (a 32-bit integer from 1)");
        GxDataManager::Instance()->LoginFinished();
        return;
    }
    auto& user = User();
    // A token belongs to one player: the answer's token, or none when the server gave another
    // player without one.
    const Json* token = json::Member(data, K::kToken);
    // Example with stored player 5: an answer for player 5 without a token keeps the old token,
    // but one for player 9 without a token clears it. The comparison needs the old id, so it must
    // stay above the assignment of playerId.
    if (token && token->is_string() && !token->get<std::string>().empty())
        user.token = token->get<std::string>();
    else if (*id != user.playerId)
        user.token.clear();
    user.playerId = *id;
    GxDataManager::Instance()->LoginFinished();
    // Token and id are both stored by now. Sent any earlier, these requests would ask for the
    // previous player's data.
    RequestFollowUps(true);
    E::onLoginSuccess(*id);
}

void BindWechatResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    if (const Json* v = json::Member(data, K::kOldPlayerId)) {
        // Without "oldPlayerid" the current player, token and data stay as they are. With a valid
        // one the client switches to that player.
        if (auto id = json::ToInt(*v); id && *id > 0) {
            // The open id's player: its token comes with the answer (the old one is another
            // player's; without a new one the next login gets one).
            const Json* token = json::Member(data, K::kToken);
            if (token && token->is_string() && !token->get<std::string>().empty())
                User().token = token->get<std::string>();
            else if (*id != User().playerId)
                User().token.clear();
            // Assigned after the token check, which compares against the previous id, and before
            // the follow-up requests, which carry the new one.
            User().playerId = *id;
            RequestFollowUps(false);
        } else {
            Reject(Name(), "\"oldPlayerid\" is not a player id (a 32-bit integer from 1)");
        }
    }
    // Raised whether or not the answer moved the client to another player.
    E::onBindWechatSuccess();
}

void GetPlayerDataResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    const Json* d = json::Member(data, K::kData);
    if (!d) return;
    if (!d->is_object()) {
        Reject(Name(), "\"data\" is not an object");
        return;
    }
    // Check every member first, so a malformed answer changes nothing.
    for (auto it = d->begin(); it != d->end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Unknown members stay good: they are not stored, but listeners still get them in the
        // event's object.
        bool good = true;
        if (key == K::kNickname || key == K::kAvatarUrl || key == K::kOpenId)
            good = PlayerText(v).has_value();
        else if (key == K::kMaxLevel || key == K::kLoginDay || key == K::kTotalCash || key == K::kVideoNum ||
                 key == K::kContinuousLoginDay)
            good = json::ToInt(v).value_or(-1) >= 0;  // counters are never negative
        else if (key == K::kWithdrawRecord)
            good = WithdrawList(v).has_value();
        if (!good) {
            Reject(Name(), "member \"" + key + "\" has the wrong form");
            return;
        }
    }
    // Second pass. The optionals are dereferenced without a test because the first pass has
    // already converted the same values. A member added here needs a matching check above, or a
    // malformed value would dereference an empty optional.
    auto& user = User();
    for (auto it = d->begin(); it != d->end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == K::kNickname)
            SetNickname(*PlayerText(v));
        else if (key == K::kAvatarUrl)
            SetAvatarUrl(*PlayerText(v));
        else if (key == K::kMaxLevel)
            user.maxLevel = *json::ToInt(v);
        else if (key == K::kLoginDay)
            user.loginDay = *json::ToInt(v);
        else if (key == K::kTotalCash)
            user.totalCash = *json::ToInt(v);
        else if (key == K::kVideoNum)
            user.videoNum = *json::ToInt(v);
        else if (key == K::kContinuousLoginDay)
            user.continuousLoginDay = *json::ToInt(v);
        else if (key == K::kWithdrawRecord)
            user.withdrawRecord = *WithdrawList(v);
        else if (key == K::kOpenId)
            user.openId = *PlayerText(v);
    }
    // Listeners get the server's object, not the model. Its nickname can differ from user.nickname
    // when SetNickname preferred the platform's.
    E::onGetPlayerData(*d);
}

void WithdrawResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    // The tip and the event at the end don't depend on the counters, since a success answer
    // already means the withdrawal went through.
    GameTips::PopTips("提现成功!");
    const Json* cash = json::Member(data, K::kTotalCash);
    const Json* pay = json::Member(data, K::kTotalPay);
    auto cashValue = cash ? json::ToInt(*cash) : std::nullopt;
    auto payValue = pay ? json::ToInt(*pay) : std::nullopt;
    // Both counters are optional, but a bad one blocks both: "totalcash" 500 with "totalpay" -1
    // stores neither. A missing counter keeps its old value.
    if ((cash && cashValue.value_or(-1) < 0) || (pay && payValue.value_or(-1) < 0)) {
        Reject(Name(), "counters are not 32-bit integers from 0 (the balance is not updated)");
    } else {
        auto& user = User();
        if (cashValue) user.totalCash = *cashValue;
        if (payValue) user.totalPay = *payValue;
    }
    E::onWithdrawSuccess(_id);
}

std::string WithdrawResponse::FailureTip(const std::string& errMsg) {
    static const std::pair<const char*, const char*> kTips[] = {
        {"-1", "超过该门槛提现次数上限!"}, {"-2", "累计登录天数不够!"}, {"-3", "观看视频次数不够!"},
        {"-4", "游戏等级不够!"},           {"-5", "余额不足!"},         {"-6", "超过该门槛提现总金额上限!"},
    };
    // Compares contents, as errMsg is a std::string. "-5" gives the tip for too small a balance,
    // while a text outside the table is returned unchanged and shown as it is.
    for (const auto& [code, tip] : kTips)
        if (errMsg == code) return tip;
    return errMsg;
}

void WithdrawResponse::OnFailed(const std::string& errMsg) {
    GxHttpResponse::OnFailed(errMsg);
    GameTips::PopTips(FailureTip(errMsg));
}

void WithdrawConfigResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    // The configuration is not kept in the model; listeners get it only through the event.
    RaiseWithMember(Name(), data, K::kWithdrawConfig, true, E::onWithdrawConfig);
}

void RankWithdrawConfigResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    // Reads the same member name as WithdrawConfigResponse, so only the event tells the two
    // configurations apart.
    RaiseWithMember(Name(), data, K::kWithdrawConfig, true, E::onRankWithdrawConfig);
}

void WithdrawRecordResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    RaiseWithMember(Name(), data, K::kData, false, E::onWithdrawRecord);
}

void RankWithdrawRecordResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    RaiseWithMember(Name(), data, K::kData, false, E::onRankWithdrawRecord);
}

void RankRewardDataResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    RaiseWithMember(Name(), data, K::kData, false, E::onGetRankRewardData);
}

void RankDataResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    // The answer is passed on whole and unchecked, so listeners must test its members. The name
    // and flag come from the request and tell which ranking this answers.
    E::onGetRankData(data, _rankName, _isOnlyMe);
}

void CallbackResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    // Either callback may be empty, and calling an empty std::function throws, hence the test here
    // and in OnFailed.
    if (success_) success_(data);
}

void CallbackResponse::OnFailed(const std::string& errMsg) {
    GxHttpResponse::OnFailed(errMsg);
    if (failure_) failure_(errMsg);
}

void RankDataResponse::OnFailed(const std::string& errMsg) {
    GxHttpResponse::OnFailed(errMsg);
    E::onGetRankDataFailed(_rankName, _isOnlyMe);
}

void RankWithdrawResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    const Json* pay = json::Member(data, K::kTotalPay);
    // Unlike in WithdrawResponse, the event depends on the counter: without a readable "totalpay"
    // nothing is stored and nothing is raised.
    if (!pay) return;
    auto value = json::ToInt(*pay);
    if (!value) {
        Reject(Name(), "\"totalpay\" is not a 32-bit integer");
        return;
    }
    User().totalPay = *value;
    E::onRankWithdrawSuccess();
}

std::string RankWithdrawResponse::FailureTip(const std::string& errMsg) {
    static const std::pair<const char*, const char*> kTips[] = {
        {"-1", "缺少参数"},         {"-2", "该玩家不存在"},       {"-3", "微信openid与绑定的openid不符合"},
        {"-4", "服务器出错"},       {"-5", "该排行榜不存在"},     {"-6", "该周排行榜记录已领取"},
        {"-7", "超过有效领取日期"}, {"-8", "没有该周排行榜记录"},
    };
    for (const auto& [code, tip] : kTips)
        if (errMsg == code) return tip;
    // A text outside the table gives an empty tip, where WithdrawResponse::FailureTip gives the
    // text back.
    return {};
}

void RankWithdrawResponse::OnFailed(const std::string& errMsg) {
    GxHttpResponse::OnFailed(errMsg);
    GameTips::PopTips(FailureTip(errMsg));
}

void GetCustomDataResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    // Goes out whole, with no member checked, so listeners must check what they read.
    E::onGetCustomData(data);
}

void GetGameConfigResponse::OnSuccess(const Json& data) {
    GxHttpResponse::OnSuccess(data);
    RaiseWithMember(Name(), data, K::kGameConfig, true, E::onGetGameConfig);
}

}  // namespace Gxtech

/*
 * Builds the game-server requests and sends them through GxServerManager. Each one starts from the
 * base data that helper makes for its action, adds its own fields and leaves together with a
 * response object of the type that handles its answer. Init must come first: while helper is null,
 * every request method returns without sending anything.
 */
#include "server/GxHttpRequest.h"

#include <nlohmann/json.hpp>

#include "server/GxApiAction.h"
#include "server/GxDataManager.h"
#include "server/GxHttpResponse.h"
#include "server/GxHttpResponseEvent.h"
#include "server/GxJson.h"
#include "server/GxParamKey.h"
#include "server/GxServerManager.h"

namespace Gxtech {

using json::Json;
using K = GxParamKey;
using A = GxApiAction;

// Null marks the client as not initialised; Base tests it here, and GxDataManager tests it before
// counting a login as under way.
std::shared_ptr<GxRequestHelper> GxHttpRequest::helper;

// This also drops the handlers GxDataManager bound in OnEnable, and they stay away until its
// OnEnable runs again. Its handler on PlatformEvent::updateDataEvent is not touched.
void GxHttpResponseEvent::ClearAll() {
    onLoginSuccess.Clear();
    onBindWechatSuccess.Clear();
    onGetPlayerData.Clear();
    onWithdrawSuccess.Clear();
    onWithdrawConfig.Clear();
    onWithdrawRecord.Clear();
    onGetRankData.Clear();
    onGetRankDataFailed.Clear();
    onRankWithdrawConfig.Clear();
    onRankWithdrawRecord.Clear();
    onGetRankRewardData.Clear();
    onRankWithdrawSuccess.Clear();
    onGetCustomData.Clear();
    onGetGameConfig.Clear();
}

namespace {

void Send(const Json& request, std::shared_ptr<GxHttpResponse> handler) {
    GxServerManager::Instance()->Request(request, std::move(handler));
}

// The base request of `action`, or none while the client is not initialised.
bool Base(const char* action, Json& out) {
    if (!GxHttpRequest::helper) return false;
    out = GxHttpRequest::helper->MakeBasePostData(action);
    return true;
}

// The reference points into the live record. Callers copy the text into their request at once;
// holding on to it would be wrong if the record were replaced.
const std::string& OpenId() { return GxDataManager::Instance()->data->openId; }

}  // namespace

void GxHttpRequest::Init() { Init(std::make_shared<GxRequestHelper>()); }

void GxHttpRequest::Init(std::shared_ptr<GxRequestHelper> h) {
    helper = std::move(h);
    // Must follow the assignment of helper: this call sends the login and configuration requests
    // at once, and with a null helper they would all be dropped.
    GxDataManager::Instance()->Init();
}

// Leaves the in-flight flag of GxDataManager alone. Init and OnTokenRefused raise it before
// calling; a new caller that did not could have a refused token start a second login beside this
// one.
void GxHttpRequest::RequestLogin() {
    Json r;
    if (!Base(A::ACTION_LOGIN, r)) return;
    Send(r, std::make_shared<LoginResponse>());
}

void GxHttpRequest::RequestBindWx() {
    Json r;
    if (!Base(A::ACTION_BIND_WX, r)) return;
    r[K::kOpenId] = OpenId();
    Send(r, std::make_shared<BindWechatResponse>());
}

void GxHttpRequest::RequestPlayerData() {
    Json r;
    if (!Base(A::ACTION_GET_PLAYER_DATA, r)) return;
    r[K::kInfo] = json::Compact(helper->MakeUserRequestDatas());
    Send(r, std::make_shared<GetPlayerDataResponse>());
}

void GxHttpRequest::RequestWithdraw(std::int32_t id) {
    Json r;
    if (!Base(A::ACTION_WITHDRAW, r)) return;
    r[K::kOpenId] = OpenId();
    // The tier goes to the server and to the response object alike, so the answer can be tied to
    // the tier that was asked for.
    r[K::kDegree] = id;
    r[K::kType] = "cash";
    Send(r, std::make_shared<WithdrawResponse>(id));
}

void GxHttpRequest::RequestWithdrawConfig() {
    Json r;
    if (!Base(A::ACTION_GET_WITHDRAW_CONFIG, r)) return;
    Send(r, std::make_shared<WithdrawConfigResponse>());
}

void GxHttpRequest::RequestWithdrawRecord() {
    Json r;
    if (!Base(A::ACTION_GET_WITHDRAW_RECORD, r)) return;
    Send(r, std::make_shared<WithdrawRecordResponse>());
}

void GxHttpRequest::RequestUploadData(const std::string& key, const Json& value, bool isRank) {
    Json r;
    if (!Base(A::ACTION_UPLOAD_DATA, r)) return;
    Json info = Json::object();
    info[key] = value;
    // The single pair is wrapped in an object first: key "nickname" with value "Ann" becomes
    // {"nickname":"Ann"}. The flag changes only the field that carries it, not its shape.
    r[isRank ? K::kRankInfo : K::kInfo] = json::Compact(info);
    Send(r, std::make_shared<UploadUserDataResponse>());
}

// Takes a whole object, so several fields can go up in one request; unlike the keyed overload it
// has no way to send rank data.
void GxHttpRequest::RequestUploadData(const Json& userData) {
    Json r;
    if (!Base(A::ACTION_UPLOAD_DATA, r)) return;
    r[K::kInfo] = json::Compact(userData);
    Send(r, std::make_shared<UploadUserDataResponse>());
}

void GxHttpRequest::RequestUploadVideoEvent() {
    Json r;
    if (!Base(A::ACTION_UPLOAD_DATA, r)) return;
    // Only the counter's key is sent, with no number from the client.
    r[K::kEvent] = K::kVideoNum;
    Send(r, std::make_shared<UploadUserDataResponse>());
}

void GxHttpRequest::RequestRankData(const std::string& rankName, bool onlyMe) {
    Json r;
    if (!Base(A::ACTION_GET_RANK_DATA, r)) return;
    r[K::kRankName] = rankName;
    r[K::kInfo] = json::Compact(Json::array({K::kNickname, K::kAvatarUrl}));
    // A full request asks for 50 entries starting at index 1; an only-me request leaves the range
    // out. The name and the flag also go to the response, because GxDataManager::OnGetRankData
    // needs both to file the answer.
    if (!onlyMe) {
        r[K::kBeginIndex] = 1;
        r[K::kLength] = 50;
    }
    Send(r, std::make_shared<RankDataResponse>(rankName, onlyMe));
}

void GxHttpRequest::RequestRankWithdrawConfig() {
    Json r;
    if (!Base(A::ACTION_RANK_WITHDRAW_CONFIG, r)) return;
    Send(r, std::make_shared<RankWithdrawConfigResponse>());
}

void GxHttpRequest::RequestMyRankReward() {
    Json r;
    if (!Base(A::ACTION_GET_RANK_REWARD, r)) return;
    Send(r, std::make_shared<RankRewardDataResponse>());
}

void GxHttpRequest::RequestRankWithdrawRecord() {
    Json r;
    if (!Base(A::ACTION_RANK_WITHDRAW_RECORD, r)) return;
    Send(r, std::make_shared<RankWithdrawRecordResponse>());
}

void GxHttpRequest::RequestRankWithdraw(const std::string& rankName, std::int32_t sort, const std::string& recordDate) {
    Json r;
    if (!Base(A::ACTION_RANK_WITHDRAW, r)) return;
    r[K::kOpenId] = OpenId();
    r[K::kRankName] = rankName;
    r[K::kRankIndex] = sort;
    r[K::kRecordDate] = recordDate;
    Send(r, std::make_shared<RankWithdrawResponse>());
}

void GxHttpRequest::RequestUploadRun(const Json& rankInfo, const std::string& run, std::function<void(const Json&)> done,
                                     std::function<void(const std::string&)> failed) {
    Json r;
    // Without a helper this returns before the callbacks are handed over, so neither done nor
    // failed is ever called. The same holds for the other requests below that take callbacks, and
    // a caller must not wait on them in that case.
    if (!Base(A::ACTION_UPLOAD_DATA, r)) return;
    r[K::kRankInfo] = json::Compact(rankInfo);
    r[K::kRun] = run;
    Send(r, std::make_shared<CallbackResponse>("UploadRunResponse", std::move(done), std::move(failed)));
}

void GxHttpRequest::RequestDaily(std::function<void(const Json&)> done, std::function<void(const std::string&)> failed) {
    Json r;
    if (!Base(A::ACTION_GET_DAILY, r)) return;
    Send(r, std::make_shared<CallbackResponse>("DailyResponse", std::move(done), std::move(failed)));
}

void GxHttpRequest::RequestDailyStart(std::int32_t day, std::function<void(const Json&)> done,
                                      std::function<void(const std::string&)> failed) {
    Json r;
    if (!Base(A::ACTION_START_DAILY, r)) return;
    r[K::kDay] = day;
    Send(r, std::make_shared<CallbackResponse>("DailyStartResponse", std::move(done), std::move(failed)));
}

void GxHttpRequest::RequestTopRun(const std::string& rankName, std::function<void(const Json&)> done,
                                  std::function<void(const std::string&)> failed) {
    Json r;
    if (!Base(A::ACTION_GET_RUN, r)) return;
    r[K::kRankName] = rankName;
    // The response is not given the ranking's name, so a caller asking for several rankings must
    // tell the answers apart by what its own callbacks capture.
    Send(r, std::make_shared<CallbackResponse>("TopRunResponse", std::move(done), std::move(failed)));
}

void GxHttpRequest::RequestCustomData(const std::string& api) {
    Json r;
    if (!helper) return;
    // The caller picks the action and the response type is the same for each, so the "getLate" and
    // "getAdId" requests of GxDataManager::Init share one way of handling answers.
    r = helper->MakeBasePostData(api);
    Send(r, std::make_shared<GetCustomDataResponse>());
}

void GxHttpRequest::RequestGameConfig() {
    Json r;
    if (!Base(A::ACTION_GET_GAME_CONFIG, r)) return;
    Send(r, std::make_shared<GetGameConfigResponse>());
}

}  // namespace Gxtech

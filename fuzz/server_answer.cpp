// Random game-server answer bodies, handed to every response handler through the transport's own
// answer handling (the envelope check and the handler's call). Nothing may crash, and an answer
// that fails the envelope check (not a JSON object, no "ec", "ec" not 0) must change nothing:
// not the player record, not the model's lists, not the device data, and no event is raised.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "platform/PlatformHelperBase.h"
#include "platform/PlatformManager.h"
#include "server/GxDataManager.h"
#include "server/GxHttpRequest.h"
#include "server/GxHttpResponse.h"
#include "server/GxHttpResponseEvent.h"
#include "server/GxServerManager.h"
#include "server/ServerLayer.h"
#include "services/ui/GameTips.h"

using namespace Gxtech;
using Json = nlohmann::ordered_json;

namespace {

// Device data in memory; writes are what the state check looks at.
struct MemoryPlatform : VektaFramework::PlatformHelperBase {
    // Collects what handlers write through SetData. State() dumps it, and it is emptied before
    // each handler runs, so a single write is enough to change the state text.
    Json data = Json::object();
    std::string AndroidClass() const override { return "fuzz"; }
    void Login(VektaFramework::LoginType) override {}
    void Logout(VektaFramework::LoginType) override {}
    void DoBilling(const std::string&) override {}
    // Reads get this fixed text and not `data`, so what one handler writes cannot alter what a
    // later one reads.
    std::string GetData() override { return R"({"kNickname":"Ann","kAvatarUrl":"http://a/b.png"})"; }
    void SetData(const std::string& key, std::int32_t val) override { data[key] = val; }
    void SetData(const std::string& key, const std::string& val) override { data[key] = val; }
    void GoGameCenter() override {}
    void GoComment() override {}
    void ShowUserAgreement() override {}
    void ShowPrivacyPolicy() override {}
    void OnBackPressed() override {}
    void ShowToast(const std::string&) override {}
    void HideLoadingView() override {}
};

engine::Driver* gDriver = nullptr;
std::shared_ptr<MemoryPlatform> gPlatform;
// A running total that is never set back. It works because State() is only compared with a
// snapshot taken just before the same handler ran.
int gEvents = 0;

// Holds factories instead of objects, so every input meets newly made responses and nothing kept
// inside one carries over to the next input. RankDataResponse is listed twice to run both values
// of its flag. A response class is only exercised when it has an entry here.
const std::vector<std::function<std::shared_ptr<GxHttpResponse>()>>& Handlers() {
    static const std::vector<std::function<std::shared_ptr<GxHttpResponse>()>> h = {
        [] { return std::make_shared<LoginResponse>(); },
        [] { return std::make_shared<BindWechatResponse>(); },
        [] { return std::make_shared<GetPlayerDataResponse>(); },
        [] { return std::make_shared<WithdrawResponse>(1); },
        [] { return std::make_shared<WithdrawConfigResponse>(); },
        [] { return std::make_shared<WithdrawRecordResponse>(); },
        [] { return std::make_shared<UploadUserDataResponse>(); },
        [] { return std::make_shared<RankDataResponse>("week", false); },
        [] { return std::make_shared<RankDataResponse>("week", true); },
        [] { return std::make_shared<RankWithdrawConfigResponse>(); },
        [] { return std::make_shared<RankRewardDataResponse>(); },
        [] { return std::make_shared<RankWithdrawRecordResponse>(); },
        [] { return std::make_shared<RankWithdrawResponse>(); },
        [] { return std::make_shared<GetCustomDataResponse>(); },
        [] { return std::make_shared<GetGameConfigResponse>(); },
    };
    return h;
}

// Subscribes a counter to each success event, which lets State() notice a raised event even when
// no data changed. It runs once, at start-up, because the subscriptions stay for the whole
// process. An event without a line here would go unnoticed by the check.
void CountEvents() {
    using E = GxHttpResponseEvent;
    // Builds a separate handler on each call, for the events whose only argument is one Json
    // value.
    auto any = [] { return engine::Event<const Json&>::Handler::Lambda([](const Json&) { ++gEvents; }); };
    E::onLoginSuccess += engine::Event<std::int32_t>::Handler::Lambda([](std::int32_t) { ++gEvents; });
    E::onBindWechatSuccess += engine::Event<>::Handler::Lambda([] { ++gEvents; });
    E::onGetPlayerData += any();
    E::onWithdrawSuccess += engine::Event<std::int32_t>::Handler::Lambda([](std::int32_t) { ++gEvents; });
    E::onWithdrawConfig += any();
    E::onWithdrawRecord += any();
    E::onGetRankData += engine::Event<const Json&, const std::string&, bool>::Handler::Lambda(
        [](const Json&, const std::string&, bool) { ++gEvents; });
    E::onRankWithdrawConfig += any();
    E::onRankWithdrawRecord += any();
    E::onGetRankRewardData += any();
    E::onRankWithdrawSuccess += engine::Event<>::Handler::Lambda([] { ++gEvents; });
    E::onGetCustomData += any();
    E::onGetGameConfig += any();
}

// Everything an answer may change, as one text.
std::string State() {
    auto* m = GxDataManager::Instance();
    std::string s = m->data->ToJsonText();
    // The lists enter by size alone. That is enough because each run starts with all seven
    // emptied, so any entry added to one of them shows as a count above 0.
    s += "|" + std::to_string(m->withdrawConfigs.size()) + "," + std::to_string(m->withdrawRecords.size()) + "," +
         std::to_string(m->myRankDatas.size()) + "," + std::to_string(m->rankDatas.size()) + "," +
         std::to_string(m->rankWithdrawConfigs.size()) + "," + std::to_string(m->rankWithdrawRecords.size()) + "," +
         std::to_string(m->myRewards.size());
    s += "|" + gPlatform->data.dump() + "|" + std::to_string(gEvents);
    return s;
}

// Whether the answer passes the envelope as a success: an object whose "ec" reads as 0.
bool CouldSucceed(const std::string& body) {
    // The false argument turns exceptions off: text that does not parse gives a discarded value,
    // tested on the next line, instead of a throw that would end the fuzz run.
    Json j = Json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto it = j.find("ec");
    if (it == j.end()) return false;
    // Comparing as double accepts 0, 0.0 and -0.0 alike, and refuses 0.5, which a conversion to an
    // integer would cut down to 0.
    if (it->is_number()) return it->get<double>() == 0.0;
    if (!it->is_string()) return false;
    const std::string& t = it->get_ref<const std::string&>();
    // Text counts as zero when, after an optional plus and an optional minus, at least one
    // character is left and all of them are '0'. So "0", "-0" and "+000" pass, while "", "-",
    // "0.0" and " 0" do not. Answering true only switches the state check off for that body.
    size_t i = 0;
    if (i < t.size() && t[i] == '+') ++i;
    if (i < t.size() && t[i] == '-') ++i;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] != '0') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Gxtech::ServerLayer::Register();
    engine::Log::SetLevel(engine::LogLevel::Silent);
    gDriver = new engine::Driver();
    gPlatform = std::make_shared<MemoryPlatform>();
    VektaFramework::PlatformManager::Instance()->Init(gPlatform);
    // Follow-up requests fail at once: there is no server to send them to.
    GxServerSetting::Instance()->servers.clear();
    GxHttpRequest::helper = std::make_shared<GxRequestHelper>();
    CountEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::HttpExchange ex;
    // The exchange is presented as finished with status 200, so the body is the only part of the
    // answer that varies between inputs.
    ex.done = true;
    ex.response.status = 200;
    ex.response.body.assign(reinterpret_cast<const char*>(data), size);
    const Json request = Json{{"action", "fuzz"}, {"playerid", 0}};
    // Worked out once, since the same body goes to every handler in the loop.
    const bool couldSucceed = CouldSucceed(ex.response.body);
    for (const auto& make : Handlers()) {
        auto* m = GxDataManager::Instance();
        // Everything State() reads, apart from the event total, is put back to empty or default
        // before the snapshot. Otherwise an accepted answer would leave its entries behind for the
        // next handler.
        m->ResetData();
        m->withdrawConfigs.clear();
        m->withdrawRecords.clear();
        m->myRankDatas.clear();
        m->rankDatas.clear();
        m->rankWithdrawConfigs.clear();
        m->rankWithdrawRecords.clear();
        m->myRewards.clear();
        gPlatform->data = Json::object();
        const std::string before = State();
        GxServerManager::FinishExchange(request, ex, make());
        // Bodies that may succeed are allowed to change anything, and for them only crashes and
        // sanitizer reports count. For the others the texts must match exactly, and the trap makes
        // the fuzzer keep the input.
        if (!couldSucceed && State() != before) __builtin_trap();
        VektaFramework::GameTips::ClearHistory();
    }
    return 0;
}

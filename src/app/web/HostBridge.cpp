// The page's plugin bridge. Inside an Instant Games host (the page's host-bridge.js found the
// host's SDK) the plugin's calls and FbIgManager's calls go to the host through that script, and
// its answers come back as the plugin's reports. Outside such a host the desktop's plugin
// simulator stands in, drawn in the page as on the desktop, so every flow stays playable.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app_ui/ShopLogic.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/PlatformManager.h"
#include "platform/PluginReports.h"
#include "platform/desktop/PluginOverlay.h"
#include "platform/desktop/PluginSimulator.h"
#include "platform/fbig/FbIgManager.h"
#include "platform/fbig/FbIgSetting.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

namespace app {
namespace {

using ojson = nlohmann::ordered_json;

// The page side of the bridge, in JavaScript (clang-format would split its operators).
// clang-format off
EM_JS(char*, ts_host_call, (const char* request), {
    var out = window.tsHost ? window.tsHost.call(UTF8ToString(request)) : '{"error":"no host"}';
    var n = lengthBytesUTF8(out) + 1;
    var p = _malloc(n);
    stringToUTF8(out, p, n);
    return p;
});

EM_JS(void, ts_host_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

EM_JS(int, ts_host_present, (), { return (typeof window !== 'undefined' && window.tsHost && window.tsHost.active) ? 1 : 0; });
// clang-format on

ojson Call(const std::string& cls, const std::string& method, ojson args) {
    ojson req;
    req["class"] = cls;
    req["method"] = method;
    req["args"] = std::move(args);
    const auto& ad = FbIg::FbIgSetting::Instance()->adUnit;
    req["placements"] = {{"rewardVideoId", ad.rewardVideoId}, {"interstitialId", ad.interstitialId}, {"bannerId", ad.bannerId}};
    char* raw = ts_host_call(req.dump().c_str());
    std::string text = raw ? raw : "{}";
    std::free(raw);
    auto answer = ojson::parse(text, nullptr, false);
    return answer.is_object() ? answer : ojson::object();
}

class HostMap : public engine::JavaObject {
public:
    explicit HostMap(std::vector<std::pair<std::string, std::string>> p) : pairs(std::move(p)) {}
    std::string ClassName() const override { return "java.util.HashMap"; }
    std::vector<std::pair<std::string, std::string>> pairs;
};

ojson ToJson(const engine::JavaValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* l = std::get_if<std::int64_t>(&v)) return *l;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* a = std::get_if<std::vector<std::int64_t>>(&v)) return *a;
    ojson o = ojson::object();
    if (auto* r = std::get_if<engine::JavaObjectRef>(&v))
        if (auto* m = dynamic_cast<HostMap*>(r->get()))
            for (auto& [k, val] : m->pairs) o[k] = val;
    return o;
}

// The plugin's Java classes, answered by the host.
class HostJavaBridge : public engine::JavaBridge {
public:
    engine::JavaResult CallStatic(const std::string& className, const std::string& method, const engine::JavaArgs& args,
                                  engine::JavaReturn) override {
        ojson a = ojson::array();
        for (const auto& v : args) a.push_back(ToJson(v));
        const ojson answer = Call(className, method, std::move(a));
        if (answer.contains("error"))
            throw engine::JavaException("java.lang.NoSuchMethodError",
                                        className + "." + method + " (not in the Instant Games host)");
        engine::JavaResult r;
        if (auto it = answer.find("boolean"); it != answer.end() && it->is_boolean()) r.boolean = it->get<bool>();
        if (auto it = answer.find("text"); it != answer.end() && it->is_string()) r.text = it->get<std::string>();
        return r;
    }
    bool CallActivity(const std::string& method, const engine::JavaArgs& args) override {
        if (method == "StartVibrator" && !args.empty()) {
            if (auto* ms = std::get_if<std::int64_t>(&args[0])) {
                ts_host_vibrate(static_cast<int>(*ms));
            }
        }
        return true;
    }
    engine::JavaObjectRef NewHashMap(const std::vector<std::pair<std::string, std::string>>& pairs) override {
        return std::make_shared<HostMap>(pairs);
    }
};

// FbIgManager's calls (player data, leaderboards, sharing).
class WebFbIgHost : public FbIg::FbIgHost {
public:
    void UploadScore(const std::string& board, long long score) override { Call("fbig", "uploadScore", {board, score}); }
    void GetLeaderboard(const std::string& board) override { Call("fbig", "getLeaderboard", {board}); }
    void SetPlayerData(const std::string& key, const std::string& jsonStr) override {
        Call("fbig", "setPlayerData", {key, jsonStr});
    }
    void GetPlayerData(const std::string& key) override { Call("fbig", "getPlayerData", {key}); }
    void Share() override { Call("fbig", "share", ojson::array()); }
};

// Whether the host's copy of the record has been read: until then nothing is written to it (a
// fresh record here must never replace the player's own there).
bool& HostRecordRead() {
    static bool read = false;
    return read;
}

// The player record goes to the host's player data whenever the game goes to the background.
void SendRecordToHost() {
    if (!HostRecordRead() || !GameDataManager::HasInstance() || !GameDataManager::Instance()->data) return;
    FbIg::FbIgManager::Instance()->SetPlayerData("GameData", GameDataManager::Instance()->data->ToJsonText());
}

// A purchase the host charged for, now or in an earlier session: its goods once per purchase id,
// kept in the record, which is stored here and at the host before the host is told to forget it.
void TakePurchase(const std::string& text) {
    const auto p = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!p.is_object() || !p.value("productID", nlohmann::ordered_json()).is_string()) {
        engine::Log::Error("web: the host reported a purchase that cannot be read");
        return;
    }
    const std::string product = p.value("productID", "");
    const std::string token = p.value("purchaseToken", "");
    std::string id = p.value("paymentID", "");
    if (id.empty()) id = token;
    if (!GameDataManager::HasInstance()) return;
    auto* records = GameDataManager::Instance();
    auto* platform = VektaFramework::PlatformManager::Instance();
    if (!id.empty() && records->data->WasGranted(id)) {
        engine::Log::Info("web: purchase " + id + " of " + product + " was granted before; consuming it");
        // A second report of a purchase being bought now still answers the one waiting.
        if (platform->PurchaseInProgress(product)) platform->OnBillingSuccess(product);
    } else {
        records->data->Granted(id);
        if (platform->PurchaseInProgress(product))
            platform->OnBillingSuccess(product);
        else if (!ShopLogic::GrantPurchase(product))
            return;  // not ours to consume: another build's product
        records->Save();
        SendRecordToHost();
    }
    // Before the host's record is read, a purchase stays with the host: the restore after the
    // read grants it again only when the record kept there lacks its id.
    if (!token.empty() && HostRecordRead()) Call("fbig", "consume", {token});
}

}  // namespace

bool InstallBrowserHostBridge(const std::string& pluginShow) {
    if (!ts_host_present()) {
        auto sim = VektaFramework::PluginSimulator::Install();
        VektaFramework::PluginOverlay::Create(sim);
        if (!pluginShow.empty()) sim->ShowForLooking(pluginShow);
        engine::Log::Info("web: no Instant Games host in this page; the plugin simulator stands in");
        return true;
    }
    engine::JavaBridge::Install(std::make_shared<HostJavaBridge>());
    // The host keeps a second copy of the record: each write counts, to tell the newer copy.
    GameDataManager::CountWrites(true);
    FbIg::FbIgManager::SetHost(std::make_shared<WebFbIgHost>());
    engine::Log::Info("web: the Instant Games host answers the platform calls");
    return true;
}

}  // namespace app

extern "C" {

// A report of the host: to FbIgManager directly, to the plugin's objects as a plugin message.
EMSCRIPTEN_KEEPALIVE void ts_web_host_report(const char* object, const char* method, const char* argument) {
    const std::string o = object ? object : "", m = method ? method : "", a = argument ? argument : "";
    if (o == "web" && m == "HostStarted") {
        // The host is running the game: its player data for the record, asked for as soon as the
        // record's manager listens (it is made by the launch scene).
        static int hook = 0;
        if (!hook)
            hook = engine::World::AddHook(engine::FramePhase::EndFrame, [] {
                if (!GameDataManager::HasInstance()) return;
                engine::World::RemoveHook(hook);
                FbIg::FbIgManager::Instance()->GetPlayerData("GameData");
            });
        return;
    }
    if (o == "web" && m == "Background") {
        app::SendRecordToHost();
        return;
    }
    if (o == "web" && m == "Purchase") {
        app::TakePurchase(a);
        return;
    }
    if (o == "FbIgManager") {
        if (!FbIg::FbIgManager::Instance()->OnMessage(m, a)) engine::Log::Warning("web: the host reported an unknown " + m);
        const auto report = VektaFramework::FindPluginReport(o, m);
        if (report == VektaFramework::PluginReport::GetPlayerData) {
            // Read (whatever it held): the record kept here, the newer of the two, goes back.
            app::HostRecordRead() = true;
            app::SendRecordToHost();
        }
        if (report == VektaFramework::PluginReport::Pause) app::SendRecordToHost();
        return;
    }
    engine::PluginMessages::Post(o, m, a);
}

}  // extern "C"

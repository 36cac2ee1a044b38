// Feeds arbitrary texts to every plugin report handler of the platform services and, as device
// data, to PlatformManager.GetData and every reader built on it. Nothing may crash, hang or trip
// the sanitizers.
//
//   build-fuzz/bin/fuzz_platform_reports -max_total_time=60 corpus/
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Driver.h"
#include "engine/JavaBridge.h"
#include "engine/Log.h"
#include "platform/AdManager.h"
#include "platform/PlatformDataHelper.h"
#include "platform/PlatformLayer.h"
#include "platform/PlatformManager.h"
#include "platform/fbig/FbIgManager.h"

using namespace VektaFramework;

namespace {

// A plugin whose device data is the fuzzer's text.
class TextPlugin : public engine::JavaBridge {
public:
    std::string data;
    engine::JavaResult CallStatic(const std::string&, const std::string& method, const engine::JavaArgs&,
                                  engine::JavaReturn) override {
        engine::JavaResult r;
        if (method == "getData") r.text = data;
        return r;
    }
    bool CallActivity(const std::string&, const engine::JavaArgs&) override { return true; }
    engine::JavaObjectRef NewHashMap(const std::vector<std::pair<std::string, std::string>>&) override { return {}; }
};

struct Setup {
    engine::Driver driver;
    std::shared_ptr<TextPlugin> plugin = std::make_shared<TextPlugin>();
    Setup() {
        engine::Log::SetLevel(engine::LogLevel::Silent);
        PlatformLayer::Register();
        engine::JavaBridge::Install(plugin);
        PlatformManager::Instance()->Init();
        AdManager::Instance()->Init();
        FbIg::FbIgManager::Instance();
    }
};

const char* const kMethods[] = {"OnLogin",
                                "OnUpdateData",
                                "OnLaunchFromGameCenter",
                                "OnWithdrawSuccess",
                                "OnBillingSuccess",
                                "OnBillingFailed",
                                "OnAdLoadStart",
                                "OnAdLoadSuccess",
                                "OnAdLoadFailed",
                                "OnAdShow",
                                "OnAdShowEnd",
                                "OnAdClose",
                                "OnAdClick",
                                "OnGetPlayerData",
                                "OnGetLeaderboard",
                                "OnPause"};
const char* const kObjects[] = {"PlatformManager", "AdManager", "FbIgManager"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static Setup* setup = new Setup();
    if (size == 0) return 0;
    const std::uint8_t selector = bytes[0];
    const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);

    // Every handler through the same delivery path as the plugin's messages.
    const auto* object = kObjects[(selector >> 4) % 3];
    const auto* method = kMethods[selector % 16];
    engine::PluginMessages::Post(object, method, text);
    engine::PluginMessages::Post(text, method, text);  // unknown objects are dropped
    engine::PluginMessages::Post(object, text, text);  // unknown methods too
    setup->driver.Frame();

    // The same text as the plugin's device data, read by every reader.
    setup->plugin->data = text;
    PlatformManager::Instance()->GetData(text, (selector & 1) != 0);
    PlatformDataHelper::GetPid();
    PlatformDataHelper::GetChannel();
    PlatformDataHelper::GetNickname();
    PlatformDataHelper::GetAvatarUrl();
    PlatformDataHelper::GetCurrencyCode();
    PlatformDataHelper::IsRedVersion();
    PlatformDataHelper::IsShowPrivacy();
    PlatformDataHelper::GetOpenAdLevel();
    PlatformDataHelper::IsNeedIdentity();
    PlatformDataHelper::IsDebug();
    PlatformDataHelper::IsPurchaseValid();
    FbIg::FbIgManager::Instance()->GetPurchaseCatalogs();
    return 0;
}

#include "app_ui/AppInit.h"

#include "engine/Input.h"
#include "engine/Log.h"

#if __has_include("platform/PlatformManager.h")
#include "platform/PlatformManager.h"
#define TS_HAS_PLATFORM 1
#endif
#if __has_include("platform/AdManager.h")
#include "platform/AdManager.h"
#define TS_HAS_ADS 1
#endif
#if __has_include("platform/TrackManager.h")
#include "platform/TrackManager.h"
#define TS_HAS_TRACK 1
#endif
#if __has_include("server/GxHttpRequest.h")
#include "server/GxHttpRequest.h"
#define TS_HAS_SERVER 1
#endif
#if __has_include("record/GameDataManager.h")
#include "record/GameDataManager.h"
#define TS_HAS_RECORD 1
#endif

namespace {
std::vector<std::string>& Started() {
    static std::vector<std::string> s;
    return s;
}
}  // namespace

const std::vector<std::string>& AppInit::initialised() { return Started(); }

std::function<void()>& AppInit::backPressedHandler() {
    static std::function<void()> handler = [] {
#ifdef TS_HAS_PLATFORM
        PlatformManager::Instance()->OnBackPressed();
#else
        engine::Log::Info("back key");
#endif
    };
    return handler;
}

void AppInit::InitApp() {
    auto& started = Started();
    started.clear();
    AppInit::Instance()->Init();
    started.push_back("AppInit");
#ifdef TS_HAS_PLATFORM
    PlatformManager::Instance()->Init();
    started.push_back("PlatformManager");
#endif
#ifdef TS_HAS_ADS
    AdManager::Instance()->Init();
    started.push_back("AdManager");
#endif
#ifdef TS_HAS_TRACK
    TrackManager::Instance()->Init();
    started.push_back("TrackManager");
#endif
#ifdef TS_HAS_SERVER
    Gxtech::GxHttpRequest::Init();
    started.push_back("GxHttpRequest");
#endif
#ifdef TS_HAS_RECORD
    ::GameDataManager::Instance()->Init();
    started.push_back("GameDataManager");
#endif
}

void AppInit::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (auto& h = backPressedHandler()) h();
    }
}

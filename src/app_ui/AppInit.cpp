#include "app_ui/AppInit.h"

#include "engine/Input.h"
#include "engine/Log.h"

#include "record/GameDataManager.h"
#include "server/GxHttpRequest.h"

// Services of later layers join InitApp here as they arrive in the build.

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
    Gxtech::GxHttpRequest::Init();
    started.push_back("GxHttpRequest");
    GameDataManager::Instance()->Init();
    started.push_back("GameDataManager");
}

void AppInit::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (auto& h = backPressedHandler()) h();
    }
}

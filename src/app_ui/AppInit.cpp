/*
 * Starts the app's managers in one fixed order, listing each as it finishes, and turns an Escape
 * press into a call of a replaceable back handler.
 */
#include "app_ui/AppInit.h"

#include "engine/Input.h"
#include "engine/Log.h"

#include "platform/AdManager.h"
#include "platform/PlatformManager.h"
#include "platform/TrackManager.h"
#include "record/GameDataManager.h"
#include "server/GxHttpRequest.h"

namespace {
std::vector<std::string>& Started() {
    static std::vector<std::string> s;
    return s;
}
}  // namespace

const std::vector<std::string>& AppInit::initialised() { return Started(); }

// Returned by reference, so an assignment replaces the handler; the default looks up
// PlatformManager only when called.
std::function<void()>& AppInit::backPressedHandler() {
    static std::function<void()> handler = [] { VektaFramework::PlatformManager::Instance()->OnBackPressed(); };
    return handler;
}

void AppInit::InitApp() {
    auto& started = Started();
    // Clearing keeps a repeated run from listing names twice; each name follows its Init, so an
    // exception leaves only the finished ones.
    started.clear();
    AppInit::Instance()->Init();
    started.push_back("AppInit");
    VektaFramework::PlatformManager::Instance()->Init();
    started.push_back("PlatformManager");
    VektaFramework::AdManager::Instance()->Init();
    started.push_back("AdManager");
    VektaFramework::TrackManager::Instance()->Init();
    started.push_back("TrackManager");
    Gxtech::GxHttpRequest::Init();
    started.push_back("GxHttpRequest");
    GameDataManager::Instance()->Init();
    started.push_back("GameDataManager");
}

void AppInit::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // An emptied handler ignores the key; calling an empty std::function would throw.
        if (auto& h = backPressedHandler()) h();
    }
}

#include "app_ui/AppInit.h"

#include "app_ui/AppHooks.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"

#include "engine/SceneManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupRegistry.h"
#include "game_ui/TextSize.h"
#include "platform/AdManager.h"
#include "platform/AdMask.h"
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

void AppInit::BackKey() {
    if (VektaFramework::AdMask::isMasking) return;
    if (VektaFramework::PopupManager::HasInstance())
        if (auto* top = VektaFramework::PopupManager::Instance()->TopDialog()) {
            top->OnBackKey();
            return;
        }
    // A page cannot close its tab: quitting there would only leave a dead, black canvas (the
    // browser or the host closes the game), so Escape on the page's game screen does nothing.
    if (engine::Application::platform() == engine::RuntimePlatform::WebGLPlayer) return;
    // Android players expect the back key to leave the game; it asks first (the game is saved).
    if (engine::SceneManager::GetActiveScene().name == "Game") VektaFramework::PopupRegistry::Open("QuitConfirmPopup");
}

void AppInit::InitApp() {
    auto& started = Started();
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
    // Every text from the first screen on at the player's text size.
    TextSize::Apply();
}

void AppInit::LateUpdate() {
    if (engine::Input::UseKeyDown(engine::KeyCode::Escape)) {
        if (appHooks.backPressed)
            appHooks.backPressed();
        else
            BackKey();
    }
}

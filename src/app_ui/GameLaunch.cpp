#include "app_ui/GameLaunch.h"

#include "engine/SceneManager.h"

#if __has_include("framework/adaptation/AdaptationManager.h")
#include "framework/adaptation/AdaptationManager.h"
#define TS_HAS_ADAPTATION 1
#endif

void GameLaunch::Start() {
#ifdef TS_HAS_ADAPTATION
    VektaFramework::AdaptationManager::onScreenResize.Invoke();
#endif
    LoadScene();
}

void GameLaunch::LoadScene() { engine::SceneManager::LoadScene(0); }

/*
 * Announces a screen resize where adaptation is built in, then loads scene 0.
 */
#include "app_ui/GameLaunch.h"

#include "engine/SceneManager.h"

void GameLaunch::Start() {
#ifdef TS_HAS_ADAPTATION
    VektaFramework::AdaptationManager::onScreenResize.Invoke();
#endif
    LoadScene();
}

void GameLaunch::LoadScene() { engine::SceneManager::LoadScene(0); }

/*
 * Shows the content for the current language on waking, skipping an unset one, and loads "Game" on
 * the start click.
 */
#include "app_ui/LoginMain.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "game_ui/Lang.h"

void LoginMain::Awake() {
    const bool en = GameLang::IsEnglish();
    if (EN_Content) EN_Content->SetActive(en);
    if (CN_Content) CN_Content->SetActive(!en);
}

void LoginMain::OnStartClick() { engine::SceneManager::LoadSceneAsync("Game"); }

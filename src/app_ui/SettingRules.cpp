/*
 * Static helpers that carry out the settings screen's choices through the game's singletons and
 * keep no state of their own. The board and its lifecycle are looked up on each call and may be
 * absent, in which case the step that needs them is skipped.
 */
#include "app_ui/SettingRules.h"

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game_ui/Lang.h"
#include "platform/AdManager.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"
#include "services/audio/AudioManager.h"

bool SettingRules::ShowAdvertOnOpen() {
    if (VektaFramework::AdManager::AdvertsRemoved()) return false;
    if (GameDataManager::Instance()->data->round <= 2) return false;
    GameField* field = GameField::inst.get();
    if (!field || !field->canWatchAD) return false;
    VektaFramework::AdManager::Instance()->ShowOptimizedInter("");
    // The cool-down starts as soon as the advert has been asked for; no result is awaited, so true
    // does not mean that one was shown.
    if (GameLifecycle* life = GameLifecycle::inst.get()) life->StartCD_CountDown();
    return true;
}

bool SettingRules::SwitchLanguage(int index) {
    const char* language = index == 1 ? "Chinese" : index == 2 ? "English" : nullptr;
    if (!language) {
        engine::Log::Error("SettingPopup: no language choice " + std::to_string(index));
        return false;
    }
    if (GameLang::Current() == language) return false;
    // A language that Set refuses is not saved, so it cannot come back at the next start.
    if (!GameLang::Set(language)) return false;
    // The player's choice holds at the next start too.
    engine::Prefs::SetString(GameLang::kChosenLanguageKey, language);
    return true;
}

bool SettingRules::SoundGrey() { return !VektaFramework::AudioManager::Instance()->IsSoundOn(); }
bool SettingRules::MusicGrey() { return !VektaFramework::AudioManager::Instance()->IsMusicOn(); }

bool SettingRules::ShowsVibrationRow() { return GameSetting::Instance()->platform != ReleasePlatform::Facebook; }

void SettingRules::Restart() {
    if (GameLifecycle* life = GameLifecycle::inst.get()) life->Restart();
}

void SettingRules::DeleteUserData() {
    // The record is reset before the replay begins, so the new game starts from the reset data.
    GameDataManager::Instance()->DeleteUserData();
    if (GameLifecycle* life = GameLifecycle::inst.get()) life->ReplayGame();
}

#pragma once
// The settings screen's rules apart from its widgets: the interstitial shown on opening, the
// language choice, the grey state of switched-off sliders, restart and deleting the player data.
#include <string>

struct SettingRules {
    // Opening the settings: after the player's third finished game, when the board allows adverts,
    // an interstitial and the board's advert cool-down. Returns whether an advert was asked for.
    static bool ShowAdvertOnOpen();
    // 1 = "Chinese", 2 = "English"; other indices and the current language change nothing.
    // Returns whether the language changed.
    static bool SwitchLanguage(int index);
    // The slider of a switched-off sound (or music) is drawn grey.
    static bool SoundGrey();
    static bool MusicGrey();
    // Whether the settings show the vibration row (and not the delete-data row): every platform
    // but Facebook.
    static bool ShowsVibrationRow();
    // Ends the game and starts a new one (the board's restart).
    static void Restart();
    // Resets the player record and replays from the tutorial.
    static void DeleteUserData();
};

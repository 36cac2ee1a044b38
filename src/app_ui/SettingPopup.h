#pragma once
// The pause and settings popup: music and sound switches and volumes (a switched-off slider is
// drawn grey), vibration, the language, the version and player id, continue, restart, the
// tutorial animation and, on the Facebook platform, deleting the player data. The accessibility
// choices open from here (AccessPopup).
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

class SettingPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Slider> musicSlider;
    engine::Ptr<engine::Slider> soundSlider;
    engine::Ptr<engine::Toggle> musicActivate;
    engine::Ptr<engine::Toggle> soundActivate;
    engine::Ptr<engine::Toggle> shakeActivate;
    std::shared_ptr<engine::Material> gray;
    engine::Ptr<engine::Text> txtVersion;
    engine::Ptr<engine::Text> txtPID;
    engine::Ptr<engine::GameObject> shake;
    engine::Ptr<engine::GameObject> deleteData;
    engine::Ptr<engine::Toggle> chinese;
    engine::Ptr<engine::Toggle> english;

    void OnMusicVolumeChanged();
    void OnSoundVolumeChanged();
    void OnMusicSwitch();
    void OnSoundSwitch();
    void OnShakeSwitch();
    // Opens the accessibility choices (switch control, more time, text size, vibration strength,
    // symbols on the cells, reduced motion) over the settings.
    void OnAccessibilityClick();
    void OnLanguageSwitch(int index);
    void OnContinueClick();
    void OnRestartClick();
    void OnGuide();
    void OnDeleteUserDataClick();
    void UpdateState();
    // The vibration switch as the record has it (the accessibility popup on top changes it too).
    void ShowVibration();

    // Whether the slider's three images are drawn grey now.
    static bool IsGrey(engine::Slider* slider);

    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnEnableProc() override;
    void OnDisableProc() override;
    // The labels that depend on the language, written again (a language change while open).
    void Relabel();

private:
    void Grey(engine::Slider* slider, bool grey);
    bool syncing_ = false;
};

#pragma once
// Accessibility, opened from the settings: switch control and its scan time (0.5 to 3 s per
// item), more time (every countdown three times as long, and stoppable), the text size (100,
// 125 or 150 %), the vibration strength (off, light, strong; where the settings show vibration),
// the colour symbols on the cells and reduced motion. Every choice is kept in the player record
// and takes effect at once.
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

class AccessPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Toggle> switchActivate;
    engine::Ptr<engine::Text> scanTimeText;
    engine::Ptr<engine::Button> scanSlower;
    engine::Ptr<engine::Button> scanFaster;
    engine::Ptr<engine::Toggle> moreTimeActivate;
    engine::Ptr<engine::Toggle> textSizes[3];   // 100, 125, 150 %
    engine::Ptr<engine::Toggle> vibrations[3];  // off, light, strong
    engine::Ptr<engine::GameObject> vibrationRow;
    engine::Ptr<engine::Toggle> symbolsActivate;  // colour symbols on the cells
    engine::Ptr<engine::Toggle> motionActivate;   // reduced motion

    void OnSwitchControl();
    // A step of the scan time (+1 slower, -1 faster) within its range.
    void OnScanTime(int step);
    void OnMoreTime();
    void OnTextSize(int percent);
    void OnVibration(int strength);
    void OnSymbolsSwitch();
    void OnMotionSwitch();

    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnEnableProc() override;

private:
    void ShowScanTime();
    bool syncing_ = false;
};

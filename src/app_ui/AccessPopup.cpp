/*
 * Builds the accessibility dialog in code and ties its switches and buttons to the live player
 * record. BuildTemplate makes the rows and attaches the handlers, AwakeProc settles whether the
 * vibration row shows, and OnEnableProc copies the record into the controls at each enabling. From
 * then on a click runs a handler that writes the record first and only then refreshes what depends
 * on it, such as text, board symbols or the settings popup. The syncing_ flag separates the two
 * directions: while the record is being loaded, the switch handlers return without writing.
 */
#include "app_ui/AccessPopup.h"

#include <algorithm>
#include <cstdio>

#include "app_ui/AppUi.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/SettingRules.h"
#include "board/GameField.h"
#include "engine/ui/Graphic.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/TextSize.h"
#include "game_ui/Ui.h"
#include "record/GameDataManager.h"

namespace {

// Returns a reference, so the handlers' writes land in the record itself. The record's data must
// exist before the popup is enabled, as nothing here tests for null.
GameData& AccessRecord() { return *GameDataManager::Instance()->data; }

// One row: icon and label at the left; the control sits at the right or, for a row of choices,
// on a line of its own under the label, so that labels have room at every text size.
engine::RectTransform* AccessRow(const std::string& name, engine::Transform* parent, float y, float height,
                                 const std::string& icon, const std::string& term, float labelWidth) {
    // `y` is the row's top edge.
    engine::RectTransform* row = Ui::Rect(name, parent, {0.5f, 1}, {0, y - height * 0.5f}, {620, height});
    // Anchored to the row's top, so icon and label sit at the same height in a 90 and a 170 unit
    // row.
    Ui::Image("Icon", row, icon, {0.5f, 1}, {-280, -40}, {52, 52}, Ui::Fit::KeepAspect);
    // Half the width is added to the centre so that the label's left edge stays at -240. A width
    // of 440 ends at 200, just short of a switch, whose left edge is 250 - 48 = 202.
    Ui::FittedLabel("Label", row, term, 30, {0.5f, 1}, {-240 + labelWidth * 0.5f, -40}, {labelWidth, 60}, Ui::kInk,
                    engine::TextAnchor::MiddleLeft);
    return row;
}

// The "off" picture is the background and takes the click; the "on" picture lies over it and is
// what the toggle shows or hides.
engine::Toggle* AccessToggle(const std::string& name, engine::Transform* row) {
    auto* off = Ui::Image(name, row, "toggle_off", {0.5f, 1}, {250, -40}, {96, 52}, Ui::Fit::KeepAspect);
    off->raycastTarget = true;
    auto* on = Ui::Image("On", off->transform(), "toggle_on", {0.5f, 0.5f}, {0, 0}, {96, 52}, Ui::Fit::KeepAspect);
    auto* t = off->gameObject()->AddComponent<engine::Toggle>();
    t->graphic = on;
    t->targetGraphic = off;
    // This handler does not look at syncing_, so only setting the toggle without notification
    // keeps the popup silent while it loads.
    t->onValueChanged.Add(engine::Event<bool>::Handler::Lambda([](bool) { GameServices::PlaySound("button_click"); }));
    return t;
}

// Three choices of which one is on, on the line under the row's label.
void AccessChoices(engine::Transform* row, const char* const names[3], const std::string texts[3],
                   engine::Ptr<engine::Toggle> out[3]) {
    auto* group = row->gameObject()->AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -190, 0 and 190; with a width of 180 that leaves gaps of 10.
        auto* bg = Ui::Image(names[i], row, "tab_off", {0.5f, 1}, {-190.0f + 190.0f * static_cast<float>(i), -112}, {180, 70},
                             Ui::Fit::Sliced);
        bg->raycastTarget = true;
        auto* on = Ui::Image("On", bg->transform(), "tab_on", {0.5f, 0.5f}, {0, 0}, {180, 70}, Ui::Fit::Sliced);
        Ui::FittedLabel("Text", bg->transform(), texts[i], 28, {0.5f, 0.5f}, {0, 2}, {164, 56});
        auto* tg = bg->gameObject()->AddComponent<engine::Toggle>();
        tg->graphic = on;
        tg->targetGraphic = bg;
        // The group turns the previous choice off when another is turned on, so a single click can
        // raise two change events.
        tg->SetGroup(group);
        out[i] = tg;
    }
}

}  // namespace

// The handlers capture `p`, the component added to this root, and so act on that component's
// fields.
void AccessPopup::BuildTemplate(engine::GameObject* root) {
    auto* p = root->AddComponent<AccessPopup>();
    engine::RectTransform* panel = AppUi::Dialog(root, {660, 1120}, AppUi::T("accessibility"));
    engine::Transform* t = panel;
    // `y` is the top edge of the next row and must drop by the height of the row just made. Five
    // rows of 90 and two of 170 end at -900, while the Done button's top is at -1120 + 114 =
    // -1006, so 106 units remain.
    float y = -110;
    constexpr float kRow = 90, kChoiceRow = 170;

    p->switchActivate = AccessToggle("switchActivate", AccessRow("SwitchRow", t, y, kRow, "icon_switch", "switchControl", 440));
    y -= kRow;
    engine::RectTransform* scan = AccessRow("ScanRow", t, y, kRow, "icon_clock", "scanTime", 250);
    // The signs stand for speed, not seconds: minus passes +1 and lengthens the time per item,
    // plus passes -1 and shortens it.
    p->scanSlower = Ui::Button("scanSlower", scan, "btn_round_blue", {0.5f, 1}, {90, -40}, {64, 64}, [p] { p->OnScanTime(+1); });
    Ui::FittedLabel("Text", p->scanSlower->transform(), "−", 30, {0.5f, 0.5f}, {0, 3}, {52, 52});
    // Placeholder text; ShowScanTime replaces it from the record when the popup is enabled.
    p->scanTimeText = Ui::FittedLabel("scanTimeText", scan, "1.5 s", 30, {0.5f, 1}, {175, -40}, {96, 60}, Ui::kInk);
    p->scanFaster = Ui::Button("scanFaster", scan, "btn_round_blue", {0.5f, 1}, {260, -40}, {64, 64}, [p] { p->OnScanTime(-1); });
    Ui::FittedLabel("Text", p->scanFaster->transform(), "+", 30, {0.5f, 0.5f}, {0, 3}, {52, 52});
    y -= kRow;
    p->moreTimeActivate =
        AccessToggle("moreTimeActivate", AccessRow("MoreTimeRow", t, y, kRow, "icon_hourglass", "moreTime", 440));
    y -= kRow;

    engine::RectTransform* sizes = AccessRow("TextSizeRow", t, y, kChoiceRow, "icon_textsize", "textSize", 520);
    const char* const sizeNames[3] = {"textSize100", "textSize125", "textSize150"};
    const std::string sizeTexts[3] = {"100 %", "125 %", "150 %"};
    AccessChoices(sizes, sizeNames, sizeTexts, p->textSizes);
    y -= kChoiceRow;

    engine::RectTransform* vib = AccessRow("VibrationRow", t, y, kChoiceRow, "icon_vibration", "vibrationStrength", 520);
    const char* const vibNames[3] = {"vibrationOff", "vibrationLight", "vibrationStrong"};
    const std::string vibTexts[3] = {"vibrationOff", "vibrationLight", "vibrationStrong"};
    AccessChoices(vib, vibNames, vibTexts, p->vibrations);
    // Kept so that AwakeProc can hide label and choices together.
    p->vibrationRow = vib->gameObject();
    y -= kChoiceRow;

    p->symbolsActivate = AccessToggle("symbolsActivate", AccessRow("SymbolsRow", t, y, kRow, "icon_symbols", "symbols", 440));
    y -= kRow;
    p->motionActivate = AccessToggle("motionActivate", AccessRow("MotionRow", t, y, kRow, "icon_motion", "reduceMotion", 440));

    auto* done = Ui::Button("Done", t, "btn_green", {0.5f, 0}, {0, 70}, {460, 88}, Ui::Fit::Sliced, [p] { p->ClickClose(); });
    Ui::FittedLabel("Text", done->transform(), "done", 32, {0.5f, 0.5f}, {0, 4}, {436, 68});
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });

    p->switchActivate->onValueChanged.Add(engine::Event<bool>::Handler::Lambda([p](bool) { p->OnSwitchControl(); }));
    p->moreTimeActivate->onValueChanged.Add(engine::Event<bool>::Handler::Lambda([p](bool) { p->OnMoreTime(); }));
    p->symbolsActivate->onValueChanged.Add(engine::Event<bool>::Handler::Lambda([p](bool) { p->OnSymbolsSwitch(); }));
    p->motionActivate->onValueChanged.Add(engine::Event<bool>::Handler::Lambda([p](bool) { p->OnMotionSwitch(); }));
    const int percents[3] = {100, 125, 150};
    // Each handler captures its own copy of the percentage or index. The index is itself the
    // stored strength: 0 off, 1 light, 2 strong. Only the choice turned on writes, so the one the
    // group turns off cannot overwrite it.
    for (int i = 0; i < 3; ++i) {
        const int percent = percents[i];
        p->textSizes[i]->onValueChanged.Add(engine::Event<bool>::Handler::Lambda([p, percent](bool on) {
            if (on) p->OnTextSize(percent);
        }));
        p->vibrations[i]->onValueChanged.Add(engine::Event<bool>::Handler::Lambda([p, i](bool on) {
            if (on) p->OnVibration(i);
        }));
    }
}

void AccessPopup::AwakeProc() {
    // Vibration where the settings show it (not on the Facebook platform).
    if (vibrationRow) vibrationRow->SetActive(SettingRules::ShowsVibrationRow());
}

void AccessPopup::OnEnableProc() {
    const GameData& d = AccessRecord();
    // Covers any change event still raised while the controls are half loaded; a handler running
    // then could write an old switch position back into the record.
    syncing_ = true;
    if (switchActivate) switchActivate->SetIsOnWithoutNotify(d.switchControl);
    if (moreTimeActivate) moreTimeActivate->SetIsOnWithoutNotify(d.moreTime);
    if (symbolsActivate) symbolsActivate->SetIsOnWithoutNotify(d.isShowSymbols);
    if (motionActivate) motionActivate->SetIsOnWithoutNotify(d.ReducesMotion());
    const int percents[3] = {100, 125, 150};
    for (int i = 0; i < 3; ++i) {
        // A record of 125 sets the three toggles to false, true, false.
        if (textSizes[i]) textSizes[i]->SetIsOnWithoutNotify(d.textSize == percents[i]);
        if (vibrations[i]) vibrations[i]->SetIsOnWithoutNotify(d.VibrationStrength() == i);
    }
    syncing_ = false;
    ShowScanTime();
}

// Shows milliseconds as seconds with one decimal, 1500 as "1.5 s", and disables the button that
// would step past the end of the range.
void AccessPopup::ShowScanTime() {
    const GameData& d = AccessRecord();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(d.scanMs) / 1000.0);
    if (scanTimeText) scanTimeText->text = buf;
    if (scanSlower) scanSlower->interactable = d.scanMs < GameData::kScanMsMax;
    if (scanFaster) scanFaster->interactable = d.scanMs > GameData::kScanMsMin;
}

void AccessPopup::OnSwitchControl() {
    if (syncing_ || !switchActivate) return;
    AccessRecord().switchControl = switchActivate->isOn();
}

// Clamping keeps the time in range even if a step would overshoot: +1 at the maximum leaves the
// maximum. ShowScanTime then updates text and buttons.
void AccessPopup::OnScanTime(int step) {
    GameData& d = AccessRecord();
    d.scanMs = std::clamp(d.scanMs + step * GameData::kScanMsStep, GameData::kScanMsMin, GameData::kScanMsMax);
    ShowScanTime();
}

void AccessPopup::OnMoreTime() {
    if (syncing_ || !moreTimeActivate) return;
    AccessRecord().moreTime = moreTimeActivate->isOn();
}

void AccessPopup::OnTextSize(int percent) {
    if (syncing_ || !GameData::IsTextSize(percent)) return;
    AccessRecord().textSize = percent;
    // Apply takes no size, so the record has to hold the new one before this call.
    TextSize::Apply();
}

void AccessPopup::OnVibration(int strength) {
    if (syncing_) return;
    AccessRecord().SetVibrationStrength(strength);
    // The settings popup stays open under this one: its vibration switch follows (off or on).
    auto& pool = VektaFramework::PopupManager::Instance()->_dialogPool;
    // The pool is keyed by the popup's type name. A missing or empty entry is skipped, since the
    // settings popup need not exist.
    if (auto it = pool.find(engine::ShortTypeName<SettingPopup>()); it != pool.end() && it->second)
        if (auto* settings = dynamic_cast<SettingPopup*>(it->second.get())) settings->ShowVibration();
    // A taste of the new strength (nothing when off).
    const long long ms = AccessRecord().VibrationMs(60);
    // The duration is worked out from a base of 60 for the strength stored above, so that write
    // must come first. An unset vibrator hook is skipped.
    if (ms > 0 && gameHooks.startVibrator) gameHooks.startVibrator(ms);
}

void AccessPopup::OnSymbolsSwitch() {
    if (!symbolsActivate || syncing_) return;
    AccessRecord().isShowSymbols = symbolsActivate->isOn();
    // There may be no board; the stored value is then all that changes here.
    if (GameField::inst) GameField::inst->RefreshCellLook();
}

void AccessPopup::OnMotionSwitch() {
    if (!motionActivate || syncing_) return;
    AccessRecord().SetReducesMotion(motionActivate->isOn());
}

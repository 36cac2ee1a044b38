/*
 * Builds the settings dialog and ties its controls to the audio manager, the player record and
 * SettingRules. BuildTemplate creates the controls and their listeners. On opening, OnEnableProc
 * copies the stored values into the controls without notifying them; after that, the handlers
 * carry the player's changes the other way. The audio handlers finish with UpdateState, which
 * greys or restores the sliders. The language subscription lasts from enable to disable and keeps
 * the version and player id labels current.
 */
#include "app_ui/SettingPopup.h"

#include "engine/Localization.h"

#include "app_ui/AccessPopup.h"
#include "app_ui/AppUi.h"
#include "app_ui/SettingRules.h"
#include "app_ui/SmallPopups.h"
#include "board/GameField.h"
#include "engine/Application.h"
#include "engine/ui/Graphic.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"
#include "platform/PlatformDataHelper.h"
#include "record/GameDataManager.h"
#include "services/audio/AudioManager.h"

using namespace engine;
using VektaFramework::AudioManager;

namespace {
using AppUi::T;

// The slider's three images: the handle, its icon and the fill.
const char* const kSliderImages[] = {"Handle Slide Area/Handle", "Handle Slide Area/Handle/imgIcon", "Fill Area/Fill"};
// The tint a grey image is drawn with (the renderer has no grey shader; the material marks it).
constexpr Color kGreyTint{0.55f, 0.55f, 0.58f, 1};

// The object names form the paths listed in kSliderImages, through which Grey and IsGrey find the
// images; renaming one here makes Grey skip it without a word.
Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 pos, const std::string& icon) {
    auto* track = Ui::Image(name, parent, "slider_track", {0.5f, 1}, pos, {190, 34}, Ui::Fit::Sliced);
    track->raycastTarget = true;
    Transform* fillArea = Ui::Fill("Fill Area", track->transform());
    auto* fill = Ui::Image("Fill", fillArea, "slider_fill", {0, 0}, {0, 0}, {0, 0}, Ui::Fit::Sliced);
    auto* frt = static_cast<RectTransform*>(fill->transform());
    // The fill is sized by its anchors alone, with a zero size delta, so it spans the left half of
    // its area until the slider moves it.
    frt->SetAnchors({0, 0}, {0.5f, 1});
    frt->SetSizeDelta({0, 0});
    frt->SetAnchoredPosition({0, 0});
    Transform* handleArea = Ui::Fill("Handle Slide Area", track->transform());
    auto* handle = Ui::Image("Handle", handleArea, "slider_handle", {0.5f, 0.5f}, {0, 0}, {64, 64}, Ui::Fit::KeepAspect);
    Ui::Image("imgIcon", handle->transform(), icon, {0.5f, 0.5f}, {0, 0}, {34, 34}, Ui::Fit::KeepAspect);
    auto* s = track->gameObject()->AddComponent<Slider>();
    s->fillRect = frt;
    s->handleRect = static_cast<RectTransform*>(handle->transform());
    return s;
}

// The "on" picture lies over the "off" picture and is the toggle's graphic, so the "off" art shows
// through when the toggle is off. The click sound hangs on the value change, which is why opening
// the popup, where values are set without notifying, stays silent.
Toggle* MakeToggle(const std::string& name, Transform* parent, Vector2 pos) {
    auto* off = Ui::Image(name, parent, "toggle_off", {0.5f, 1}, pos, {96, 52}, Ui::Fit::KeepAspect);
    off->raycastTarget = true;
    auto* on = Ui::Image("On", off->transform(), "toggle_on", {0.5f, 0.5f}, {0, 0}, {96, 52}, Ui::Fit::KeepAspect);
    auto* t = off->gameObject()->AddComponent<Toggle>();
    t->graphic = on;
    t->targetGraphic = off;
    t->onValueChanged.Add(Event<bool>::Handler::Lambda([](bool) { GameServices::PlaySound("button_click"); }));
    return t;
}

// The label is inset by 24 across and 20 down, so a 460 by 88 button gets a text box of 436 by 68.
Button* SettingsButton(const std::string& name, Transform* parent, const std::string& art, Vector2 pos, Vector2 size,
                       const std::string& text, std::function<void()> f) {
    auto* b = Ui::Button(name, parent, art, {0.5f, 1}, pos, size, Ui::Fit::Sliced);
    Ui::FittedLabel("Text", b->transform(), text, 32, {0.5f, 0.5f}, {0, 4}, {size.x - 24, size.y - 20});
    AppUi::OnClick(b->gameObject(), "", std::move(f));
    return b;
}

// Here y counts from the row's top edge, negative downwards. Callers pass half the row height: -40
// for the rows of 80 and -45 for the language row of 90.
void RowLabel(Transform* parent, const std::string& icon, const std::string& text, float y) {
    Ui::Image("Icon", parent, icon, {0.5f, 1}, {-250, y}, {56, 56}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("Label", parent, text, 30, {0.5f, 1}, {-130, y}, {170, 50}, Ui::kInk, TextAnchor::MiddleLeft);
}
}  // namespace

void SettingPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<SettingPopup>();
    // This material doubles as the grey flag: Grey assigns it and IsGrey tests whether an image
    // has a material.
    p->gray = Material::Make("gray", "UI/Grayscale");
    RectTransform* panel = AppUi::Dialog(root, {660, 1120}, T("settings"));
    Transform* t = panel;

    // The rows are 80 high and start 84 apart (-140, -224, -308), which leaves a gap of 4.
    RectTransform* music = Ui::Rect("MusicRow", t, {0.5f, 1}, {0, -140}, {620, 80});
    RowLabel(music, "icon_music", T("music"), -40);
    p->musicSlider = MakeSlider("musicSlider", music, {52, -40}, "icon_music");
    p->musicActivate = MakeToggle("musicActivate", music, {236, -40});

    RectTransform* sound = Ui::Rect("SoundRow", t, {0.5f, 1}, {0, -224}, {620, 80});
    RowLabel(sound, "icon_sound", T("sound"), -40);
    p->soundSlider = MakeSlider("soundSlider", sound, {52, -40}, "icon_sound");
    p->soundActivate = MakeToggle("soundActivate", sound, {236, -40});

    RectTransform* shakeRow = Ui::Rect("shake", t, {0.5f, 1}, {0, -308}, {620, 80});
    RowLabel(shakeRow, "icon_vibration", T("vibration"), -40);
    p->shakeActivate = MakeToggle("shakeActivate", shakeRow, {236, -40});
    p->shake = shakeRow->gameObject();

    // Shares its place at -308 with the vibration row; AwakeProc shows one of the two and hides
    // the other.
    RectTransform* del = Ui::Rect("deleteData", t, {0.5f, 1}, {0, -308}, {620, 80});
    auto* delBtn =
        SettingsButton("Delete", del, "btn_red", {0, -40}, {460, 76}, T("deleteData"), [p] { p->OnDeleteUserDataClick(); });
    Ui::Image("Icon", delBtn->transform(), "icon_trash", {0, 0.5f}, {44, 0}, {44, 44}, Ui::Fit::KeepAspect);
    p->deleteData = del->gameObject();

    RectTransform* lang = Ui::Rect("LanguageRow", t, {0.5f, 1}, {0, -396}, {620, 90});
    RowLabel(lang, "icon_language", T("language"), -45);
    // The group makes the two languages exclusive: choosing one switches the other off.
    auto* group = lang->gameObject()->AddComponent<ToggleGroup>();
    auto langChoice = [&](const std::string& name, float x, const std::string& text) {
        auto* bg = Ui::Image(name, lang, "tab_off", {0.5f, 1}, {x, -45}, {150, 66}, Ui::Fit::Sliced);
        bg->raycastTarget = true;
        auto* on = Ui::Image("On", bg->transform(), "tab_on", {0.5f, 0.5f}, {0, 0}, {150, 66}, Ui::Fit::Sliced);
        Ui::FittedLabel("Text", bg->transform(), text, 28, {0.5f, 0.5f}, {0, 2}, {136, 52});
        auto* tg = bg->gameObject()->AddComponent<Toggle>();
        tg->graphic = on;
        tg->targetGraphic = bg;
        tg->SetGroup(group);
        return tg;
    };
    // The centres are 156 apart and the buttons 150 wide, so 6 remain between them.
    p->english = langChoice("english", 50, "English");
    p->chinese = langChoice("chinese", 206, "中文");

    // Switch control, more time, text size, vibration strength, symbols and reduced motion.
    auto* access = SettingsButton("Accessibility", t, "btn_purple", {0, -520}, {460, 88}, T("accessibility"),
                                  [p] { p->OnAccessibilityClick(); });
    Ui::Image("Icon", access->transform(), "icon_textsize", {0, 0.5f}, {48, 0}, {52, 52}, Ui::Fit::KeepAspect);

    SettingsButton("Continue", t, "btn_green", {0, -704}, {460, 88}, T("continue"), [p] { p->OnContinueClick(); });
    SettingsButton("Restart", t, "btn_orange", {0, -804}, {460, 88}, T("restart"), [p] { p->OnRestartClick(); });
    SettingsButton("Guide", t, "btn_blue", {0, -904}, {460, 88}, T("howToPlay"), [p] { p->OnGuide(); });

    p->txtVersion =
        Ui::FittedLabel("txtVersion", t, "", 22, {0.5f, 0}, {0, 90}, {600, 32}, Ui::kGrey, TextAnchor::MiddleCenter, false);
    p->txtPID = Ui::FittedLabel("txtPID", t, "", 22, {0.5f, 0}, {0, 56}, {600, 32}, Ui::kGrey, TextAnchor::MiddleCenter, false);
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });

    // The audio and vibration listeners ignore the event's argument; their handlers read the
    // control itself, so the stored value matches what is on screen.
    p->musicSlider->onValueChanged.Add(Event<float>::Handler::Lambda([p](float) { p->OnMusicVolumeChanged(); }));
    p->soundSlider->onValueChanged.Add(Event<float>::Handler::Lambda([p](float) { p->OnSoundVolumeChanged(); }));
    p->musicActivate->onValueChanged.Add(Event<bool>::Handler::Lambda([p](bool) { p->OnMusicSwitch(); }));
    p->soundActivate->onValueChanged.Add(Event<bool>::Handler::Lambda([p](bool) { p->OnSoundSwitch(); }));
    p->shakeActivate->onValueChanged.Add(Event<bool>::Handler::Lambda([p](bool) { p->OnShakeSwitch(); }));
    // A change of language makes both toggles report, one going off and one going on. Acting on
    // the one going on gives a single switch, with index 2 for English and 1 for Chinese.
    p->english->onValueChanged.Add(Event<bool>::Handler::Lambda([p](bool on) {
        if (on) p->OnLanguageSwitch(2);
    }));
    p->chinese->onValueChanged.Add(Event<bool>::Handler::Lambda([p](bool on) {
        if (on) p->OnLanguageSwitch(1);
    }));
}

// The two rows occupy the same spot, so they must get opposite states or they would overlap.
void SettingPopup::AwakeProc() {
    const bool vibration = SettingRules::ShowsVibrationRow();
    if (shake) shake->SetActive(vibration);
    if (deleteData) deleteData->SetActive(!vibration);
}

// Setting the values without notifying keeps the change handlers from writing them straight back.
// As those handlers do not run, UpdateState has to be called here to bring the grey look in line
// with the values. The syncing_ flag additionally blocks OnLanguageSwitch while the language
// toggles are being set.
void SettingPopup::OnEnableProc() {
    SettingRules::ShowAdvertOnOpen();
    auto* audio = AudioManager::Instance();
    syncing_ = true;
    if (musicSlider) musicSlider->SetValueWithoutNotify(audio->MusicVolume());
    if (soundSlider) soundSlider->SetValueWithoutNotify(audio->SoundVolume());
    if (soundActivate) soundActivate->SetIsOnWithoutNotify(audio->IsSoundOn());
    if (musicActivate) musicActivate->SetIsOnWithoutNotify(audio->IsMusicOn());
    ShowVibration();
    // The toggles get opposite values from one flag, so any language other than English shows as
    // Chinese.
    const bool isEnglish = GameLang::IsEnglish();
    if (english) english->SetIsOnWithoutNotify(isEnglish);
    if (chinese) chinese->SetIsOnWithoutNotify(!isEnglish);
    syncing_ = false;
    UpdateState();
    Relabel();
    engine::Localization::languageChanged().Add(engine::Delegate<void()>::Bind(this, &SettingPopup::Relabel));
}

// Binds the same object and method as OnEnableProc, so that the removal matches that subscription.
// Without it, reopening the popup would add a second listener.
void SettingPopup::OnDisableProc() {
    engine::Localization::languageChanged().Remove(engine::Delegate<void()>::Bind(this, &SettingPopup::Relabel));
}

// Both labels join a translated word with a value known at run time, so the template leaves them
// empty and they are composed here, on opening and at each language change.
void SettingPopup::Relabel() {
    if (txtVersion) txtVersion->text = GameLang::Translate("version") + " " + Application::version();
    if (txtPID) txtPID->text = GameLang::Translate("playerId") + ": " + VektaFramework::PlatformDataHelper::GetPid();
}

// Images that cannot be found are skipped. Turning grey off clears the material and sets the
// colour to plain white, so a different tint given to these images elsewhere would be lost.
void SettingPopup::Grey(Slider* slider, bool grey) {
    if (!slider) return;
    for (const char* path : kSliderImages) {
        GameObject* c = AppUi::Child(slider->gameObject(), path);
        auto* img = c ? c->GetComponent<Image>() : nullptr;
        if (!img) continue;
        img->material = grey ? Ptr<Material>(gray) : Ptr<Material>();
        img->color = grey ? kGreyTint : Color::White();
    }
}

// Looks at the fill image alone, which is enough as long as Grey treats the three images alike. A
// missing slider or fill counts as not grey.
bool SettingPopup::IsGrey(Slider* slider) {
    if (!slider) return false;
    GameObject* c = AppUi::Child(slider->gameObject(), kSliderImages[2]);
    auto* img = c ? c->GetComponent<Image>() : nullptr;
    return img && img->material;
}

// The decision comes from SettingRules rather than from the sliders, so the handlers store the new
// value first and call this afterwards.
void SettingPopup::UpdateState() {
    Grey(soundSlider.get(), SettingRules::SoundGrey());
    Grey(musicSlider.get(), SettingRules::MusicGrey());
}

void SettingPopup::OnMusicVolumeChanged() {
    if (musicSlider) AudioManager::Instance()->SetMusicVolume(musicSlider->value());
    UpdateState();
}

void SettingPopup::OnSoundVolumeChanged() {
    if (soundSlider) AudioManager::Instance()->SetSoundVolume(soundSlider->value());
    UpdateState();
}

// The switch and the volume are stored separately: switching music off leaves the slider where it
// is, and UpdateState then refreshes its look.
void SettingPopup::OnMusicSwitch() {
    if (musicActivate) AudioManager::Instance()->SetIsMusicOn(musicActivate->isOn());
    UpdateState();
}

void SettingPopup::OnSoundSwitch() {
    if (soundActivate) AudioManager::Instance()->SetIsSoundOn(soundActivate->isOn());
    UpdateState();
}

// The record holds a strength, the toggle just on or off: any strength other than kVibrationOff
// shows as on.
void SettingPopup::ShowVibration() {
    const auto& record = GameDataManager::Instance()->data;
    if (shakeActivate) shakeActivate->SetIsOnWithoutNotify(record->VibrationStrength() != GameData::kVibrationOff);
}

// On is stored as kVibrationStrong, so switching off and on again ends at strong whatever the
// strength was before.
void SettingPopup::OnShakeSwitch() {
    if (shakeActivate)
        GameDataManager::Instance()->data->SetVibrationStrength(shakeActivate->isOn() ? GameData::kVibrationStrong
                                                                                      : GameData::kVibrationOff);
}

void SettingPopup::OnAccessibilityClick() { VektaFramework::PopupManager::Instance()->Show<AccessPopup>(); }

// Ignores changes made while OnEnableProc is filling in the toggles, so opening the popup does not
// count as choosing a language.
void SettingPopup::OnLanguageSwitch(int index) {
    if (syncing_) return;
    SettingRules::SwitchLanguage(index);
}

void SettingPopup::OnContinueClick() { Close(); }

// Nothing restarts here: the confirmation popup is opened and this one closes, so declining there
// does not lead back to a settings popup left open underneath.
void SettingPopup::OnRestartClick() {
    // The game in progress is lost by a restart: the player confirms it first.
    VektaFramework::PopupManager::Instance()->Show<RestartConfirmPopup>();
    Close();
}

// Unlike restart and delete, this leaves the settings open, as does the accessibility button.
void SettingPopup::OnGuide() { GameServices::OpenPopup("GuideAnimationPopup"); }

// As with restart, the click itself deletes nothing; it hands over to DeleteUserDataPopup and
// closes the settings.
void SettingPopup::OnDeleteUserDataClick() {
    VektaFramework::PopupManager::Instance()->Show<DeleteUserDataPopup>();
    Close();
}

/*
 * Builds the small dialogs and passes their buttons on to the rules. Each static BuildTemplate
 * adds the popup component to the root, lays out the panel and stores in the component any widgets
 * that change later; the button handlers capture that component. Where a popup shows a value,
 * AwakeProc or OnEnableProc replaces the placeholder text with one from the rules. A button that
 * does more than close calls a handler, and the popup is then closed either by that handler or by
 * a callback handed to the rules.
 */
#include "app_ui/SmallPopups.h"

#include "app_ui/AppUi.h"
#include "app_ui/PopupRules.h"
#include "app_ui/SettingRules.h"
#include "engine/Application.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"

using namespace engine;

namespace {
using AppUi::T;

// A coloured button with a label.
Button* LabelButton(const std::string& name, Transform* parent, const std::string& art, Vector2 pos, Vector2 size,
                    const std::string& text, std::function<void()> f) {
    // The text box is smaller than the button by 30 in width and 20 in height, so a 340 by 100
    // button gets a 310 by 80 box. BuyItemPopup finds this label by its name "Text" to hide it.
    auto* b = Ui::Button(name, parent, art, {0.5f, 0}, pos, size, Ui::Fit::Sliced);
    Ui::FittedLabel("Text", b->transform(), text, 34, {0.5f, 0.5f}, {0, 4}, {size.x - 30, size.y - 20});
    AppUi::OnClick(b->gameObject(), "", std::move(f));
    return b;
}

// An icon with a count under it, centred at `pos`.
Text* IconCount(Transform* parent, const std::string& art, Vector2 pos, const std::string& text) {
    // All offsets are relative to pos: with pos {0, 40} the glow and icon sit at y 70 and the
    // count at y -20. The label is returned so that the popup can replace its placeholder later.
    AppUi::Shine("Glow", parent, {0.5f, 0.5f}, pos + Vector2{0, 30}, {200, 200});
    Ui::Image("Icon", parent, art, {0.5f, 0.5f}, pos + Vector2{0, 30}, {110, 110}, Ui::Fit::KeepAspect);
    return Ui::FittedLabel("rewardCount", parent, text, 40, {0.5f, 0.5f}, pos + Vector2{0, -60}, {220, 56}, Ui::kInk);
}
}  // namespace

// ---- FreeDiamondPopup ----

void FreeDiamondPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<FreeDiamondPopup>();
    RectTransform* panel = AppUi::Dialog(root, {620, 620}, T("freeDiamonds"));
    p->diamondCount = IconCount(panel, "icon_diamond", {0, 40}, "x0");
    LabelButton("Receive", panel, "btn_orange", {0, 100}, {340, 100}, T("watchVideo"), [p] { p->OnReceiveClick(); });
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void FreeDiamondPopup::AwakeProc() {
    if (diamondCount) diamondCount->text = FreeDiamondRules::CountText();
}

void FreeDiamondPopup::OnReceiveClick() {
    // The callback holds a Ptr and tests it when it runs, so Close is skipped if the popup has
    // gone in the meantime, for instance while the video was playing.
    Ptr<FreeDiamondPopup> self(this);
    FreeDiamondRules::OnReceiveClick([self] {
        if (self) self->Close();
    });
}

void FreeDiamondPopup::Close() {
    PopupBase::Close();
    if (revivalActive) {
        // The callback is moved to a local and the member emptied before the call, so it runs at
        // most once per assignment, and a resume that leads back into Close finds nothing to run.
        // The explicit nullptr is needed because a moved-from std::function is left in an
        // unspecified state. The popup object must still exist after PopupBase::Close for this.
        auto resume = std::move(revivalActive);
        revivalActive = nullptr;
        resume();
    }
}

// ---- BuyItemPopup ----

void BuyItemPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<BuyItemPopup>();
    RectTransform* panel = AppUi::Dialog(root, {620, 700}, T("refresh"));
    AppUi::Shine("Glow", panel, {0.5f, 0.5f}, {0, 110}, {220, 220});
    Ui::Image("Icon", panel, "icon_refresh", {0.5f, 0.5f}, {0, 110}, {120, 120}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("Count", panel, "x3", 40, {0.5f, 0.5f}, {0, 10}, {200, 56}, Ui::kInk);
    // How many a game may use, or that these are for the next game (written at each showing).
    p->note = Ui::FittedLabel("Note", panel, "", 26, {0.5f, 0.5f}, {0, -58}, {540, 64}, Ui::kGrey);
    // Keeps a long note inside its 540 wide box instead of letting it run past the sides.
    p->note->horizontalOverflow = false;
    auto* buy = LabelButton("Diamond", panel, "btn_green", {0, 200}, {360, 100}, "", [p] { p->OnDiamondClick(); });
    // This button shows an icon and a price side by side, at x -40 and x 30, so the centred label
    // that LabelButton made is switched off.
    AppUi::SetActive(buy->gameObject(), "Text", false);
    Ui::Image("DiamondIcon", buy->transform(), "icon_diamond", {0.5f, 0.5f}, {-40, 2}, {56, 56}, Ui::Fit::KeepAspect);
    p->refreshDiamond = Ui::FittedLabel("refreshDiamond", buy->transform(), "0", 38, {0.5f, 0.5f}, {30, 4}, {120, 60});
    auto* video = LabelButton("Video", panel, "btn_orange", {0, 80}, {360, 96}, "x1", [p] { p->OnVideoClick(); });
    Ui::Image("VideoIcon", video->transform(), "icon_video", {0, 0.5f}, {60, 0}, {48, 48}, Ui::Fit::KeepAspect);
    p->videoBtn = video->gameObject();
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void BuyItemPopup::AwakeProc() {
    if (refreshDiamond) refreshDiamond->text = BuyItemRules::PriceText();
}

void BuyItemPopup::OnEnableProc() {
    // The button stays in the template and is only switched on or off, so the answer may differ
    // from one showing to the next.
    if (videoBtn) videoBtn->SetActive(BuyItemRules::VideoButtonShown());
    if (note) note->text = BuyItemRules::NoteText();
}

void BuyItemPopup::OnDiamondClick() {
    // Captures plain this, unlike OnVideoClick, so the rules must run the callback while the popup
    // still exists.
    BuyItemRules::OnDiamondClick([this] { Close(); });
}

void BuyItemPopup::OnVideoClick() {
    Ptr<BuyItemPopup> self(this);
    BuyItemRules::OnVideoClick([self] {
        if (self) self->Close();
    });
}

// ---- CommentPopup ----

void CommentPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<CommentPopup>();
    RectTransform* panel = AppUi::Dialog(root, {620, 720}, T("rateTitle"));
    // Steps of 80 from -160 put the five stars at x -160, -80, 0, 80 and 160, symmetric about the
    // panel's middle.
    for (int i = 0; i < 5; ++i)
        Ui::Image("Star" + std::to_string(i), panel, "icon_star", {0.5f, 1}, {-160.0f + 80.0f * static_cast<float>(i), -150},
                  {70, 70}, Ui::Fit::KeepAspect);
    // Decided while the template is built. Without a reward rewardCount stays empty, which is why
    // OnEnableProc tests it before writing.
    if (CommentRules::Rewarded()) {
        p->rewardCount = IconCount(panel, "icon_refresh", {0, 20}, "x0");
    } else {
        // No reward for a rating: the request only asks.
        Ui::FittedLabel("Ask", panel, T("rateAsk"), 32, {0.5f, 0.5f}, {0, 30}, {520, 150}, Ui::kInk, TextAnchor::MiddleCenter,
                        false);
    }
    LabelButton("Rate", panel, "btn_green", {0, 100}, {340, 100}, T("rateNow"), [p] { p->OnRestartClick(); });
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void CommentPopup::OnEnableProc() {
    if (rewardCount) rewardCount->text = CommentRules::RewardText();
}

void CommentPopup::OnRestartClick() {
    CommentRules::OnRateClick([this] { Close(); });
}

// ---- CommentRewardPopup ----

void CommentRewardPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<CommentRewardPopup>();
    const bool rewarded = CommentRules::Rewarded();
    RectTransform* panel = AppUi::Dialog(root, {620, 600}, T(rewarded ? "reward" : "rateTitle"));
    Ui::FittedLabel("Thanks", panel, T("rateThanks"), 30, {0.5f, 1}, {0, -140}, {540, 50}, Ui::kInk);
    if (rewarded) p->rewardCount = IconCount(panel, "icon_refresh", {0, 0}, "x0");
    // Claim and Close both end in ClickClose, so the choice between them makes no difference here.
    LabelButton("Claim", panel, "btn_green", {0, 90}, {300, 96}, T(rewarded ? "claim" : "confirm"), [p] { p->ClickClose(); });
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void CommentRewardPopup::AwakeProc() {
    if (rewardCount) rewardCount->text = CommentRules::RewardText();
    // Called whether or not there is a reward label, so the rules hear of the thank-you in both
    // variants.
    CommentRules::RewardShown();
}

// ---- DeleteUserDataPopup ----

void DeleteUserDataPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<DeleteUserDataPopup>();
    RectTransform* panel = AppUi::Dialog(root, {620, 560}, T("deleteData"));
    Ui::Image("Icon", panel, "icon_trash", {0.5f, 1}, {0, -170}, {90, 90}, Ui::Fit::KeepAspect);
    auto* text = Ui::FittedLabel("Text", panel, T("deleteDataConfirm"), 30, {0.5f, 0.5f}, {0, -10}, {520, 120}, Ui::kInk,
                                 TextAnchor::MiddleCenter, false);
    // Lets the font size adapt, so that longer wordings fit the fixed 520 by 120 box.
    text->resizeTextForBestFit = true;
    LabelButton("Delete", panel, "btn_red", {-140, 80}, {240, 96}, T("confirm"), [p] { p->OnDeleteClick(); });
    LabelButton("Cancel", panel, "btn_grey", {140, 80}, {240, 96}, T("cancel"), [p] { p->ClickClose(); });
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void DeleteUserDataPopup::OnDeleteClick() {
    SettingRules::DeleteUserData();
    Close();
}

// ---- RestartConfirmPopup ----

void QuitConfirmPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<QuitConfirmPopup>();
    RectTransform* panel = AppUi::Dialog(root, {620, 520}, T("quit"));
    auto* text = Ui::FittedLabel("Text", panel, T("quitConfirm"), 30, {0.5f, 0.5f}, {0, 30}, {520, 140}, Ui::kInk,
                                 TextAnchor::MiddleCenter, false);
    text->resizeTextForBestFit = true;
    LabelButton("Quit", panel, "btn_orange", {-140, 80}, {240, 96}, T("quit"), [p] { p->OnQuitClick(); });
    LabelButton("Cancel", panel, "btn_grey", {140, 80}, {240, 96}, T("cancel"), [p] { p->ClickClose(); });
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void QuitConfirmPopup::OnQuitClick() {
    Close();
    // The normal quit path: the records are saved, the game resumes at the next start.
    engine::Application::Quit();
}

void RestartConfirmPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<RestartConfirmPopup>();
    RectTransform* panel = AppUi::Dialog(root, {620, 560}, T("restart"));
    Ui::Image("Icon", panel, "icon_refresh", {0.5f, 1}, {0, -170}, {90, 90}, Ui::Fit::KeepAspect);
    auto* text = Ui::FittedLabel("Text", panel, T("restartConfirm"), 30, {0.5f, 0.5f}, {0, -10}, {520, 120}, Ui::kInk,
                                 TextAnchor::MiddleCenter, false);
    text->resizeTextForBestFit = true;
    LabelButton("Restart", panel, "btn_orange", {-140, 80}, {240, 96}, T("restart"), [p] { p->OnConfirmClick(); });
    LabelButton("Cancel", panel, "btn_grey", {140, 80}, {240, 96}, T("cancel"), [p] { p->ClickClose(); });
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void RestartConfirmPopup::OnConfirmClick() {
    // The restart comes first and Close is called on this popup afterwards, so
    // SettingRules::Restart must not destroy the popup at once.
    SettingRules::Restart();
    Close();
}

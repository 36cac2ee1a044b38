/*
 * Shows a short text in a popup and takes it away again by timers. Both static entry points get
 * the popup from the popup manager and end in Present, which cancels the timers of the tip before,
 * restores full opacity and schedules FadeClose. FadeClose fades the text and the box, and the end
 * of the box's fade closes the popup. The three tween handles and isShowing are shared by these
 * steps, so that a callback left from an earlier tip does not close a later one.
 */
#include "game_ui/Tips.h"

#include "record/GameDataManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"

const std::vector<std::string>& Tips::Terms() {
    static const std::vector<std::string> terms = {"propLimitTips", "cdLimitTips", "dailyTimesLimitTips"};
    return terms;
}

Tips* Tips::Show(int index) {
    const auto& terms = Terms();
    if (index < 0 || index >= static_cast<int>(terms.size())) return nullptr;
    Tips* tip = VektaFramework::PopupManager::Instance()->Show<Tips>();
    if (tip) tip->PresentTerm(index);
    return tip;
}

Tips* Tips::ShowText(const std::string& text, float showDuration) {
    Tips* tip = VektaFramework::PopupManager::Instance()->Show<Tips>();
    if (tip) tip->Present(text, showDuration);
    return tip;
}

void Tips::PresentTerm(int index) {
    if (index < 0 || index >= static_cast<int>(tipsTerms.size())) return;
    Present(GameLang::Translate(tipsTerms[static_cast<size_t>(index)]), kDefaultDuration);
}

void Tips::KillTimers() {
    // Dropping each handle after the kill lets this run again at any time, also when no timer was
    // started.
    for (auto* t : {&pendingClose_, &fadeText_, &fadeBg_}) {
        if (*t) (*t)->Kill();
        t->reset();
    }
}

void Tips::Present(const std::string& tip, float showDuration) {
    // Written as a negated test so that NaN, like zero and negative values, falls back to the
    // default.
    if (!(showDuration > 0)) showDuration = kDefaultDuration;
    // With more time a tip stays three times as long before it fades.
    if (GameDataManager::HasInstance() && GameDataManager::Instance()->data)
        showDuration = GameDataManager::Instance()->data->CountdownSeconds(showDuration);
    // A tip on screen (or fading out) gives way to this one at once.
    KillTimers();
    gameObject()->SetActive(true);
    isShowing = true;
    if (tipsText) {
        tipsText->text = tip;
        tipsText->color.a = 1;
    }
    if (bgImage) bgImage->color.a = 1;
    transform()->SetAsLastSibling();
    engine::Ptr<Tips> self = this;
    pendingClose_ = engine::Tweens::DelayedCall(
        showDuration,
        [self] {
            if (self) self->FadeClose();
        },
        true);
}

void Tips::FadeClose() {
    // Cleared before the fade starts: the callback below closes the popup only while this is still
    // false, so a Present during the fade keeps the popup open.
    isShowing = false;
    if (pendingClose_) pendingClose_->Kill();
    pendingClose_.reset();
    engine::Ptr<Tips> self = this;
    if (tipsText) fadeText_ = engine::FadeTo(tipsText.get(), 0, kFadeDuration)->SetUpdate(true);
    // Without a box there is no fade to wait for, so the popup closes at once.
    if (!bgImage) {
        ClickClose();
        return;
    }
    fadeBg_ = engine::FadeTo(bgImage.get(), 0, kFadeDuration)->SetUpdate(true)->OnComplete([self] {
        if (!self || self->isShowing) return;
        self->fadeBg_.reset();
        self->fadeText_.reset();
        if (self->tipsText) self->tipsText->color.a = 0;
        self->ClickClose();
    });
}

void Tips::OnDisableProc() {
    // Hidden from outside (all dialogs hidden, a scene change): nothing may fire later.
    KillTimers();
    isShowing = false;
}

void Tips::BuildTemplate(engine::GameObject* root) {
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->FillParent();
    auto* tip = root->AddComponent<Tips>();
    // Low in the middle of the screen, over the offered pieces, clear of the board's top rows.
    auto* box = Ui::Image("bgImage", rt, "tip_bg", {0.5f, 0.5f}, {0, -180}, {600, 120});
    box->type = engine::Image::Type::Sliced;
    box->raycastTarget = false;
    auto* text = Ui::Label("tipsText", box->transform(), "", 32, {0.5f, 0.5f}, {0, 2}, {560, 100}, Ui::kWhite);
    text->horizontalOverflow = false;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 20;
    text->resizeTextMaxSize = 32;
    text->raycastTarget = false;
    tip->bgImage = box;
    tip->tipsText = text;
}

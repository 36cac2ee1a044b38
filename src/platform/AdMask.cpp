/*
 * Covers the screen while an advert loads or is up, using one canvas that the first Show or
 * ShowEmpty builds. Both then make that canvas active and raise the static isMasking flag. They
 * differ in the opacity they set and in that Show alone stops game time. Hide undoes either of
 * them and keeps the canvas for the next use.
 */
#include "platform/AdMask.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VektaFramework {

bool AdMask::isMasking = false;

std::string AdMask::TipText() {
    switch (engine::Application::systemLanguage()) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
        case engine::SystemLanguage::ChineseTraditional:
            return "\xE5\xB9\xBF\xE5\x91\x8A\xE5\x8A\xA0\xE8\xBD\xBD\xE4\xB8\xAD...";  // 广告加载中...
        default: return "Ad is loading...";
    }
}

void AdMask::Build() {
    // _maskCanvas is set only near the end of Build, so once it is set the opacity group and the
    // tip exist too.
    if (_maskCanvas) return;
    using namespace engine;
    // "Canvas": drawn above everything and taking every touch.
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas", transform());
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<GraphicRaycaster>();
    // "Mask": black at 0.78 over the whole canvas, with its opacity group.
    GameObject* mask = GameObject::CreateWith<RectTransform>("Mask", canvasGo->transform());
    static_cast<RectTransform*>(mask->transform())->FillParent();
    auto* image = mask->AddComponent<Image>();
    image->color = Color(0, 0, 0, kMaskAlpha);
    // The tip is a child of the mask, so this one opacity fades the dark image and the text
    // together.
    _canvasGroup = mask->AddComponent<CanvasGroup>();
    _canvasGroup->alpha = 1;
    // "Tip": the loading text in the middle.
    GameObject* tip = GameObject::CreateWith<RectTransform>("Tip", mask->transform());
    auto* rt = static_cast<RectTransform*>(tip->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({600, 100});
    auto* text = tip->AddComponent<Text>();
    text->text = TipText();
    text->fontSize = 45;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = true;
    text->color = Color::White();
    // The image behind the text fills the canvas and takes the touches.
    text->raycastTarget = false;
    _maskCanvas = canvasGo;
    _tip = tip;
    canvasGo->SetActive(false);
}

bool AdMask::IsOverlayShown() const { return _maskCanvas && _maskCanvas->activeSelf(); }

void AdMask::Show() {
    Build();
    _canvasGroup->alpha = 1.0f;
    _maskCanvas->SetActive(true);
    // A second Show before Hide must not save the stopped time scale, or Hide would never
    // restart the game.
    if (!_stopped) _timeScale = engine::Time::timeScale();
    // Show at scale 1 saves 1; a second Show finds _stopped set and keeps that 1 instead of saving
    // 0.
    _stopped = true;
    engine::Time::SetTimeScale(0);
    isMasking = true;
}

void AdMask::ShowEmpty() {
    Build();
    // Opacity 0 rather than an inactive canvas, because an inactive one would let touches through.
    _canvasGroup->alpha = 0.0f;
    _maskCanvas->SetActive(true);
    isMasking = true;
}

void AdMask::Hide() {
    isMasking = false;
    _stopped = false;
    engine::Time::SetTimeScale(_timeScale);
    // Hide may run before anything was built.
    if (_maskCanvas) _maskCanvas->SetActive(false);
}

}  // namespace VektaFramework

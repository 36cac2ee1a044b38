#include "platform/AdMask.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace VektaFramework {

bool AdMask::isMasking = false;

namespace {
[[maybe_unused]] const bool kResetHooked = [] {
    engine::World::OnReset([] { AdMask::isMasking = false; });
    return true;
}();
}  // namespace

std::string AdMask::TipText() {
    switch (engine::Application::systemLanguage()) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
        case engine::SystemLanguage::ChineseTraditional:
            return "\xE5\xB9\xBF\xE5\x91\x8A\xE5\x8A\xA0\xE8\xBD\xBD\xE4\xB8\xAD...";  // 广告加载中...
        default:
            return "Ad is loading...";
    }
}

void AdMask::Build() {
    if (_maskCanvas) return;
    auto* canvas = engine::GameObject::Create("Canvas", transform());
    auto* mask = engine::GameObject::Create("Mask", canvas->transform());
    auto* tip = engine::GameObject::Create("Tip", mask->transform());
    tip->SetName("Tip");
    _maskCanvas = canvas;
    _tip = tip;
    canvas->SetActive(false);
}

bool AdMask::IsOverlayShown() const { return _maskCanvas && _maskCanvas->activeSelf(); }

void AdMask::Show() {
    Build();
    _canvasGroupAlpha = 1.0f;
    _maskCanvas->SetActive(true);
    // A second Show before Hide must not save the stopped time scale, or Hide would never
    // restart the game.
    if (!_stopped) _timeScale = engine::Time::timeScale();
    _stopped = true;
    engine::Time::SetTimeScale(0);
    isMasking = true;
}

void AdMask::ShowEmpty() {
    Build();
    _canvasGroupAlpha = 0.0f;
    _maskCanvas->SetActive(true);
    isMasking = true;
}

void AdMask::Hide() {
    isMasking = false;
    _stopped = false;
    engine::Time::SetTimeScale(_timeScale);
    if (_maskCanvas) _maskCanvas->SetActive(false);
}

}  // namespace VektaFramework

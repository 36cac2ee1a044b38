/*
 * Fits the game's view to the screen's shape. The manager derives a width-to-height ratio and a
 * wide flag, then raises onScreenResize; the camera and canvas adapters subscribe in Awake, adjust
 * once there, and read those values again on each event. The safe-area and sprite adapters stay
 * outside the event: the first sets its anchors once, the second refits in every LateUpdate.
 */
#include "framework/adaptation/AdaptationManager.h"

#include <cmath>

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace VektaFramework {

using engine::Screen;

void AdaptationManager::Measure() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    actualRatio = h > 0 ? w / h : 0;
    wideMode = actualRatio > 1;
}

void AdaptationManager::RefreshData() {
    Measure();
    onScreenResize.Invoke();
}

void AdaptationManager::OnCreate() {
    defaultRatio = defaultHeight != 0 ? static_cast<float>(defaultWidth) / static_cast<float>(defaultHeight) : 0;
    Measure();
}

void AdaptationManager::OnAwake() {
    // A manager placed in a scene (not made by Instance) gets the same values.
    if (defaultRatio == 0 && defaultHeight != 0)
        defaultRatio = static_cast<float>(defaultWidth) / static_cast<float>(defaultHeight);
}

void AdaptationManager::OnStart() {
    if (resizeType == ResizeType::OnStart) RefreshData();
}

void AdaptationManager::OnEnable() {
    if (resizeType == ResizeType::OnEnable) RefreshData();
}

void AdaptationManager::Update() {
    if (resizeType != ResizeType::OnScreenChange) return;
    const engine::Vector2 now{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // screenSize starts at zero, so the first Update on a screen with a nonzero size also
    // refreshes.
    if (now == screenSize) return;
    screenSize = now;
    RefreshData();
}

void AdaptationBase::Awake() {
    AdaptationManager::Instance()->onScreenResize.Add(engine::Delegate<void()>::Bind(this, &AdaptationBase::OnScreenResize));
    subscribed_ = true;
    OnScreenResize();
}

void AdaptationBase::OnDestroy() {
    if (!subscribed_ || !AdaptationManager::HasInstance()) return;
    // Remove has to be given the same object and method that Awake bound.
    AdaptationManager::Instance()->onScreenResize.Remove(engine::Delegate<void()>::Bind(this, &AdaptationBase::OnScreenResize));
    subscribed_ = false;
}

void AdaptationCamera2D::OnScreenResize() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    if (!_camera) return;
    auto* m = AdaptationManager::Instance();
    float size;
    if (!m->wideMode) {
        // The orthographic size is half the view height. At a ratio of 0.45 it is 7.2 / 0.45 / 2 =
        // 8, which keeps 7.2 units across. Ratios above the default are capped, so 0.75 gives 7.2
        // / 0.5625 / 2 = 6.4 and keeps 12.8 units of height.
        const float ratio = m->actualRatio < m->defaultRatio ? m->actualRatio : m->defaultRatio;
        if (ratio <= 0) return;
        size = width / ratio / 2;
    } else {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        if (w <= 0 || m->defaultRatio <= 0) return;
        const float r = h / w;
        // With the default ratio of 0.5625, a 1920 x 1080 screen gets 6.4, while a squarer 4:3 one
        // has r = 0.75 and gets about 8.53.
        size = m->defaultRatio > r ? height / 2 : height * (r / m->defaultRatio) / 2;
    }
    _camera->orthographicSize = size;
}

void AdaptationCanvas::Awake() {
    _canvasScaler = GetComponent<engine::CanvasScaler>();
    if (!_canvasScaler) _canvasScaler = AddComponent<engine::CanvasScaler>();
    auto* m = AdaptationManager::Instance();
    _canvasScaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    _canvasScaler->referenceResolution = {static_cast<float>(m->defaultWidth), static_cast<float>(m->defaultHeight)};
    _canvasScaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    _canvasScaler->matchWidthOrHeight = 0;
    // Runs last because it calls OnScreenResize, which does nothing until the scaler is set and
    // whose match value the line above would overwrite.
    AdaptationBase::Awake();
}

void AdaptationCanvas::OnScreenResize() {
    if (!_canvasScaler) return;
    auto* m = AdaptationManager::Instance();
    if (m->wideMode) return;
    // 1 follows the height and 0 the width: a 0.75 screen matches height, a 0.45 one width.
    _canvasScaler->matchWidthOrHeight = m->actualRatio > m->defaultRatio ? 1.0f : 0.0f;
}

void SafeArea::Awake() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!rt || w <= 0 || h <= 0) return;
    const engine::Rect a = Screen::safeArea();
    // Anchors are fractions, so pixels are divided by the screen size: an area starting at y = 100
    // on a 2000-pixel-high screen gets a lower anchor of 0.05.
    rt->SetAnchors({a.x / w, a.y / h}, {(a.x + a.width) / w, (a.y + a.height) / h});
}

void SpriteAdapter::Awake() {
    Viewport = GetComponent<engine::Camera>();
    Fit();
}

void SpriteAdapter::LateUpdate() { Fit(); }

void SpriteAdapter::Fit() {
    if (!Viewport) return;
    const float viewH = 2 * Viewport->orthographicSize;
    const float camRatio = Viewport->aspect();
    const float viewW = viewH * camRatio;
    for (auto& m : Members) {
        if (!m.Value || !m.Value->sprite) continue;
        engine::Transform* t = m.Value->transform();
        const engine::Vector2 local = m.Value->LocalSize();
        const engine::Vector3 ls = t->lossyScale();
        const float worldW = std::fabs(local.x * ls.x), worldH = std::fabs(local.y * ls.y);
        const engine::Rect tr = m.Value->sprite->rect;
        if (worldW <= 0 || worldH <= 0 || tr.height <= 0) continue;
        const float texRatio = tr.width / tr.height;
        bool byHeight = true;
        switch (m.Model) {
            case EFillModel::WithHeight: byHeight = true; break;
            case EFillModel::WithWidth: byHeight = false; break;
            // For a square sprite and a camera ratio of 0.5625, ShowAll fits the width so the
            // whole sprite is visible, while Full fits the height and lets the sides run over.
            case EFillModel::ShowAll: byHeight = texRatio <= camRatio; break;
            case EFillModel::Full: byHeight = !(texRatio <= camRatio); break;
        }
        // The factor is relative to the current world size, so repeated fits settle: a sprite 6.4
        // units high fitted by height to a 12.8 view is doubled, and the next factor is 1.
        const float factor = byHeight ? viewH / worldH : viewW / worldW;
        t->SetLocalScale(t->localScale() * factor);
    }
    ScreenRatio = camRatio;
}

}  // namespace VektaFramework

/*
 * Fits root canvases to the screen, converts points between screen and world, orders canvases for
 * drawing, and answers what the groups around an object allow. UpdateAllLayouts lays out the
 * enabled roots: a screen-space one gets its size, position and scale first, and then SyncTree
 * updates the rectangles below it. UpdateLayout and eventCamera must pick the same camera, or
 * points would map to somewhere other than where the canvas is drawn.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Canvas::rectTransform() const { return ComponentAs<RectTransform>(transform()); }

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>())
        if (s->enabled())
            return s->ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    return 1;
}

// A camera canvas whose camera is unset or disabled yields null and is treated as an overlay. A
// world-space canvas takes its own camera without checking that it is enabled, and falls back to
// the main one.
Camera* Canvas::eventCamera() {
    Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (root->renderMode == RenderMode::ScreenSpaceCamera)
        return root->worldCamera && root->worldCamera->enabled() ? root->worldCamera.get() : nullptr;
    if (root->worldCamera) return root->worldCamera.get();
    return Camera::main();
}

Vector2 Canvas::WorldToScreen(Vector3 world) {
    if (Camera* cam = eventCamera()) return cam->WorldToScreenPoint(world).xy();
    // For an overlay, world x and y are already screen pixels, because UpdateLayout centres it at
    // (w / 2, h / 2) and scales it by the factor.
    return world.xy();
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) {
    if (Camera* cam = eventCamera()) {
        Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        w.z = transform()->position().z;
        return w;
    }
    return {screen.x, screen.y, transform()->position().z};
}

void Canvas::Awake() {
    EventSystem::EnsureInstalled();
    if (auto* rt = rectTransform(); rt && isRootCanvas() && renderMode != RenderMode::WorldSpace) {
        rt->SetPivot({0.5f, 0.5f});
        UpdateLayout();
    }
}

void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) {
        // Releases a size that was driven while the canvas was in a screen-space mode.
        if (renderMode == RenderMode::WorldSpace) rt->SetDrivenSize(false, {});
        SyncTree(rt);
        return;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float sf = std::max(1e-4f, scaleFactor());
    // On a 1920 x 1080 screen a factor of 2 gives a 960 x 540 rectangle, which the scale set below
    // enlarges to cover the view again.
    rt->SetDrivenSize(true, {w / sf, h / sf});
    rt->SetPivot({0.5f, 0.5f});
    // The parent's scale is divided out so that it does not change the size on screen; a near-zero
    // parent scale is left undivided.
    const Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    Camera* cam =
        renderMode == RenderMode::ScreenSpaceCamera && worldCamera && worldCamera->enabled() ? worldCamera.get() : nullptr;
    if (!cam) {
        rt->SetPosition({w / 2, h / 2, 0});
        rt->SetLocalScale({safeDiv(sf, parentScale.x), safeDiv(sf, parentScale.y), 1});
    } else {
        const float viewH = 2 * cam->orthographicSize;
        // World units per canvas unit: with orthographicSize 5 and a rectangle 540 high, 10 / 540
        // is about 0.0185.
        const float s = viewH / (h / sf);
        const Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, planeDistance});
        rt->SetPosition(centre);
        rt->SetLocalScale({safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), 1});
    }
    rt->SetLocalRotationZ(0);
    SyncTree(rt);
}

void Canvas::SyncTree(RectTransform* rt) {
    // No rectangle anywhere moved, resized or got a new parent since this canvas's last pass:
    // every rectangle below is where that pass left it.
    if (laidOutAt_ == RectTransform::LayoutVersion()) return;
    SyncRectTree(rt);
    // Read after the pass, so that version changes made by the pass itself do not cause another
    // one.
    laidOutAt_ = RectTransform::LayoutVersion();
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
    std::vector<Canvas*> roots;
    for (auto* c : World::FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    // Canvases seen by a camera come with that camera (in camera order); overlays come last.
    auto camDepth = [](Canvas* c) -> float {
        Camera* cam = c->eventCamera();
        return cam ? cam->depth : 1e30f;
    };
    // The sort is stable, so canvases equal in depth, layer and order keep the order in which they
    // were found.
    std::stable_sort(roots.begin(), roots.end(), [&](Canvas* a, Canvas* b) {
        const float da = camDepth(a), db = camDepth(b);
        if (da != db) return da < db;
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

void Canvas::UpdateAllLayouts() {
    for (auto* c : World::FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) c->UpdateLayout();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        case ScaleMode::ConstantPhysicalSize: return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A reference of 800 x 600 on a 1600 x 900 screen gives ratios 2 and 1.5. Expand takes 1.5,
    // for a canvas of about 1067 x 600; Shrink takes 2, for 800 x 450.
    const float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms lets opposite ratios cancel: 2 and 0.5 with m = 0.5 give 1,
            // where a plain average would give 1.25. The check above keeps zero and negative
            // ratios out of log2.
            const float lw = std::log2(rw), lh = std::log2(rh);
            return std::exp2(lw + (lh - lw) * m);
        }
    }
}

float GroupAlpha(const Transform* t) {
    float a = 1;
    for (; t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
            a *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    }
    return a;
}

// The walk starts at `t` itself, and a group is tested before it can end the walk, so one that
// ignores its parents can still refuse the pointer.
bool GroupsAllowRaycast(const Transform* t) {
    for (; t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

bool GroupsInteractable(const Transform* t) {
    for (; t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

}  // namespace engine

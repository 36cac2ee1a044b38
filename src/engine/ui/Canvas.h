#pragma once
// Canvases: the roots of UI trees. A root canvas sizes its rectangle to the screen (divided by
// its scaler's factor) and places itself where it is drawn:
//   ScreenSpaceOverlay  over everything, in screen pixels;
//   ScreenSpaceCamera   in front of `worldCamera` at `planeDistance`, filling its view (without a
//                       camera it behaves as an overlay);
//   WorldSpace          where its transform puts it, seen by the cameras like a sprite.
#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ptr<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    int sortingLayer = 0;
    bool overrideSorting = false;  // nested canvases: sort on their own

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The scaler's factor (1 without a scaler).
    float scaleFactor() const;
    // The camera that sees this canvas: none for overlays.
    Camera* eventCamera();
    // Screen pixels (origin bottom left) <-> world points on the canvas plane.
    Vector2 WorldToScreen(Vector3 world);
    Vector3 ScreenToWorld(Vector2 screen);

    // Sizes and places a root canvas for the current screen and lays out its rectangles.
    void UpdateLayout();
    // Every active root canvas, in drawing order (first drawn first).
    static std::vector<Canvas*> RootsInDrawOrder();
    // Lays out all root canvases (the draw and hit-test passes call it).
    static void UpdateAllLayouts();

    void Awake() override;

private:
    void SyncTree(RectTransform* rt);
    std::uint64_t laidOutAt_ = 0;  // RectTransform::LayoutVersion() after this canvas's last pass
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0: width, 1: height (blended in log space)
    float scaleFactor = 1;         // for ConstantPixelSize
    float referencePixelsPerUnit = 100;
    // The factor for a screen of `screen` pixels.
    float ComputeScaleFactor(Vector2 screen) const;
};

// Opacity of a whole UI subtree, and whether it takes the pointer.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Marks a canvas whose graphics take the pointer. Canvases take it also without one; disable this
// component to make a canvas ignore the pointer.
class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;
};

// Clips the graphics below it to its rectangle (scroll views use it).
class RectMask2D : public Component {
public:
    RectMask2D() { ++count_; }
    ~RectMask2D() override { --count_; }
    // How many exist: with none, drawing asks no object for one.
    static int count() { return count_; }

private:
    inline static int count_ = 0;
};

// Product of the alpha values of the groups above `t` (1 without groups).
float GroupAlpha(const Transform* t);
// False when a group above `t` blocks no raycasts (or is not interactable, for `interactable`).
bool GroupsAllowRaycast(const Transform* t);
bool GroupsInteractable(const Transform* t);

}  // namespace engine

#pragma once
// Screen adaptation: the game is laid out for a 720 x 1280 portrait design (7.2 x 12.8 world
// units). The manager measures the screen and tells the adapters when it changes; the adapters
// keep a 2D camera, a canvas scaler, a safe-area rectangle or background sprites fitted.
#include <vector>

#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

enum class ResizeType { OnStart = 0, OnEnable = 1, OnScreenChange = 2 };

class AdaptationManager : public SceneSingleton<AdaptationManager> {
public:
    int defaultWidth = 720;
    int defaultHeight = 1280;
    ResizeType resizeType = ResizeType::OnScreenChange;
    float defaultRatio = 0;
    float actualRatio = 0;
    bool wideMode = false;
    engine::Vector2 screenSize{0, 0};
    engine::Event<> onScreenResize;

    // Measures the screen, then calls every listener in the order they were added.
    void RefreshData();
    void OnEnable() override;
    void Update() override;

protected:
    void OnCreate() override;
    void OnAwake() override;
    void OnStart() override;

private:
    void Measure();
};

// An adapter: subscribes when created (and adjusts once), unsubscribes when destroyed.
class AdaptationBase : public engine::Component {
public:
    virtual void OnScreenResize() = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

// Keeps the whole 7.2 x 12.8 design view visible in a 2D camera.
class AdaptationCamera2D : public AdaptationBase {
public:
    float width = 7.2f;
    float height = 12.8f;
    void OnScreenResize() override;

private:
    engine::Ptr<engine::Camera> _camera;
};

// Scales a canvas from the design resolution, matching width or height by the screen's shape.
class AdaptationCanvas : public AdaptationBase {
public:
    void OnScreenResize() override;

protected:
    void Awake() override;

private:
    engine::Ptr<engine::CanvasScaler> _canvasScaler;
};

// Fits a UI rectangle into the device's safe area (once, when created).
class SafeArea : public engine::Component {
protected:
    void Awake() override;
};

enum class EFillModel { ShowAll = 0, Full = 1, WithHeight = 2, WithWidth = 3 };

struct SpriteInfo {
    engine::Ptr<engine::SpriteRenderer> Value;
    EFillModel Model = EFillModel::ShowAll;
};

// Scales background sprites to the view of the camera on its object.
class SpriteAdapter : public engine::Component {
public:
    std::vector<SpriteInfo> Members;
    engine::Ptr<engine::Camera> Viewport;
    float ScreenRatio = 0;
    void Fit();
    void LateUpdate() override;

protected:
    void Awake() override;
};

}  // namespace VektaFramework

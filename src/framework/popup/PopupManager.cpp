#include "framework/popup/PopupManager.h"

#include "framework/adaptation/AdaptationManager.h"

namespace VektaFramework {

void PopupManager::OnAwake() {
    engine::GameObject* camGo = engine::GameObject::Create("Camera", transform());
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->orthographic = true;
    cam->depth = 10;
    cam->farClipPlane = 10;
    cam->orthographicSize = 6.4f;
    cam->cullingMask = cullingLayer;
    uiCamera = cam;
    camGo->AddComponent<AdaptationCamera2D>();

    engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas", transform());
    canvasGo->SetLayer(10);
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    canvas->sortingOrder = 6;
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    dialogCanvas = canvas;
    canvas->UpdateLayout();
}

bool PopupManager::IsShowing() const {
    for (auto& [name, p] : _dialogPool) {
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        if (name == "ClickEffect" || name == "Tips") continue;
        return true;
    }
    return false;
}

void PopupManager::HideAllDialog() {
    for (auto& [name, p] : _dialogPool)
        if (p) p->gameObject()->SetActive(false);
}

void PopupManager::CloseDialog(const std::string& dialogName) {
    for (auto& [name, p] : _dialogPool)
        if (p && p->gameObject()->activeInHierarchy() && p->gameObject()->name() == dialogName) p->Close();
}

bool PopupManager::WorldPointToWorldPointInRectangle(engine::Vector3 worldPoint, engine::RectTransform* rt,
                                                     engine::Vector3& out) const {
    if (!uiCamera || !rt) return false;
    const engine::Vector3 screen = uiCamera->WorldToScreenPoint(worldPoint);
    engine::Vector3 w = uiCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    w.z = rt->position().z;
    out = w;
    return true;
}

}  // namespace VektaFramework

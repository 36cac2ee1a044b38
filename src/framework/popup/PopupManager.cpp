/*
 * Builds a separate camera and canvas for popups and answers which popups are showing and which is
 * on top. Popups are children of the one canvas, and their sibling order is the drawing order: the
 * last child is drawn on top. The backdrop is a child of the same canvas and is moved between
 * popups as they come and go. Showing is read from the objects' active state, so no separate list
 * of open popups has to be kept in step.
 */
#include "framework/popup/PopupManager.h"

#include "framework/adaptation/AdaptationManager.h"

namespace VektaFramework {

void PopupManager::OnAwake() {
    engine::GameObject* camGo = engine::GameObject::Create("Camera", transform());
    auto* cam = camGo->AddComponent<engine::Camera>();
    // Clears depth only, so the picture drawn by cameras of lower depth stays visible behind the
    // popups.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->orthographic = true;
    cam->depth = 10;
    cam->farClipPlane = 10;
    cam->orthographicSize = 6.4f;
    // The default mask 1024 is 1 << 10, which matches layer 10 set on the canvas and backdrop
    // below; change them together or the popups are not drawn.
    cam->cullingMask = cullingLayer;
    uiCamera = cam;
    camGo->AddComponent<AdaptationCamera2D>();

    engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas", transform());
    canvasGo->SetLayer(10);
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    // Must stay within the camera's far plane of 10, or the canvas is clipped away.
    canvas->planeDistance = 5;
    canvas->sortingOrder = 6;
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    // Expand uses the smaller of the two screen ratios, so the 720 x 1280 area always fits: a 1440
    // x 1920 screen has ratios 2 and 1.5, scales by 1.5 and gets a canvas of 960 x 1280.
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    dialogCanvas = canvas;

    // Fills the canvas, which covers the screen of any shape.
    engine::GameObject* dimGo = engine::GameObject::CreateWith<engine::RectTransform>("Backdrop", canvasGo->transform());
    dimGo->SetLayer(10);
    static_cast<engine::RectTransform*>(dimGo->transform())->FillParent();
    auto* dim = dimGo->AddComponent<engine::Image>();
    dim->color = engine::Color(0, 0, 0, 0.62f);
    dim->raycastTarget = true;
    backdropImage = dim;
    dimGo->SetActive(false);
    canvas->UpdateLayout();
}

// Walks from the last child down, so the first match is the topmost. The backdrop's own object is
// passed over because it has no PopupBase.
PopupBase* PopupManager::BackdropOwner() const {
    if (!dialogCanvas) return nullptr;
    engine::Transform* c = dialogCanvas->transform();
    for (int i = c->childCount() - 1; i >= 0; --i) {
        engine::GameObject* go = c->GetChild(i)->gameObject();
        if (!go->activeSelf()) continue;
        auto* p = go->GetComponent<PopupBase>();
        if (p && p->backdrop) return p;
    }
    return nullptr;
}

void PopupManager::UpdateBackdrop() {
    if (!backdropImage) return;
    engine::GameObject* dim = backdropImage->gameObject();
    PopupBase* owner = BackdropOwner();
    if (!owner) {
        if (dim->activeSelf()) dim->SetActive(false);
        return;
    }
    if (!dim->activeSelf()) dim->SetActive(true);
    engine::Transform* d = dim->transform();
    const int at = owner->transform()->GetSiblingIndex();
    const int mine = d->GetSiblingIndex();
    // Right below the owner: its index once the backdrop is taken out from before it.
    const int want = mine < at ? at - 1 : at;
    // With children backdrop, A, B and owner B, mine is 0 and at is 2, so want is 1 and the order
    // becomes A, backdrop, B. On the next frame mine equals want and nothing moves.
    if (mine != want) d->SetSiblingIndex(want);
}

bool PopupManager::IsShowing() const {
    for (auto& [name, p] : _dialogPool) {
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        if (name == "ClickEffect" || name == "Tips") continue;
        return true;
    }
    return false;
}

// The pool is ordered by name, so the topmost popup has to be found by comparing sibling indexes;
// these compare only among children of one parent.
PopupBase* PopupManager::TopDialog() const {
    PopupBase* top = nullptr;
    int topIndex = -1;
    for (auto& [name, p] : _dialogPool) {
        if (!p || !p->gameObject()->activeInHierarchy() || name == "ClickEffect" || name == "Tips") continue;
        const int index = p->transform()->GetSiblingIndex();
        if (index > topIndex) {
            top = p.get();
            topIndex = index;
        }
    }
    return top;
}

void PopupManager::HideAllDialog() {
    for (auto& [name, p] : _dialogPool)
        if (p) p->gameObject()->SetActive(false);
}

// Compares the object's name, not the pool key. They agree at first because CreateEntity names the
// copy after the key.
void PopupManager::CloseDialog(const std::string& dialogName) {
    for (auto& [name, p] : _dialogPool)
        if (p && p->gameObject()->activeInHierarchy() && p->gameObject()->name() == dialogName) p->Close();
}

bool PopupManager::WorldPointToWorldPointInRectangle(engine::Vector3 worldPoint, engine::RectTransform* rt,
                                                     engine::Vector3& out) const {
    if (!uiCamera || !rt) return false;
    const engine::Vector3 screen = uiCamera->WorldToScreenPoint(worldPoint);
    engine::Vector3 w = uiCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The camera is orthographic, so depth does not shift x and y as long as it looks along z;
    // replacing z alone then lands on the plane of rt. On failure out is left untouched.
    w.z = rt->position().z;
    out = w;
    return true;
}

}  // namespace VektaFramework

#pragma once
// Shows popups above the game on a camera and canvas of its own, and keeps every popup it made in
// a pool keyed by the popup's class name, re-showing the pooled object instead of making another.
//
//   if (auto* shop = PopupManager::Instance()->Show<ShopPopup>()) shop->SetCloseListener(...);
#include <map>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Singleton.h"
#include "framework/popup/PopupBase.h"
#include "framework/resources/ResManager.h"

namespace VektaFramework {

class PopupManager : public SceneSingleton<PopupManager> {
public:
    engine::Ptr<engine::Camera> uiCamera;
    engine::Ptr<engine::Canvas> dialogCanvas;
    std::map<std::string, engine::Ptr<PopupBase>> _dialogPool;
    int cullingLayer = 1024;
    // The dark half-transparent layer over the game, kept right behind the topmost showing popup
    // with `backdrop` set, hidden when there is none. It also keeps touches from the game.
    engine::Ptr<engine::Image> backdropImage;

    template <class T>
    T* Show();
    // True when a pooled popup other than "ClickEffect" and "Tips" is showing.
    bool IsShowing() const;
    // The showing pooled popup drawn on top of the others ("ClickEffect" and "Tips" aside), or none.
    PopupBase* TopDialog() const;
    // Hides every pooled popup at once (no close animation, no close notification).
    void HideAllDialog();
    // Closes every showing pooled popup whose object is named `dialogName`.
    void CloseDialog(const std::string& dialogName);
    // The world point on the plane of `rt` under the screen point of `worldPoint` (seen by uiCamera).
    bool WorldPointToWorldPointInRectangle(engine::Vector3 worldPoint, engine::RectTransform* rt,
                                           engine::Vector3& worldPointInRt) const;
    // Puts the backdrop behind the topmost popup that wants one (done every frame and on Show).
    void UpdateBackdrop();
    // The popup the backdrop is behind now, or none.
    PopupBase* BackdropOwner() const;

    void LateUpdate() override { UpdateBackdrop(); }

protected:
    void OnAwake() override;
};

template <class T>
T* PopupManager::Show() {
    static_assert(std::is_base_of_v<PopupBase, T>);
    const std::string& name = engine::ShortTypeName<T>();
    if (auto it = _dialogPool.find(name); it != _dialogPool.end() && it->second) {
        PopupBase* p = it->second.get();
        p->gameObject()->SetActive(true);
        p->transform()->SetAsLastSibling();
        UpdateBackdrop();
        return dynamic_cast<T*>(p);
    }
    engine::Transform* parent = dialogCanvas ? dialogCanvas->transform() : nullptr;
    T* made = ResManager::Instance()->CreateEntity<T>(name, parent);
    if (!made) return nullptr;
    _dialogPool[name] = static_cast<PopupBase*>(made);
    UpdateBackdrop();
    return made;
}

}  // namespace VektaFramework

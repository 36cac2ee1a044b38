#pragma once
// Base of every dialog and overlay shown by the popup manager. A popup has a fixed life cycle
// with overridable hooks and an optional open/close animation driven by an animator on its own
// object ("IsOpen", states "Open" and "Close").
#include <functional>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/ui/Animator.h"

namespace VektaFramework {

class PopupManager;

class PopupBase : public engine::Component {
public:
    // Raised each time any popup is shown.
    static engine::Event<PopupBase*>& onDialogShow();

    std::function<void()> closeListener;
    engine::Ptr<engine::Animator> animator;
    bool wantToClose = false;
    // A dialog over the dimmed game: the popup manager draws its one backdrop right behind the
    // topmost showing popup that asks for it. Overlays (tips, effects) leave it off.
    bool backdrop = false;

    // Bound to close buttons.
    void ClickClose();
    void SetCloseListener(std::function<void()> listener);

protected:
    virtual void Close();
    virtual void AwakeProc() {}
    virtual void StartProc() {}
    virtual void OnEnableProc() {}
    virtual void OnDisableProc() {}
    virtual void OnPopAnimEnd() {}
    virtual void OnClose();

    engine::Co DelayToClose();

    void Awake() final;
    void OnEnable() final;
    void Start() final;
    void OnDisable() final;

private:
    friend class PopupManager;
    engine::Co OpenWatch();
};

}  // namespace VektaFramework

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
    // The back key (Escape on the desktop) with this popup on top: closes it as its close button
    // does. A popup that waits for a decision of its own (the revival offer, the tally) overrides
    // it to keep the key from deciding for the player.
    virtual void OnBackKey() { ClickClose(); }

protected:
    // Hides the popup, after its close animation when it has one, then calls OnClose; overrides
    // must call the base (or the popup never hides).
    virtual void Close();
    // Popup hooks (the engine hooks are final here). Each says when it runs and what it must not do.
    // Once, when the popup object is made; must not show other popups (the manager is still
    // pooling this one).
    virtual void AwakeProc() {}
    // Once, before the popup's first frame, after it has been stretched over the canvas; must not
    // change its own anchors or size (they were just set).
    virtual void StartProc() {}
    // Each time the popup is shown, after the show notification; must not hide the popup itself
    // (close it with Close, which plays the close animation).
    virtual void OnEnableProc() {}
    // Each time the popup is hidden; must not show it again from here.
    virtual void OnDisableProc() {}
    // Once per showing, when the open animation has finished (or at once without one); must not
    // assume the popup is still showing a frame later.
    virtual void OnPopAnimEnd() {}
    // After the popup is hidden by Close; the base calls the close listener, so overrides must
    // call it; must not show the same popup again synchronously.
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

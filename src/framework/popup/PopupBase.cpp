/*
 * Drives a popup's life from the engine callbacks: each showing raises the shared event and starts
 * a watch on the open animation, and closing hides the object at once or after the close
 * animation. The animator's "IsOpen" flag ties the two halves together, because Close clears it
 * and DelayToClose reads it again each frame. Hiding the object directly still runs OnDisableProc
 * but skips the close listener, which is reached through OnClose.
 */
#include "framework/popup/PopupBase.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace VektaFramework {

engine::Event<PopupBase*>& PopupBase::onDialogShow() {
    static engine::Event<PopupBase*> e;
    static bool hooked = false;
    // Hooks the reset once, on first use, so listeners from one world are not called in the next.
    if (!hooked) {
        hooked = true;
        engine::World::OnReset([] { e.Clear(); });
    }
    return e;
}

void PopupBase::ClickClose() { Close(); }

void PopupBase::SetCloseListener(std::function<void()> listener) { closeListener = std::move(listener); }

void PopupBase::Awake() {
    animator = GetComponent<engine::Animator>();
    AwakeProc();
}

void PopupBase::OnEnable() {
    // Later siblings draw on top, so a popup shown again comes to the front.
    transform()->SetAsLastSibling();
    StartCoroutine(OpenWatch());
    onDialogShow().Invoke(this);
    OnEnableProc();
}

void PopupBase::Start() {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({0, 0});
    }
    transform()->SetLocalPosition({0, 0, 0});
    transform()->SetLocalScale(engine::Vector3::One());
    StartProc();
}

void PopupBase::OnDisable() { OnDisableProc(); }

engine::Co PopupBase::OpenWatch() {
    if (!animator || !animator->hasController || !animator->HasState(0, "Open")) {
        OnPopAnimEnd();
        co_await engine::NextFrame{};
        co_return;
    }
    while (true) {
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        // normalizedTime 1.0 is one full pass of the state; at 0.4, or while another state plays,
        // the loop looks again next frame.
        if (info.IsName("Open") && info.normalizedTime >= 1.0f) {
            OnPopAnimEnd();
            co_await engine::NextFrame{};
            co_return;
        }
        co_await engine::NextFrame{};
        if (!animator) co_return;
    }
}

void PopupBase::Close() {
    // A cleared flag means a close is already running, so a second click must not start a second
    // coroutine.
    if (animator && !animator->GetBool("IsOpen") && animator->hasController && animator->boolDefaults.count("IsOpen")) return;
    if (animator) {
        animator->SetBool("IsOpen", false);
        StartCoroutine(DelayToClose());
        return;
    }
    gameObject()->SetActive(false);
    OnClose();
}

engine::Co PopupBase::DelayToClose() {
    wantToClose = true;
    if (animator && animator->hasController && animator->HasState(0, "Close")) {
        while (true) {
            if (!animator) break;
            const auto info = animator->GetCurrentAnimatorStateInfo(0);
            if (info.IsName("Close") && info.normalizedTime >= 1.0f) break;
            // If "IsOpen" is set again while the animation plays, this turns false and the popup
            // stays shown.
            wantToClose = !animator->GetBool("IsOpen");
            co_await engine::NextFrame{};
        }
    }
    if (wantToClose) {
        gameObject()->SetActive(false);
        OnClose();
    }
}

void PopupBase::OnClose() {
    if (closeListener) closeListener();
}

}  // namespace VektaFramework

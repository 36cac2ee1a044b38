#pragma once
// The full-screen overlay over adverts. Show(): dark, "Ad is loading...", and the game stops (time
// scale 0). ShowEmpty(): invisible but catching every touch (while a native advert is up).
// Hide(): restores the time scale saved by the last Show().
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

class AdMask : public SceneSingleton<AdMask> {
public:
    static constexpr int kSortingOrder = 32765;
    static constexpr float kMaskAlpha = 0.78f;

    void Show();
    void ShowEmpty();
    void Hide();

    // The overlay's text for the device's system language.
    static std::string TipText();

    // Piece input ignores presses and drags while this is true.
    static bool isMasking;

    // For tests and the window layer: the overlay (none until first used), its opacity.
    engine::GameObject* MaskCanvas() const { return _maskCanvas.get(); }
    float Opacity() const { return _canvasGroup ? _canvasGroup->alpha : 1.0f; }
    bool IsOverlayShown() const;

private:
    void Build();

    engine::Ptr<engine::GameObject> _maskCanvas;
    engine::Ptr<engine::GameObject> _tip;
    float _timeScale = 1.0f;
    engine::Ptr<engine::CanvasGroup> _canvasGroup;
    bool _stopped = false;  // Show ran and Hide not since
};

}  // namespace VektaFramework

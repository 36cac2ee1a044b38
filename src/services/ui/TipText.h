#pragma once
// A floating toast text: Show(text) fades the toast in while it rises 50 units, holds it for a
// second, fades it out and puts it back where it started, hidden. It runs in real time, so it
// also plays while the game is paused.
//
//   tip->Show("Already Sold Out!");
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace VektaFramework {

class TipText : public engine::Component {
public:
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kRise = 50;
    static constexpr float kHold = 1;
    static constexpr float kFadeOut = 1;

    engine::Ptr<engine::Text> tipText;
    engine::Ptr<engine::CanvasGroup> group;

    void Show(const std::string& text);
    // True while the toast is on its way (between Show and hiding again).
    bool playing() const { return sequence_ && sequence_->IsActive(); }

    void OnDestroy() override;

private:
    // Stops a running toast and puts the object back at its start position.
    void Rewind();
    engine::SequencePtr sequence_;
    engine::Vector3 startPos_{};
};

}  // namespace VektaFramework

#pragma once
// The frame-rate display (shown with the --fps flag): the mean of the frame rates of every half
// second, red below 20, yellow below 25, green otherwise, in the top-left corner above the game.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "framework/core/Singleton.h"
#include "services/ui/FpsCounter.h"

namespace VektaFramework {

class UIFps : public SceneSingleton<UIFps> {
public:
    float timerInterval = 0.5f;
    bool isShow = true;
    std::string textData;
    engine::Color color{1, 0, 0, 1};
    int fontSize = 20;
    engine::Rect posSize{0, 30, 150, 100};  // screen pixels from the top-left corner

    void Init() override;
    void Update() override;
    const FpsCounter& counter() const { return counter_; }
    engine::Text* label() const { return label_.get(); }

private:
    FpsCounter counter_;
    engine::Ptr<engine::Text> label_;
};

}  // namespace VektaFramework

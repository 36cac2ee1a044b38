/*
 * Builds a frame-rate label and refreshes it each frame. Init creates a canvas with a text under
 * this object. Update feeds the counter and, when it reports a new figure, takes over its text and
 * colour before writing both to the label.
 */
#include "services/ui/UIFps.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace VektaFramework {

void UIFps::Init() {
    counter_ = FpsCounter(timerInterval);
    color = {1, 0, 0, 1};
    fontSize = 20;
    posSize = {0, 30, 150, 100};
    if (label_) return;
    // Its own overlay canvas in screen pixels, drawn above every other canvas.
    engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("FpsCanvas", transform());
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 32000;
    engine::GameObject* textGo = engine::GameObject::CreateWith<engine::RectTransform>("Fps", canvasGo->transform());
    auto* rt = static_cast<engine::RectTransform*>(textGo->transform());
    rt->SetAnchors({0, 1}, {0, 1});
    // Anchor and pivot are both the top-left corner and y grows upwards, so 30 pixels down becomes
    // -30 below.
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({posSize.width, posSize.height});
    rt->SetAnchoredPosition({posSize.x, -posSize.y});
    auto* t = textGo->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->raycastTarget = false;
    t->alignment = engine::TextAnchor::UpperLeft;
    t->horizontalOverflow = true;
    label_ = t;
}

void UIFps::Update() {
    // Unscaled time keeps the figure true while game time is slowed or paused.
    if (counter_.Frame(engine::Time::unscaledDeltaTime())) {
        textData = counter_.Text();
        color = FpsCounter::ColorFor(counter_.value());
    }
    if (label_) {
        label_->gameObject()->SetActive(isShow);
        label_->text = textData;
        label_->color = color;
    }
}

}  // namespace VektaFramework

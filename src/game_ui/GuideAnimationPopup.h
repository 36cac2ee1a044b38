#pragma once
// "How to play": a short looping animation of the game's one rule (a piece rises under a column
// until it meets the cells above, and three touching cells of one colour clear), a line of text
// and one button that closes it. Opened at the first tutorial step and from the settings.
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/popup/PopupBase.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

class GuideAnimationPopup : public VektaFramework::PopupBase {
public:
    // The demonstration: the rising cell, the cells it clears with, and the hand that drags it.
    engine::Ptr<engine::Transform> mover;
    std::vector<engine::Ptr<engine::Image>> matchCells;
    engine::Ptr<engine::Transform> demoHand;
    engine::Vector2 moverStart{};
    engine::Vector2 moverEnd{};

    // The popup's only button: closes it.
    void OnReceiveClick();

    static void BuildTemplate(engine::GameObject* root);

protected:
    void OnEnableProc() override;
    void OnDisableProc() override;

private:
    engine::Co Demo();
    engine::CoroutineHandle demo_ = 0;
};

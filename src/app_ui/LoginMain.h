#pragma once
// A start screen with a start button; its content depends on the language.
#include "engine/Component.h"
#include "engine/Object.h"

class LoginMain : public engine::Component {
public:
    engine::Ptr<engine::GameObject> CN_Content;
    engine::Ptr<engine::GameObject> EN_Content;

    void Awake() override;
    // Start button: loads the scene "Game" asynchronously.
    void OnStartClick();
};

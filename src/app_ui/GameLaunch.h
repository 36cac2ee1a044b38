#pragma once
// Bootstrap that returns to the launch scene (for a game scene opened on its own).
#include "engine/Component.h"

class GameLaunch : public engine::Component {
public:
    void Start() override;
    static void LoadScene();
};

#pragma once
// Service start-up and the Android back key. Lives for the whole run.
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"

class AppInit : public VektaFramework::SceneSingleton<AppInit> {
public:
    // Initialises the services, in order: AppInit itself (the back key), the platform manager, the
    // advert manager, analytics, the game-server client and the player record. Services of this
    // build that are missing are skipped.
    static void InitApp();

    // Names of the services InitApp started, in order (for diagnostics and tests).
    static const std::vector<std::string>& initialised();

    void Init() override {}
    void Update() override;

    // Called when the back key went down; the platform manager's handler by default.
    static std::function<void()>& backPressedHandler();
};

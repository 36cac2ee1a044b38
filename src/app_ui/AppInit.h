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
    // After every other update (a held piece takes the back key first, to be put back).
    void LateUpdate() override;

    // When the back key (Escape on the desktop) went down and nothing else took it:
    // appHooks.backPressed, BackKey() when it is empty.
    // The back key: an advert on screen keeps it; else the popup on top gets it (most close);
    // else, on the game screen, the player is asked before the game quits.
    static void BackKey();
};

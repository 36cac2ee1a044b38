#pragma once
// The launch scene's screen: starts the services, picks the display language from the release
// platform, shows the loading picture and switches to the game scene once its counter reached 100.
#include <memory>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

class Launcher : public engine::Component {
public:
    engine::Ptr<engine::Sprite> loadingBg_CN;
    engine::Ptr<engine::Sprite> loadingBg_EN;
    engine::Ptr<engine::SpriteRenderer> launchBg;
    engine::Ptr<engine::GameObject> logo;
    engine::Ptr<engine::GameObject> tips;

    // The progress counter of the running load (0..100).
    int progress() const { return progress_; }

    void Start() override;
    engine::Co DoLoadingNextScene();

    // The language a release platform starts in ("Chinese" for China, else "English").
    static const char* LanguageForPlatform(int releasePlatform);

private:
    int progress_ = 0;
};

// Registers the launch scene's builder (build index 0, "Login").
void RegisterLoginScene();

/*
 * Brings the app from start-up to the game scene. The scene builder creates the camera, picture,
 * logo and a Launcher, whose Start readies the services, settles the language, chooses the
 * matching picture and begins a coroutine. The coroutine loads the game scene in the background
 * while a counter climbs to 100, and only then lets the new scene take over.
 */
#include "app_ui/Launcher.h"

#include "app_ui/AppInit.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "framework/adaptation/AdaptationManager.h"
#include "game_ui/GameArt.h"
#include "game_ui/Lang.h"
#include "game_ui/SceneIndex.h"
#include "platform/PlatformManager.h"
#include "record/GameSetting.h"

namespace {
int ReleasePlatformNow() { return static_cast<int>(GameSetting::Instance()->platform); }
}  // namespace

const char* Launcher::LanguageForPlatform(int releasePlatform) { return releasePlatform == 0 ? "Chinese" : "English"; }

void Launcher::Start() {
    AppInit::InitApp();
    VektaFramework::PlatformManager::Instance()->HideLoadingView();
    // The language the player chose in the settings, else the release platform's.
    const std::string chosen = GameLang::Chosen();
    // Set comes before the IsEnglish test below, which picks the picture for the language just
    // set.
    GameLang::Set(chosen.empty() ? LanguageForPlatform(ReleasePlatformNow()) : chosen);
    if (launchBg) launchBg->sprite = GameLang::IsEnglish() ? loadingBg_EN : loadingBg_CN;
    StartCoroutine(DoLoadingNextScene());
}

engine::Co Launcher::DoLoadingNextScene() {
    auto op = engine::SceneManager::LoadSceneAsync(static_cast<int>(SceneIndex::Game));
    // The loaded scene is held back until the counter is full, so a quick load cannot cut the
    // loading screen short.
    op->allowSceneActivation = false;
    progress_ = 0;
    for (;;) {
        if (progress_ >= 100) {
            op->allowSceneActivation = true;
            auto loaded = [op] { return op->isDone(); };
            co_await engine::WaitUntil(loaded);
            co_return;
        }
        // From 0.9 on the load counts as finished; below that the target is the percentage, so 0.5
        // gives 50.
        const int target = op->progress() >= 0.9f ? 100 : static_cast<int>(op->progress() * 100);
        // One step a frame at most: even an instant load takes 100 frames, and a slow one makes
        // the counter wait.
        if (progress_ < target) ++progress_;
        co_await engine::NextFrame();
    }
}

void RegisterLoginScene() {
    engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Login), "Login", [] {
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->orthographicSize = 6.4f;
        cam->backgroundColor = engine::Color::FromBytes(255, 214, 120);
        camGo->transform()->SetLocalPosition({0, 0, -10});
        // The whole design view (and so the title) stays visible on tall and wide screens; the
        // picture covers the view.
        camGo->AddComponent<VektaFramework::AdaptationCamera2D>();

        auto* root = engine::GameObject::Create("Launcher");
        auto* bgGo = engine::GameObject::Create("launchBg", root->transform());
        auto* bg = bgGo->AddComponent<engine::SpriteRenderer>();
        camGo->AddComponent<VektaFramework::SpriteAdapter>()->Members.push_back({bg, VektaFramework::EFillModel::Full});
        auto* launcher = root->AddComponent<Launcher>();
        // Start reads these fields to set the picture, so they are filled while the scene is being
        // built.
        launcher->loadingBg_EN = engine::Sprite::Load("launch_bg");
        launcher->loadingBg_CN = engine::Sprite::Load("launch_bg");
        launcher->launchBg = bg;
        auto* logoGo = engine::GameObject::Create("logo", root->transform());
        logoGo->transform()->SetLocalPosition({0, 2.6f, 0});
        auto* logo = logoGo->AddComponent<engine::SpriteRenderer>();
        logo->sprite = engine::Sprite::Load("logo_title");
        logo->sortingOrder = 1;
        launcher->logo = logoGo;
        launcher->tips = engine::GameObject::Create("tips", root->transform());
    });
}

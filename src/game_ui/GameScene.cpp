#include "game_ui/GameScene.h"

#include "app_ui/SceneIndex.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "game_ui/GameArt.h"

namespace {

void BuildGameScene() {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = engine::Color::FromBytes(46, 38, 84);
    camGo->transform()->SetLocalPosition({0, 0, -10});

    auto* bgGo = engine::GameObject::Create("Background");
    auto* bg = bgGo->AddComponent<engine::SpriteRenderer>();
    bg->sprite = GameArt::Sprite("game_bg");
    bg->sortingOrder = -100;
}

}  // namespace

void RegisterGameScene() {
    engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Game), "Game", &BuildGameScene);
}

namespace {
const bool kGameRegistered = (RegisterGameScene(), true);
}

#include "game_ui/GameScene.h"

#include "app_ui/SceneIndex.h"
#include "board/BoardEffects.h"
#include "board/BoardScene.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "board/GameAutoSave.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "framework/pool/PoolManager.h"
#include "framework/time/TimeManager.h"
#include "game_ui/BurstEffect.h"
#include "game_ui/GameArt.h"
#include "game_ui/GameServices.h"
#include "game_ui/TutorialData.h"
#include "platform/ADSetting.h"
#include "platform/AdManager.h"
#include "platform/TrackHelper.h"

namespace {

std::function<void(GameField*)>& Extra() {
    static std::function<void(GameField*)> fn;
    return fn;
}

void WireLifecycle(GameField* f, GameLifecycle* life) {
    engine::Ptr<GameField> field = f;
    life->hooks.showInterstitial = [] {
        if (GameServices::showInterstitial) GameServices::showInterstitial();
    };
    life->hooks.isShowNative = [] { return GameServices::isShowNative ? GameServices::isShowNative() : false; };
    life->hooks.trackGameStart = [] { TrackHelper::GameStart(); };
    life->hooks.now = [] { return VektaFramework::TimeManager::Now(); };
    life->hooks.trackTotalGames = [](int round) { TrackHelper::TotalGames(round); };
    life->hooks.noActionTime = [] { return static_cast<float>(ADSetting::Instance()->noActionTime); };
    life->hooks.playClearRowsEffect = [field](float localY) {
        if (!field) return;
        engine::GameObject* fx = VektaFramework::PoolManager::Instance()->CreateObject("PS_clear3row", true,
                                                                                       field->transform());
        if (!fx) return;
        fx->transform()->SetLocalPosition({0, localY, 0});
        fx->transform()->SetLocalScale({1, 1, 1});
        if (auto* b = fx->GetComponent<BurstEffect>()) b->Play();
    };
}

void BuildGameScene() {
    GameServices::Wire();
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = engine::Color::FromBytes(46, 38, 84);
    camGo->transform()->SetLocalPosition({0, 0, -10});

    auto* bgGo = engine::GameObject::Create("Background");
    auto* bg = bgGo->AddComponent<engine::SpriteRenderer>();
    bg->sprite = GameArt::Sprite("game_bg", 50);
    bg->sortingOrder = -100;

    engine::ConstructionScope scope;
    GameField* f = BoardScene::Build();
    auto* frameGo = engine::GameObject::Create("boardFrame", f->gameCenter.get());
    frameGo->transform()->SetLocalPosition({0, 0, 0});
    auto* frame = frameGo->AddComponent<engine::SpriteRenderer>();
    frame->sprite = GameArt::Sprite("board_frame", 200);
    frame->sortingOrder = -10;

    f->gameObject()->AddComponent<GameAutoSave>();
    auto* life = f->gameObject()->AddComponent<GameLifecycle>();
    TutorialData::GiveTo(f);
    BoardEffects::Wire(f);
    f->hooks.playSound = [](const std::string& key) { GameServices::PlaySound(key); };
    f->hooks.trackRecord = [](int score) { TrackHelper::Record(score); };
    WireLifecycle(f, life);
    if (Extra()) Extra()(f);
}

}  // namespace

std::function<void(GameField*)>& GameSceneExtras() { return Extra(); }

void RegisterGameScene() {
    engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Game), "Game", &BuildGameScene);
}

namespace {
const bool kGameRegistered = (RegisterGameScene(), true);
}

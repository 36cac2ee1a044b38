#include "game_ui/GameScene.h"

#include "game_ui/GameSceneWiring.h"

#include <algorithm>
#include "board/BoardScene.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/PoolManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupRegistry.h"
#include "game_ui/Announcer.h"
#include "game_ui/BlockScoreCount.h"
#include "game_ui/BoardEffects.h"
#include "game_ui/BurstEffect.h"
#include "game_ui/DangerGlow.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/EventPermeate.h"
#include "game_ui/GameArt.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GameServices.h"
#include "game_ui/GuideAnimationPopup.h"
#include "game_ui/LandingPreview.h"
#include "game_ui/MainUI.h"
#include "game_ui/PiecePicker.h"
#include "game_ui/RevivalPopup.h"
#include "game_ui/SceneIndex.h"
#include "game_ui/SwitchScan.h"
#include "game_ui/TutorialData.h"
#include "game_ui/Tutorials.h"
#include "platform/ADSetting.h"
#include "platform/AdManager.h"
#include "platform/AdMask.h"
#include "platform/TrackHelper.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"
#include "services/audio/AudioPlayer.h"
#include "services/time/TimeManager.h"
#include "services/ui/CanvasExtensions.h"

namespace {

void DialogOpenSound(VektaFramework::PopupBase* popup) {
    if (popup && popup->backdrop) GameServices::PlaySound("popup_open");
}

std::function<void(GameField*)>& Extra() {
    static std::function<void(GameField*)> fn;
    return fn;
}

// Screens wider than 9:16 scale the board up; the view grows with it so the whole design fits.
void FitCamera(engine::Camera* cam) {
    cam->orthographicSize = 6.4f * std::max(1.0f, GameField::ScaleForScreen(engine::Screen::width(), engine::Screen::height()));
}

engine::Camera* BuildCamera() {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    FitCamera(cam);
    cam->backgroundColor = engine::Color::FromBytes(46, 38, 84);
    camGo->transform()->SetLocalPosition({0, 0, -10});
    return cam;
}

// The background picture, scaled to cover the whole view.
void FitBackground(const engine::Camera* cam, engine::SpriteRenderer* bg) {
    engine::GameObject* bgGo = bg->gameObject();
    if (bg->sprite) {
        const engine::Vector2 size = bg->sprite->worldSize();
        const float viewH = 2 * cam->orthographicSize;
        const float viewW = viewH * static_cast<float>(std::max(1, engine::Screen::width())) /
                            static_cast<float>(std::max(1, engine::Screen::height()));
        const float k = std::max(size.x > 0 ? viewW / size.x : 1.0f, size.y > 0 ? viewH / size.y : 1.0f);
        bgGo->transform()->SetLocalScale({k, k, 1});
    }
}

engine::SpriteRenderer* BuildBackground(const engine::Camera* cam) {
    // Carried by the camera, where the board's plane is: when the camera shakes, the background
    // goes with it and still covers the whole view (left on its own, the view's edge showed the
    // camera's bare clear colour as a dark strip).
    auto* bgGo = engine::GameObject::Create("Background", cam->transform());
    bgGo->transform()->SetLocalPosition({0, 0, -cam->transform()->position().z});
    auto* bg = bgGo->AddComponent<engine::SpriteRenderer>();
    bg->sprite = engine::Sprite::Load("game_bg");
    bg->sortingOrder = -100;
    FitBackground(cam, bg);
    return bg;
}

// A window resized while the game runs (or a phone's screen that changes size) lays the game
// out again for the new shape: the view, the background, the board's scale and the main screen
// over it, as a game started at that size has them.
class ScreenFollower : public engine::Component {
public:
    engine::Ptr<engine::Camera> cam;
    engine::Ptr<engine::SpriteRenderer> background;
    void LateUpdate() override {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        if (w == width_ && h == height_) return;
        width_ = w, height_ = h;
        if (!cam) return;
        FitCamera(cam.get());
        if (background) FitBackground(cam.get(), background.get());
        if (GameField::inst) GameField::inst->FitToScreen();
        if (MainUI::inst) MainUI::inst->FitToScreen();
    }

private:
    // The size the scene was built for.
    int width_ = engine::Screen::width(), height_ = engine::Screen::height();
};

// The board with its frame and mask, auto-save, landing preview, danger glow, lifecycle, tutorial
// lines and effects.
GameField* BuildBoard(GameLifecycle*& life) {
    GameField* f = BoardScene::Build();
    auto* frameGo = engine::GameObject::Create("boardFrame", f->gameCenter.get());
    frameGo->transform()->SetLocalPosition({0, 0, 0});
    auto* frame = frameGo->AddComponent<engine::SpriteRenderer>();
    frame->sprite = engine::Sprite::Load("board_frame");
    frame->sortingOrder = -10;
    // The picture is packed (its edges and one cell pitch); tiled it spans the 9 x 10 cells and
    // the frame around them.
    frame->drawMode = engine::SpriteDrawMode::Tiled;
    frame->size = {9 * GameField::kPitch + 0.24f, 10 * GameField::kPitch + 0.24f};
    // Board cells show only inside the board: cells entering from above stay hidden until they
    // slide in.
    auto* maskGo = engine::GameObject::Create("boardMask", f->gameCenter.get());
    auto* mask = maskGo->AddComponent<engine::SpriteMask>();
    mask->size = {6.7f, 7.42f};

    f->gameObject()->AddComponent<LandingPreview>();
    f->gameObject()->AddComponent<DangerGlow>();
    // Play without dragging: a tap, a key or a switch picks, aims and drops a piece.
    f->gameObject()->AddComponent<PiecePicker>();
    f->gameObject()->AddComponent<SwitchScan>();
    // The game in words for the page's live region.
    f->gameObject()->AddComponent<Announcer>();
    life = f->gameObject()->AddComponent<GameLifecycle>();
    BoardEffects::Wire(f);
    return f;
}

void BuildMusic() {
    // The game's music, for as long as the game scene lives; the settings' switch and slider
    // mute and scale it through the audio manager.
    auto* musicGo = engine::GameObject::Create("Music");
    auto* music = musicGo->AddComponent<VektaFramework::AudioPlayer>();
    music->type = VektaFramework::AudioType::Music;
    music->audioName = "music_main";
    music->playOnAwake = true;
    // Dialogs open with their sound (tips and the tap ripple are overlays, not dialogs).
    // (Removed first: a scene loaded again must not add a second handler.)
    auto& shown = VektaFramework::PopupBase::onDialogShow();
    shown.Remove(&DialogOpenSound);
    shown.Add(&DialogOpenSound);
}

MainUI* BuildMainScreen(engine::Camera* cam, GameField* f) {
    // The main screen on its canvas in front of the main camera.
    auto* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    return MainUI::Create(canvasGo->transform(), f);
}

void BuildGameScene() {
    GameServices::Wire();
    engine::Camera* cam = BuildCamera();
    engine::SpriteRenderer* background = BuildBackground(cam);
    auto* follower = cam->gameObject()->AddComponent<ScreenFollower>();
    follower->cam = cam;
    follower->background = background;

    engine::ConstructionScope scope;
    GameLifecycle* life = nullptr;
    GameField* f = BuildBoard(life);
    BuildMusic();
    MainUI* ui = BuildMainScreen(cam, f);
    WireGameScene(f, life, ui);
    if (Extra()) Extra()(f);
}

}  // namespace

std::function<void(GameField*)>& GameSceneExtras() { return Extra(); }

void RegisterGameScene() { engine::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Game), "Game", &BuildGameScene); }

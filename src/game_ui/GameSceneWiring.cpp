#include "game_ui/GameSceneWiring.h"

#include <algorithm>
#include "board/BoardScene.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/Camera.h"
#include "engine/EngineHooks.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/PoolManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupRegistry.h"
#include "game_ui/BlockScoreCount.h"
#include "game_ui/BoardEffects.h"
#include "game_ui/BurstEffect.h"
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
#include "game_ui/TextSize.h"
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

void WireLifecycle(GameField* f, GameLifecycle* life) {
    engine::Ptr<GameField> field = f;
    life->hooks.showInterstitial = [] {
        if (gameHooks.showInterstitial) gameHooks.showInterstitial();
    };
    life->hooks.isShowNative = [] { return gameHooks.isShowNative ? gameHooks.isShowNative() : false; };
    life->hooks.trackGameStart = [] { TrackHelper::GameStart(); };
    life->hooks.now = [] { return VektaFramework::TimeManager::Now(); };
    life->hooks.trackTotalGames = [](int round) { TrackHelper::TotalGames(round); };
    life->hooks.gameEnded = [](int score) {
        if (gameHooks.gameEnded) gameHooks.gameEnded(score);
    };
    life->hooks.noActionTime = [] { return static_cast<float>(ADSetting::Instance()->noActionTime); };
    life->hooks.playClearRowsEffect = [field](float localY) {
        // The revival's flash band spans the whole board: left out with reduced motion (the
        // rows still clear).
        if (!field || GameDataManager::Instance()->data->ReducesMotion()) return;
        engine::GameObject* fx = VektaFramework::PoolManager::Instance()->CreateObject("PS_clear3row", true, field->transform());
        if (!fx) return;
        fx->transform()->SetLocalPosition({0, localY, 0});
        fx->transform()->SetLocalScale({1, 1, 1});
        if (auto* b = fx->GetComponent<BurstEffect>()) b->Play();
    };
}

// The board's hooks to the main screen, sounds, analytics and the popup and pointer state.
void WireBoard(GameField* f, const engine::Ptr<MainUI>& mainUi) {
    f->hooks.playSound = [](const std::string& key) { GameServices::PlaySound(key); };
    f->hooks.trackRecord = [](int score) { TrackHelper::Record(score); };
    f->hooks.setColourProgress = [mainUi](int v) {
        if (mainUi) mainUi->ColourProgress(v);
    };
    f->hooks.setScore = [mainUi] {
        if (mainUi) mainUi->SetScore();
    };
    f->hooks.showScore = [mainUi] {
        if (mainUi) mainUi->ShowScore();
    };
    engine::Ptr<GameField> board = f;
    f->hooks.showBestScore = [mainUi, board] {
        // Only a record that beat one is celebrated: not the tutorial's points, nor a first game's
        // first points (there was no best score yet). The board's own count, called before it
        // takes the new best, still holds the old one.
        if (!mainUi || !board) return;
        if (board->Data()->tutorialStep <= 5 || board->bestScore <= 0) return;
        mainUi->ShowBestScore();
        BlockScoreCount::MakeRoom();
    };
    f->hooks.showBestScoreLabel = [mainUi](int best) {
        if (mainUi) mainUi->ShowBestScoreLabel(best);
    };
    f->hooks.isPopupShowing = [] { return VektaFramework::PopupManager::Instance()->IsShowing(); };
    f->hooks.isPointerOverUI = [] { return VektaFramework::CanvasExtensions::IsPointerOverUIObject(); };
    f->hooks.isAdMasking = [] { return VektaFramework::AdMask::isMasking; };
    engine::Ptr<GameField> field = f;
    f->hooks.showGroupScore = [field](int row, int column, ColorType color, int points) {
        BlockScoreCount::ShowGroupScore(field.get(), row, column, color, points);
    };
}

// The end of a game: the revival and game-over popups, and the new game's reset of the screen.
void WireEndOfGame(GameField* f, GameLifecycle* life, const engine::Ptr<MainUI>& mainUi) {
    engine::Ptr<GameField> field = f;
    // The end of a game opens the game screen's own popups by name; a name no layer shows is
    // kept on the board.
    VektaFramework::PopupRegistry::Register("RevivalPopup", "game screen", [](std::function<void()>) {
        return VektaFramework::PopupManager::Instance()->Show<RevivalPopup>() != nullptr;
    });
    VektaFramework::PopupRegistry::Register("GameOverPopup", "game screen", [](std::function<void()>) {
        auto* over = VektaFramework::PopupManager::Instance()->Show<GameOverPopup>();
        if (over) over->Init();
        return over != nullptr;
    });
    f->hooks.showPopup = [field](const std::string& popup) {
        if (popup == "RevivalPopup" || popup == "GameOverPopup")
            if (VektaFramework::PopupRegistry::Open(popup)) return;
        if (field) field->openPopups.push_back(popup);
    };
    life->hooks.resetMainScreen = [mainUi] {
        if (mainUi) mainUi->ResetForNewGame();
    };
    life->hooks.resetRefreshesOfGame = [] { GameDataManager::Instance()->data->nowRefreshTimes = 0; };
}

// What the demo player may press at the end of a game and on the main screen.
void WireDemoPlayer(const engine::Ptr<MainUI>& mainUi) {
    // The demo player at the revival offer presses what a player could press: the video button
    // while it is shown (the daily limit hides it) and a video is ready, the diamond button when
    // the diamonds suffice, else "cancel". While its video plays it waits; a video that never
    // reports back (no plugin to show it) is given up after a while.
    gameHooks.demo.revive = [](const std::string& choice) {
        static float pausedFor = 0;
        for (auto* p : engine::World::FindObjectsOfType<RevivalPopup>()) {
            if (p->stopCountdown) {
                pausedFor += engine::Time::unscaledDeltaTime();
                if (pausedFor < 30) return true;
                p->OnCancelClick();
                pausedFor = 0;
                return true;
            }
            pausedFor = 0;
            auto onScreen = [](const engine::Ptr<engine::GameObject>& b) { return b && b->activeInHierarchy(); };
            const bool video =
                choice != "diamond" && choice != "cancel" && onScreen(p->btnRestart) && GameServices::IsVideoReady();
            const bool diamond = choice != "video" && choice != "cancel" && onScreen(p->btnDiamondRestart) &&
                                 GameDataManager::Instance()->data->diamond >= GameSetting::Instance()->RevivalDiamond;
            if (video)
                p->OnRestartClick();
            else if (diamond)
                p->OnDiamondRestartClick();
            else
                p->OnCancelClick();
            return true;
        }
        pausedFor = 0;
        return false;
    };
    gameHooks.demo.restart = [] {
        for (auto* p : engine::World::FindObjectsOfType<GameOverPopup>()) {
            if (p->btnStart && p->btnStart->activeSelf()) {
                p->OnRestartClick();
                return true;
            }
            return false;
        }
        return false;
    };
    gameHooks.demo.popupShowing = [] { return VektaFramework::PopupManager::Instance()->IsShowing(); };
    gameHooks.demo.pressRefresh = [mainUi] {
        const GameData* d = GameDataManager::Instance()->data.get();
        if (!mainUi || d->refreshTimes <= 0 || d->nowRefreshTimes >= GameSetting::Instance()->useRefreshTimes) return false;
        mainUi->RefreshBlockGroup();
        return true;
    };
}

// The tutorial overlay on the main screen, its guide popup, and the auto-player's view of both.
void WireTutorial(GameField* f, GameLifecycle* life, MainUI* ui) {
    ui->tutorialObj = &Tutorials::CreateObject;  // the screen wakes after this scene is built
    engine::Ptr<MainUI> mainUi = ui;
    f->hooks.tutorialGoStep = [] {
        if (auto* t = Tutorials::Current()) t->GoStep();
    };
    f->hooks.tutorialStopAllAnim = [] {
        if (auto* t = Tutorials::Current()) t->StopAllAnim();
    };
    life->hooks.openGuidePopup = [] { VektaFramework::PopupManager::Instance()->Show<GuideAnimationPopup>(); };
    life->hooks.recreateTutorial = [mainUi] {
        if (!mainUi) return;
        if (mainUi->tutorials) engine::Object::Destroy(mainUi->tutorials.get());
        mainUi->tutorials.reset();
        if (GameDataManager::Instance()->data->tutorialStep <= 5) mainUi->CreateTutorial();
    };
    // The settings' "how to play" button asks for the popup by name.
    VektaFramework::PopupRegistry::Register("GuideAnimationPopup", "game screen", [](std::function<void()>) {
        return VektaFramework::PopupManager::Instance()->Show<GuideAnimationPopup>() != nullptr;
    });
    gameHooks.demo.tutorialShowing = [] { return Tutorials::Current() != nullptr; };
    gameHooks.demo.tutorialButton = [](engine::Vector2& screen) {
        Tutorials* t = Tutorials::Current();
        if (!t || GameDataManager::Instance()->data->tutorialStep != 4 || !t->evp || !t->evp->target) return false;
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return false;
        const engine::Vector3 p = cam->WorldToScreenPoint(t->evp->target->transform()->position());
        screen = {p.x, p.y};
        return true;
    };
    gameHooks.demo.dismissGuide = [] {
        for (auto* p : engine::World::FindObjectsOfType<GuideAnimationPopup>()) {
            if (!p->gameObject()->activeInHierarchy()) continue;
            p->OnReceiveClick();
            return true;
        }
        // A demo player declines the rating prompt (it would wait on it forever).
        for (auto& [name, p] : VektaFramework::PopupManager::Instance()->_dialogPool) {
            if (name != "CommentPopup" || !p || !p->gameObject()->activeInHierarchy()) continue;
            p->ClickClose();
            return true;
        }
        return false;
    };
}

}  // namespace

void WireGameScene(GameField* f, GameLifecycle* life, MainUI* ui) {
    engine::Ptr<MainUI> mainUi = ui;
    WireLifecycle(f, life);
    WireBoard(f, mainUi);
    WireTutorial(f, life, ui);
    WireEndOfGame(f, life, mainUi);
    WireDemoPlayer(mainUi);
    // The player's text size, for every text of the game's screens.
    TextSize::Apply();
    // Keys and switches: the ring goes into a popup by itself; on the board it waits for a key.
    // The board's keys are read before the ring's, while the board has its picker.
    engine::FocusRing::Install();
    engine::engineHooks.beforeKeys = &PiecePicker::BeforeKeys;
    engine::engineHooks.autoFocus = [] { return VektaFramework::PopupManager::Instance()->IsShowing(); };
}

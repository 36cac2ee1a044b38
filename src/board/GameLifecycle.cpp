#include "board/GameLifecycle.h"

#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/pool/PoolManager.h"
#include "record/GameData.h"
#include "services/time/TimeManager.h"

GameField* GameLifecycle::Field() const {
    if (auto* f = GetComponent<GameField>()) return f;
    return GameField::inst.get();
}

engine::DateTime GameLifecycle::Now() const { return hooks.now ? hooks.now() : VektaFramework::TimeManager::Now(); }

void GameLifecycle::Awake() { inst = this; }

void GameLifecycle::OnDestroy() {
    if (inst.raw() == this) inst.reset();
}

void GameLifecycle::Start() {
    if (!startOnFirstFrame) return;
    GameField* f = Field();
    if (!f) {
        engine::Log::Error("GameLifecycle: no board beside the lifecycle; nothing started");
        return;
    }
    auto* data = f->Data();
    f->SetColourProgress(0);
    if (f->preview) f->preview->gameObject()->SetActive(false);
    f->bestScore = data->bestScore;
    const bool nothingSaved = data->mapBlockList.empty() && data->blockGroupList.empty();
    if (nothingSaved || data->tutorialStep < 6) {
        resumed_ = false;
        NewGameAtStart();
    } else {
        resumed_ = true;
        f->ReloadLastGame();
        // A game quit while lost opens its revival offer (or its tally) again; a game saved right
        // before it was lost (the new line came in and nothing fits any more) is lost now, as the
        // step would have found it.
        StartCoroutine(LoseResumedGameWithoutPlace());
    }
    if (hooks.trackGameStart) hooks.trackGameStart();
}

engine::Co GameLifecycle::LoseResumedGameWithoutPlace() {
    co_await engine::NextFrame{};
    GameField* f = Field();
    if (!f || f->isMoving) co_return;
    if (f->isLost || f->LoseIfStuck()) f->GameLost();
}

void GameLifecycle::NewGameAtStart() {
    GameField* f = Field();
    recorded_ = false;
    auto* data = f->Data();
    // A new game has its full allowance of refreshes, also when the last one ended with the app.
    if (hooks.resetRefreshesOfGame) hooks.resetRefreshesOfGame();
    // The start time first: the start lines write the new game into the record.
    f->startTime = Now();
    // The run's seed: the first game of a run is the run's seed (--seed, or a fresh one per run),
    // so a seeded run plays the same first game; an interrupted tutorial starts over.
    rules::GameSetup setup;
    setup.seed = engine::Random::seed();
    setup.tutorialStep = data->tutorialStep;
    f->StartGame(setup, [this] { StartTutorialIfDue(); });
}

void GameLifecycle::StartTutorialIfDue() {
    GameField* f = Field();
    auto* data = f->Data();
    if (data->tutorialStep > 5) return;
    if (f->hooks.tutorialGoStep) f->hooks.tutorialGoStep();
    if (data->tutorialStep == 1 && hooks.openGuidePopup) hooks.openGuidePopup();
}

void GameLifecycle::ClearBoardForNewGame() {
    GameField* f = Field();
    auto* data = f->Data();
    // The previous game's start lines (or its step) may still be coming in: they must not land
    // on the new board.
    f->StopPlayback();
    // Every board cell back to the pool, the ghost cells too.
    f->ClearMap();
    f->RecyclePreviewBlocks();
    f->score = f->combo = f->maxCombo = f->destroyedBlocks = f->maxDestroyedBlocks = 0;
    f->useRefreshTimes = f->useColourTimes = f->totalStep = 0;
    f->isRevival = false;
    f->isLost = false;
    f->ClearData();
    f->bestScore = data->bestScore;
    f->isShowBestAnim = false;
    f->reviveTimes = f->Rules().tables().reviveTimes;
    f->SetColourProgress(0);
    if (hooks.resetMainScreen) hooks.resetMainScreen();
    if (hooks.resetRefreshesOfGame) hooks.resetRefreshesOfGame();
    if (f->preview) f->preview->gameObject()->SetActive(false);
}

void GameLifecycle::Restart() {
    GameField* f = Field();
    if (!f) return;
    if (f->Data()->round > 2 && f->canWatchAD) {
        if (hooks.showInterstitial) hooks.showInterstitial();
        StartCoroutine(CountAD_CDtime());
    }
    // A game given up from the settings ends here: its score counts like a finished one's.
    RecordEndedGame();
    ClearBoardForNewGame();
    recorded_ = false;
    // The day's game is over: the game it put aside comes back as it was.
    if (f->Data()->TakeGameBack()) {
        if (!f->Data()->HasNoGameToResume()) {
            resumed_ = true;
            f->isMoving = false;  // the lost day's game held the board; the game back waits for the player
            f->ReloadLastGame();
            StartCoroutine(LoseResumedGameWithoutPlace());
            if (hooks.dayGameClosed) hooks.dayGameClosed();
            return;
        }
        if (hooks.dayGameClosed) hooks.dayGameClosed();
    }
    f->startTime = Now();
    f->Data()->SetLastStartTime(f->startTime);
    // The new game goes on with the game's random source: a run's restart is one of its actions.
    f->PlayAction(rules::Action::Restart());
    if (hooks.playGridAnimation) hooks.playGridAnimation();
    if (hooks.trackGameStart) hooks.trackGameStart();
}

bool GameLifecycle::InDailyGame() const {
    GameField* f = Field();
    return f && f->Data()->HasGameAside();
}

void GameLifecycle::StartDailyGame(std::uint64_t seed, int colourSet, std::uint8_t runFlags, int day) {
    GameField* f = Field();
    if (!f) return;
    GameData* d = f->Data();
    if (d->HasGameAside()) {
        RecordEndedGame();  // a day's game given up for another one
    } else {
        // The unfinished game as it stands goes aside (nothing of it ends).
        if (!d->HasNoGameToResume()) f->SaveData();
        d->PutGameAside();
    }
    ClearBoardForNewGame();
    recorded_ = false;
    f->startTime = Now();
    d->SetLastStartTime(f->startTime);
    rules::GameSetup setup;
    setup.seed = seed;
    setup.colourSet = colourSet;
    setup.tutorialStep = rules::kTutorialDone;
    f->SetNextRunKind(runFlags, day);
    f->StartGame(setup);
    f->ClearNextRunKind();
    if (hooks.playGridAnimation) hooks.playGridAnimation();
    if (hooks.trackGameStart) hooks.trackGameStart();
}

void GameLifecycle::ReplayGame() {
    GameField* f = Field();
    if (!f) return;
    // The player's data was deleted: the old game is not recorded.
    ClearBoardForNewGame();
    recorded_ = false;
    if (hooks.recreateTutorial) hooks.recreateTutorial();
    f->startTime = Now();
    // A brand-new player: a new game from a seed of the game's random source, one start line.
    rules::GameSetup setup;
    setup.seed = f->NextSeed();
    setup.tutorialStep = f->Data()->tutorialStep;
    setup.startLines = 1;
    f->StartGame(setup, [this] { StartTutorialIfDue(); });
}

void GameLifecycle::RestartDestroyRow(int destroyRows, bool byDiamonds) {
    GameField* f = Field();
    if (!f) return;
    if (destroyRows != rules::kRevivalRows)
        engine::Log::Warning("GameLifecycle: a revival clears " + std::to_string(rules::kRevivalRows) + " rows, not " +
                             std::to_string(destroyRows));
    // The rules clear the bottom rows and deal a new offer; the revived board goes into the
    // record at once (a kill now must not bring back the lost board).
    const float effectY = f->offsetYToBg - 3.5f * f->sqSize.y;
    f->PlayAction(byDiamonds ? rules::Action::ReviveByDiamonds() : rules::Action::ReviveByVideo(), [this, effectY] {
        if (hooks.playClearRowsEffect) hooks.playClearRowsEffect(effectY);
    });
}

engine::Co GameLifecycle::CountAD_CDtime() {
    if (GameField* f = Field()) f->canWatchAD = false;
    co_await engine::WaitForSeconds(adCooldown);
    if (GameField* f = Field()) f->canWatchAD = true;
}

void GameLifecycle::RecordEndedGame() {
    if (recorded_) return;
    recorded_ = true;
    GameField* f = Field();
    if (hooks.gameEnded) hooks.gameEnded(f ? f->score : 0);
}

int GameLifecycle::EndGame() {
    GameField* f = Field();
    if (!f) return 0;
    RecordEndedGame();
    f->ClearData();
    const int round = f->Data()->round = GameData::AddCount(f->Data()->round, 1);
    if (hooks.trackTotalGames) hooks.trackTotalGames(round);
    return round;
}

void GameLifecycle::StartCD_CountDown() { StartCoroutine(CountAD_CDtime()); }

void GameLifecycle::ResetCheckClickTime() {
    if (GameField* f = Field()) f->checkClickTime = 0;
}

void GameLifecycle::Update() {
    GameField* f = Field();
    if (!f) return;
    if (f->Data()->round < 3 || !f->canWatchAD) return;
    if (hooks.isShowNative && hooks.isShowNative()) return;
    f->checkClickTime += engine::Time::deltaTime();
    const float limit = hooks.noActionTime ? hooks.noActionTime() : 30.0f;
    if (f->checkClickTime >= limit) {
        if (hooks.showInterstitial) hooks.showInterstitial();
        StartCoroutine(CountAD_CDtime());
        f->checkClickTime = 0;
    }
}

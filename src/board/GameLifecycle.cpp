#include "board/GameLifecycle.h"

#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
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
    if (f->isLost || (!f->_cubeGroups.pieces().empty() && !f->AnyPieceFits())) f->GameLost();
}

void GameLifecycle::NewGameAtStart() {
    GameField* f = Field();
    recorded_ = false;
    auto* data = f->Data();
    f->RandomColor();
    // A new game has its full allowance of refreshes, also when the last one ended with the app.
    if (hooks.resetRefreshesOfGame) hooks.resetRefreshesOfGame();
    if (data->tutorialStep <= 5) data->tutorialStep = 1;  // an interrupted tutorial starts over
    f->AutoSpawnGroup();
    int lines = 2;
    if (data->tutorialStep <= 5) {
        StartTutorialIfDue();
        lines = 1;
    }
    // The start time first: the start lines write the new game into the record.
    f->startTime = Now();
    startLines_ = f->StartCoroutine(f->AddStartLine(lines));
}

void GameLifecycle::StartTutorialIfDue() {
    GameField* f = Field();
    auto* data = f->Data();
    f->SetColorSet(3);
    data->colorIndex = 3;
    if (f->hooks.tutorialGoStep) f->hooks.tutorialGoStep();
    if (data->tutorialStep == 1 && hooks.openGuidePopup) hooks.openGuidePopup();
}

void GameLifecycle::ClearBoardForNewGame() {
    GameField* f = Field();
    auto* data = f->Data();
    // The previous game's start lines may still be coming in: they must not land on the new board.
    if (startLines_) f->StopCoroutine(startLines_);
    startLines_ = 0;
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
    f->reviveTimes = f->timings.ReviveTimes;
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
    f->RandomColor();
    f->AutoSpawnGroup();
    f->startTime = Now();
    f->Data()->SetLastStartTime(f->startTime);
    startLines_ = f->StartCoroutine(f->AddStartLine(2));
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
    auto* data = f->Data();
    f->RandomColor();
    if (data->tutorialStep <= 5) data->tutorialStep = 1;
    f->AutoSpawnGroup();
    if (data->tutorialStep <= 5) StartTutorialIfDue();
    f->startTime = Now();
    startLines_ = f->StartCoroutine(f->AddStartLine(1));
}

void GameLifecycle::RestartDestroyRow(int destroyRows) {
    GameField* f = Field();
    if (!f) return;
    f->reviveTimes -= 1;
    for (int i = 0; i < destroyRows; ++i) {
        const int row = Board::kRows - i;
        if (row < 1) break;
        for (int col = 1; col <= Board::kColumns; ++col) {
            const BoardPos p{row, col};
            if (Block* b = f->CellAt(p)) {
                engine::Tweens::Kill(b->transform(), true);
                VektaFramework::PoolMgrExternal::Recycle(b);
            }
            f->mapBlockList.Remove(p);
        }
    }
    if (hooks.playClearRowsEffect) hooks.playClearRowsEffect(f->offsetYToBg - 3.5f * f->sqSize.y);
    f->PlaySound("revive");
    f->AutoSpawnGroup();
    f->isMoving = false;
    f->isRevival = true;
    f->isLost = false;
    // The revived board and its new offer go into the record at once (a kill now must not bring
    // back the lost board).
    f->SaveData();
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

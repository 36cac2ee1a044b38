#pragma once
// The revival offer when a game is lost with revivals left: a 10-second countdown during which
// the player revives by a rewarded video or (international layout) with diamonds. A revival clears
// the three bottom rows and the game goes on; otherwise the game-over tally follows.
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

class RevivalPopup : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Slider> timeCount;
    engine::Ptr<engine::Text> timeCountTxt;
    engine::Ptr<engine::GameObject> btnDiamondRestart;
    engine::Ptr<engine::GameObject> btnRestart;
    engine::Ptr<engine::GameObject> videoRemain;
    engine::Ptr<engine::Text> videoRemainTxt;
    engine::Ptr<engine::Text> revivalDiamond;
    engine::CoroutineHandle CountDown = 0;
    float time = 10;
    bool stopCountdown = false;
    // With more time (the player's setting) the countdown lasts three times as long and a button
    // stops and starts it again.
    engine::Ptr<engine::GameObject> btnStopClock;
    engine::Ptr<engine::Text> stopClockTxt;
    bool clockStopped = false;
    // The countdown's full length now: 10 s, or 30 s with more time.
    static float CountdownLength();

    void OnDiamondRestartClick();
    // The shop opened by the diamond button closed: the countdown goes on, with at least
    // kSecondsAfterShop left.
    void OnShopClose();
    static constexpr float kSecondsAfterShop = 5.0f;
    void OnRestartClick();
    void VideoRestart();
    void OnCancelClick();
    // The back key neither revives nor gives up: the offer stays with its countdown.
    void OnBackKey() override {}
    // Stops the countdown, or starts it again where it stopped.
    void OnStopClockClick();

    // Builds the popup's content on `root` (its template).
    static void BuildTemplate(engine::GameObject* root);

    void Update() override;

protected:
    void AwakeProc() override;
    void OnEnableProc() override;

private:
    engine::Co StartTimeCount();
    // Another dialog (the shop, the free-diamond or reward popup) is open over this one.
    bool CoveredByAnotherPopup() const;
    void StopCountDown();
    void GoToGameOver();
    bool timedOut_ = false;
};

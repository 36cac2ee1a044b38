/*
 * Runs the offer to go on after a lost game, a countdown that ends in a revival or in the
 * game-over tally. OnEnableProc resets the state and starts the StartTimeCount coroutine, which
 * takes time off each frame unless a pause flag or another popup holds it. A revival by diamonds
 * or video calls RestartDestroyRow, stops the countdown and closes; declining or running out of
 * time goes through GoToGameOver. On running out, the coroutine only sets timedOut_ and Update
 * does the closing.
 */
#include "game_ui/RevivalPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/GameLifecycle.h"
#include "board/rules/Game.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "platform/TrackHelper.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"
#include "services/time/TimeManager.h"

namespace {
GameData* RevivalData() { return GameDataManager::Instance()->data.get(); }
}  // namespace

void RevivalPopup::AwakeProc() {
    const bool international = GameLang::IsInternationalLayout();
    if (btnDiamondRestart) btnDiamondRestart->SetActive(international);
    if (videoRemain) videoRemain->SetActive(international);
    if (international && revivalDiamond) revivalDiamond->text = std::to_string(GameSetting::Instance()->RevivalDiamond);
}

void RevivalPopup::OnEnableProc() {
    if (GameLang::IsInternationalLayout()) {
        GameData* d = RevivalData();
        const engine::DateTime today = VektaFramework::TimeManager::Now();
        // Only the dates are compared, so the first offer of a new day clears the count of videos;
        // storing today's date keeps later offers that day from clearing it again.
        if (d->LastPlayTime().Date() < today.Date()) {
            d->todayVideoTimes = 0;
            d->SetLastPlayTime(today.Date());
        }
        const int limit = GameSetting::Instance()->dayVideoTimes;
        if (btnRestart) btnRestart->SetActive(d->todayVideoTimes < limit);
        // With a limit of 3 and 1 video used the badge says 2; at 3 used the button above is
        // hidden. The floor of 0 matters when the count is above the limit.
        if (videoRemainTxt) videoRemainTxt->text = std::to_string(std::max(0, limit - d->todayVideoTimes));
    }
    // The popup is pooled, so flags left by its last showing are cleared before the countdown
    // starts.
    stopCountdown = false;
    timedOut_ = false;
    time = CountdownLength();
    clockStopped = false;
    if (btnStopClock) btnStopClock->SetActive(RevivalData()->moreTime);
    if (stopClockTxt) stopClockTxt->text = GameLang::Translate("stopClock");
    if (timeCount) {
        timeCount->maxValue = time;
        timeCount->SetValueWithoutNotify(time);
    }
    if (timeCountTxt) {
        timeCountTxt->text = std::to_string(static_cast<int>(time));
        timeCountTxt->transform()->SetLocalScale({1, 1, 1});
    }
    CountDown = StartCoroutine(StartTimeCount());
}

bool RevivalPopup::CoveredByAnotherPopup() const {
    for (const auto& [name, popup] : VektaFramework::PopupManager::Instance()->_dialogPool) {
        // Entries named ClickEffect and Tips do not count as dialogs: an active one of them would
        // otherwise hold the countdown.
        if (!popup || popup.raw() == this || name == "ClickEffect" || name == "Tips") continue;
        if (popup->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

engine::Co RevivalPopup::StartTimeCount() {
    for (;;) {
        // The offer waits while the player is in the shop, at the store, or looking at what was
        // just bought: the time left belongs to the decision on this popup.
        if (!stopCountdown && !clockStopped && !CoveredByAnotherPopup()) {
            if (time <= 0) {
                // Closing the popup stops its sequences, this one included: hand over to the
                // next frame's update instead of closing from inside the countdown.
                CountDown = 0;
                timedOut_ = true;
                co_return;
            }
            time -= engine::Time::deltaTime();
            if (timeCount) timeCount->SetValueWithoutNotify(std::max(0.0f, time));
            // Shows the second being counted: 9.98 gives 10 and 0.4 gives 1. A last small step to
            // -0.01 truncates to 0 and still gives 1.
            const int shown = static_cast<int>(std::trunc(time)) + 1;
            if (timeCountTxt) {
                int current = 0;
                try {
                    current = std::stoi(timeCountTxt->text);
                } catch (...) {
                    current = shown + 1;
                }
                // Pulse and sound come only when the number falls, not on each frame; when
                // OnShopClose raises the time, the number goes up silently.
                if (shown < current) {
                    engine::Transform* t = timeCountTxt->transform();
                    engine::Tweens::Kill(t);
                    t->SetLocalScale({1.2f, 1.2f, 1.2f});
                    engine::Tweens::Scale(t, 1.0f, 0.1f)->SetTarget(t);
                    GameServices::PlaySound("time_down");
                }
                timeCountTxt->text = std::to_string(shown);
            }
        }
        co_await engine::NextFrame();
    }
}

void RevivalPopup::Update() {
    if (!timedOut_) return;
    timedOut_ = false;
    GoToGameOver();
}

void RevivalPopup::StopCountDown() {
    if (CountDown) StopCoroutine(CountDown);
    CountDown = 0;
}

void RevivalPopup::GoToGameOver() {
    if (auto* over = VektaFramework::PopupManager::Instance()->Show<GameOverPopup>()) over->Init();
    StopCountDown();
    ClickClose();
}

void RevivalPopup::OnDiamondRestartClick() {
    GameData* d = RevivalData();
    const int price = GameSetting::Instance()->RevivalDiamond;
    // An exact balance is enough: with a price of 2, 2 diamonds revive and leave 0. With fewer,
    // the countdown pauses and a shop opens instead.
    if (d->diamond >= price) {
        d->SetDiamond(d->diamond - price);
        TrackHelper::DiamondChange(price, "consume", "revival");
        if (GameLifecycle::inst) GameLifecycle::inst->RestartDestroyRow(rules::kRevivalRows, true);
        StopCountDown();
        ClickClose();
        return;
    }
    stopCountdown = true;
    engine::Ptr<RevivalPopup> self = this;
    const bool opened = GameServices::OpenPopup(GameServices::IsPurchaseValid() ? "ShopPopup" : "FreeDiamondPopup", [self] {
        if (self) self->OnShopClose();
    });
    // Without a shop in this build the countdown must not stay paused.
    if (!opened) stopCountdown = false;
}

// Only ever lengthens the time: with 2 s left and a 5 s minimum it goes on from 5, with 8 s left
// from 8.
void RevivalPopup::OnShopClose() {
    stopCountdown = false;
    // Back from the shop: time enough to press revive with what was bought.
    time = std::max(time, RevivalData()->CountdownSeconds(kSecondsAfterShop));
}

void RevivalPopup::OnRestartClick() {
    // Without a ready video the press does nothing and the countdown runs on.
    if (!GameServices::IsVideoReady() || !gameHooks.showVideo) return;
    stopCountdown = true;
    engine::Ptr<RevivalPopup> self = this;
    gameHooks.showVideo("Restart", [self] {
        if (self) self->VideoRestart();
    });
}

void RevivalPopup::VideoRestart() {
    stopCountdown = false;
    // Counted only in the layout where OnEnableProc applies a daily limit.
    if (GameLang::IsInternationalLayout()) RevivalData()->todayVideoTimes = GameData::AddCount(RevivalData()->todayVideoTimes, 1);
    TrackHelper::TotalVideo(1);
    if (GameLifecycle::inst) GameLifecycle::inst->RestartDestroyRow(rules::kRevivalRows);
    StopCountDown();
    ClickClose();
}

void RevivalPopup::OnCancelClick() { GoToGameOver(); }

float RevivalPopup::CountdownLength() { return RevivalData()->CountdownSeconds(10); }

void RevivalPopup::OnStopClockClick() {
    // Kept apart from stopCountdown, so that coming back from the shop does not restart a clock
    // the player stopped.
    clockStopped = !clockStopped;
    if (stopClockTxt) stopClockTxt->text = GameLang::Translate(clockStopped ? "resumeClock" : "stopClock");
}

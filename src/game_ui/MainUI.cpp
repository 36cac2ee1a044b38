#include "game_ui/MainUI.h"

#include <algorithm>

#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefabs.h"
#include "engine/Screen.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/ClickEffect.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/RecordConfetti.h"
#include "game_ui/Tips.h"
#include "platform/TrackHelper.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"

namespace {
void SetActive(const engine::Ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
// At least 1, so the division in ColourProgress has a valid divisor and an empty bar does not
// count as full.
int ProgressCap() { return std::max(1, MainProject::ColorBlockData::Instance()->colourProgressScore); }
}  // namespace

GameData* MainUI::Data() const { return GameDataManager::Instance()->data.get(); }

void MainUI::Awake() {
    if (inst && inst.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    inst = this;
    if (gameHooks.showBanner) gameHooks.showBanner(false);
    ApplyLanguage();
    engine::Localization::languageChanged().Add(engine::Delegate<void()>::Bind(this, &MainUI::ApplyLanguage));

    FitToScreen();

    GameData* d = Data();
    if (score) score->text = "0";
    SetActive(newRecordTip, false);
    if (bestScore) bestScore->text = std::to_string(d->bestScore);
    if (d->round == 0 && d->refreshTimes == 0 && d->nowRefreshTimes == 0)
        d->SetRefreshTimes(GameSetting::Instance()->initialRefreshTimes);
    ShowRefreshTimes();
    if (d->tutorialStep <= 5) CreateTutorial();
}

void MainUI::FitToScreen() {
    // One design unit of this screen is one hundredth of a world unit of the board, scaled like
    // the board, so the labels and buttons stay where the board expects them on every screen.
    const float k = GameField::inst ? GameField::inst->gameFieldScale : 1.0f;
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    float canvasPx = 1;
    if (auto* scaler = GetComponentInParent<engine::CanvasScaler>()) canvasPx = scaler->ComputeScaleFactor({w, h});
    // Screen pixels per world unit. Without a main camera the view is taken as 12.8 world units
    // high, the same as an orthographicSize of 6.4.
    float worldPx = h / 12.8f;
    if (engine::Camera* cam = engine::Camera::main()) worldPx = h / (2.0f * cam->orthographicSize);
    // A screen 1280 pixels high with orthographicSize 6.4 has 100 pixels per world unit, so a
    // design unit is 1 pixel; with canvasPx 1 and k 1 the scale is 1. Dividing by canvasPx cancels
    // the scaling that the canvas adds on top.
    const float scale = canvasPx > 0 ? worldPx * 0.01f * k / canvasPx : k;
    transform()->SetLocalScale({scale, scale, 1});
    // The size stays at the design's 720 x 1280 and just the scale adapts, so the children keep
    // their design coordinates.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rt->SetSizeDelta({720, 1280});
}

void MainUI::Start() { VektaFramework::PopupManager::Instance()->Show<ClickEffect>(); }

void MainUI::ApplyLanguage() {
    // The layout is the release platform's; only the words follow the language.
    const bool international = GameLang::IsInternationalLayout();
    SetActive(diamondContent, international);
    SetActive(settingBtn_EN, international);
    SetActive(settingBtn, !international);
    SetActive(rankBtn, international);
    if (refreshVideoBtn)
        if (auto* video = refreshVideoBtn->transform()->Find("video")) video->gameObject()->SetActive(!international);
    if (newRecordTip)
        if (auto* word = newRecordTip->GetComponent<engine::Image>())
            word->SetSprite(GameLang::IsEnglish() ? "word_new_record" : "word_new_record_cn");
}

void MainUI::OnDestroy() {
    engine::Localization::languageChanged().Remove(engine::Delegate<void()>::Bind(this, &MainUI::ApplyLanguage));
    // A rejected duplicate passes through here too. The comparison keeps it from clearing the
    // pointer to the instance that is still in use.
    if (inst.raw() == this) inst.reset();
}

void MainUI::LateUpdate() {
    // The counters show the record, whoever changed it (the shop, the rating reward, a purchase
    // answered while another popup was up).
    GameData* d = Data();
    if (diamondText && d->diamond != shownDiamond_) {
        shownDiamond_ = d->diamond;
        diamondText->text = std::to_string(d->diamond);
    }
    if (d->refreshTimes != shownRefreshes_) ShowRefreshTimes();
    // The day's board once the tutorial is over (its guided game comes first).
    if (dailyBtn && dailyBtn->activeSelf() != (d->tutorialStep >= 7)) dailyBtn->SetActive(d->tutorialStep >= 7);
}

void MainUI::ShowRefreshTimes() {
    GameData* d = Data();
    // Remembering the shown value keeps LateUpdate from calling this again until the record
    // changes.
    shownRefreshes_ = d->refreshTimes;
    if (refreshTimesText) refreshTimesText->text = std::to_string(d->refreshTimes);
    SetActive(refreshVideoBtn, d->refreshTimes <= 0);
}

bool MainUI::RefreshLimitReached() const { return Data()->nowRefreshTimes >= GameSetting::Instance()->useRefreshTimes; }

void MainUI::CreateTutorial() {
    if (tutorialObj) tutorials = tutorialObj(transform());
}

// Takes the new absolute value, not an increment, and clamps it to 0..cap. With a cap of 100, 130
// is stored as 100 and fills the bar, while -5 becomes 0. The full sound plays on each call that
// reaches the cap, even if the bar was full before.
void MainUI::ColourProgress(int value) {
    const int cap = ProgressCap();
    if (value >= cap) {
        GameServices::PlaySound("prop_colour_full");
        value = cap;
    }
    value = std::max(0, value);
    colourProgress = value;
    if (colorBlockProgress) colorBlockProgress->fillAmount = static_cast<float>(value) / static_cast<float>(cap);
    SetActive(fullProgressSpine, value == cap);
}

void MainUI::SetScore() {
    if (!score) return;
    score->text = std::to_string(GameField::inst ? GameField::inst->score : 0);
    engine::Transform* t = score->transform();
    // Ends a pop that is still running, so two quick scores do not leave two sequences pulling at
    // the same scale.
    engine::Tweens::Kill(t, true);
    auto seq = engine::Tweens::Sequence();
    seq->Append(engine::Tweens::Scale(t, 1.5f, 0.05f))->Append(engine::Tweens::Scale(t, 1.0f, 0.1f));
    // The Kill above looks for tweens by this target; without it the next score could not end this
    // sequence.
    seq->SetTarget(t);
}

void MainUI::ShowBestScoreLabel(int best) {
    if (bestScore) bestScore->text = std::to_string(best);
}

void MainUI::ShowScore() {
    const std::string gradeLv = GameField::inst ? GameField::inst->ScoreLv() : std::string();
    // The grade animation is set here, but ShowScoreText makes the banner visible 0.1 s later,
    // together with the text. An empty grade leaves the banner alone.
    if (!gradeLv.empty() && scoreSpine) {
        scoreSpine->state().ClearTrack(0);
        scoreSpine->state().SetAnimation(0, gradeLv, false);
    }
    // A non-zero handle means the previous ShowScoreText has not finished. It is stopped so that
    // its closing steps cannot hide the new score halfway through.
    if (showScoreSequence) {
        StopCoroutine(showScoreSequence);
        showScoreSequence = 0;
        if (scoreText) {
            engine::Tweens::Complete(scoreText->transform());
            scoreText->gameObject()->SetActive(false);
        }
    }
    showScoreSequence = StartCoroutine(ShowScoreText(gradeLv));
}

// The grade is taken by value because the coroutine goes on after the caller's string is gone. The
// text appears after 0.1 s, stays for 1 s and then shrinks for 0.1 s.
engine::Co MainUI::ShowScoreText(std::string gradeLv) {
    co_await engine::WaitForSeconds(0.1f);
    if (scoreText) {
        scoreText->text = "+" + std::to_string(GameField::inst ? GameField::inst->onceScore : 0);
        scoreText->gameObject()->SetActive(true);
    }
    if (!gradeLv.empty()) {
        if (scoreSpine) scoreSpine->gameObject()->SetActive(true);
        GameServices::PlaySound("encourage_" + gradeLv);
    }
    co_await engine::WaitForSeconds(1.0f);
    if (scoreText) {
        engine::Transform* t = scoreText->transform();
        // The tween ends after this coroutine has finished, so its callback holds its own checked
        // pointers instead of reading members of a screen that may be gone.
        engine::Ptr<engine::Text> label = scoreText;
        engine::Ptr<engine::SkeletonGraphic> spine = scoreSpine;
        engine::Tweens::Scale(t, 0.01f, 0.1f)->SetTarget(t)->OnComplete([label, spine] {
            if (label) {
                label->gameObject()->SetActive(false);
                // The shrink leaves the label at 0.01 of its size; the scale is put back so the
                // next score appears at full size.
                label->transform()->SetLocalScale({1, 1, 1});
            }
            if (spine) spine->gameObject()->SetActive(false);
        });
    }
    showScoreSequence = 0;
}

void MainUI::ShowBestScore() {
    if (!newRecordSpine) return;
    newRecordSpine->gameObject()->SetActive(true);
    newRecordSpine->UpdateSkeleton();
    newRecordSpine->state().SetAnimation(0, GameLang::IsEnglish() ? "animation_e" : "animation", false);
    // OnNewRecordDone removes this handler when the animation ends. Left in place, the next record
    // would add a second one.
    newRecordSpine->state().Complete.Add(engine::Delegate<void(engine::TrackEntry*)>::Bind(this, &MainUI::OnNewRecordDone));
    RecordConfetti::Play(newRecordSpine->transform()->position());
    GameServices::PlaySound("new_record");
}

void MainUI::OnNewRecordDone(engine::TrackEntry*) {
    if (newRecordSpine) {
        newRecordSpine->gameObject()->SetActive(false);
        newRecordSpine->state().Complete.Remove(
            engine::Delegate<void(engine::TrackEntry*)>::Bind(this, &MainUI::OnNewRecordDone));
    }
    // The small label follows once the large animation is over, and ResetForNewGame hides it
    // again.
    SetActive(newRecordTip, true);
}

void MainUI::RefreshBlockGroup() {
    // While the board moves (a step, a new line, a lost game) the offer belongs to the rules: a
    // renewal now would skip the end of the step.
    if (GameField::inst && GameField::inst->isMoving) return;
    GameData* d = Data();
    // None held: more can be had (the buy popup says whether they are for this game or the next).
    if (d->refreshTimes <= 0) {
        OnRefreshVideoClick();
        return;
    }
    // Held but the game's allowance is used: the tip says they keep for the next game.
    if (RefreshLimitReached()) {
        Tips::Show(0);
        return;
    }
    GameServices::PlaySound("prop_refresh");
    d->AddRefreshTimes(-1);
    d->nowRefreshTimes = GameData::AddCount(d->nowRefreshTimes, 1);
    if (GameField::inst) {
        GameField::inst->useRefreshTimes += 1;
        // The new offer goes into the record at once, like every other change of the offer.
        GameField::inst->RefreshGroups();
    }
    ShowRefreshTimes();
}

void MainUI::OnRefreshVideoClick() {
    // Diamonds buy refreshes also at the game's limit (kept for later games; the popup says so and
    // hides its video button).
    if (GameLang::IsInternationalLayout()) {
        GameServices::OpenPopup("BuyItemPopup");
        return;
    }
    // A video for refreshes this game cannot use is not shown; the tip says why.
    if (RefreshLimitReached()) {
        Tips::Show(0);
        return;
    }
    if (!gameHooks.showVideo) return;
    engine::Ptr<MainUI> self = this;
    gameHooks.showVideo("AddRefresh", [self] {
        if (self) self->AddRefreshTime(GameSetting::Instance()->RefreshTimes);
    });
}

void MainUI::AddRefreshTime(int addCount) {
    TrackHelper::TotalVideo(1);
    TrackHelper::PropRefresh("Ad", addCount);
    GameData* d = Data();
    d->AddRefreshTimes(addCount);
    ShowRefreshTimes();
    if (GameServices::OpenPopup("RewardPopup") && gameHooks.showReward)
        gameHooks.showReward("refresh", "x" + std::to_string(addCount));
}

void MainUI::OnDiamondClick() { GameServices::OpenPopup(GameServices::IsPurchaseValid() ? "ShopPopup" : "FreeDiamondPopup"); }

void MainUI::OnColorBlockClick() {
    if (colourProgress < ProgressCap()) return;
    GameField* f = GameField::inst.get();
    // Only an offered piece can become a rainbow piece; without one (or while the board moves)
    // the press does nothing and the full bar stays. The rules count the prop, empty the bar and
    // turn a piece into a rainbow piece.
    if (!f || !f->CanUseRainbow()) return;
    GameServices::PlaySound("prop_colour_use");
    f->UseRainbow();
}

void MainUI::OnRankClick() { GameServices::OpenPopup("RankUI"); }

void MainUI::OnDailyClick() {
    if (GameField::inst && GameField::inst->isMoving) return;
    if (Data()->tutorialStep < 7) return;
    GameServices::OpenPopup("DailyPopup");
}

void MainUI::OnSettingClick() {
    if (GameField::inst && GameField::inst->isMoving) return;
    GameServices::OpenPopup("SettingPopup");
}

void MainUI::ResetForNewGame() {
    GameData* d = Data();
    ColourProgress(0);
    if (score) score->text = "0";
    if (bestScore) bestScore->text = std::to_string(d->bestScore);
    SetActive(newRecordTip, false);
    // Clearing the uses of the last game lets RefreshLimitReached start counting afresh. The stock
    // in refreshTimes carries over.
    d->nowRefreshTimes = 0;
    ShowRefreshTimes();
}

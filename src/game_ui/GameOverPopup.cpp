#include "game_ui/GameOverPopup.h"

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "game_ui/CountUp.h"
#include "game_ui/GameOverRules.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/Tips.h"
#include "platform/TrackHelper.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"
#include "services/time/TimeManager.h"

namespace {
GameData* Data() { return GameDataManager::Instance()->data.get(); }
}  // namespace

void GameOverPopup::SetPanel(const engine::Ptr<engine::Text>& label, int levelsUp, bool on) {
    if (!label) return;
    engine::Transform* t = label->transform();
    for (int i = 0; i < levelsUp && t->parent(); ++i) t = t->parent();
    t->gameObject()->SetActive(on);
}

void GameOverPopup::AwakeProc() {
    if (!noAdBtn) return;
    // The store catalogue's price is shown when the catalogue has the product; otherwise the
    // button keeps its own text.
    noAdBtn->SetActive(GameLang::IsInternationalLayout() && GameServices::IsPurchaseValid());
}

void GameOverPopup::OnEnableProc() {
    if (noAdBtn && Data()->isNoAd) noAdBtn->SetActive(false);
}

void GameOverPopup::Init() {
    if (GameServices::gameEnded) GameServices::gameEnded(GameField::inst ? GameField::inst->score : 0);
    if (GameField::inst) GameField::inst->ClearData();
    GameData* d = Data();
    d->round = GameData::AddCount(d->round, 1);
    TrackHelper::TotalGames(d->round);
    StartCoroutine(ShowInfo());
}

engine::Co GameOverPopup::ShowInfo() {
    GameField* f = GameField::inst.get();
    if (newRecordTip) newRecordTip->SetActive(false);
    SetPanel(maxCombo, 1, false);
    SetPanel(maxDestroyed, 1, false);
    if (grade) grade->gameObject()->SetActive(false);
    if (btnStart) btnStart->SetActive(false);
    SetPanel(bestScore, 2, false);
    SetPanel(score, 2, false);
    if (line) line->SetLocalScale({0.001f, 1, 1});
    co_await engine::WaitForSeconds(0.4f);

    SetPanel(bestScore, 2, true);
    SetPanel(score, 2, true);
    if (bestScore) bestScore->text = std::to_string(Data()->bestScore);
    StartCoroutine(NumAdd(score, 0, static_cast<float>(f ? f->score : 0), 0.7f, 0.05f));
    GameServices::PlaySound("num_add_long");
    co_await engine::WaitForSeconds(0.8f);

    if (f && f->isShowBestAnim && newRecordTip) newRecordTip->SetActive(true);
    if (line) engine::Tweens::Scale(line.get(), engine::Vector3{1, 1, 1}, 0.13f);
    co_await engine::WaitForSeconds(0.2f);

    SetPanel(maxCombo, 1, true);
    StartCoroutine(NumAdd(maxCombo, 0, static_cast<float>(f ? f->maxCombo : 0), 0.3f, 0.05f));
    GameServices::PlaySound("num_appear");
    co_await engine::WaitForSeconds(0.4f);

    SetPanel(maxDestroyed, 1, true);
    StartCoroutine(NumAdd(maxDestroyed, 0, static_cast<float>(f ? f->maxDestroyedBlocks : 0), 0.3f, 0.05f));
    GameServices::PlaySound("num_appear");
    co_await engine::WaitForSeconds(0.6f);

    gradeStr = GradeLv();
    if (grade) {
        grade->state().SetAnimation(0, gradeStr + "1", false);
        grade->UpdateSkeleton();
        grade->gameObject()->SetActive(true);
        grade->state().Complete.Add(engine::Delegate<void(engine::TrackEntry*)>::Bind(this, &GameOverPopup::OnGradeEntranceDone));
    }
    co_await engine::WaitForSeconds(1.0f);

    GameData* d = Data();
    const engine::DateTime now = VektaFramework::TimeManager::Now();
    if (GameOverRules::RatingPromptDue(static_cast<int>(GameSetting::Instance()->platform), d->isEvaluate, d->round,
                                       d->LastShowEvaluate(), now)) {
        d->SetLastShowEvaluate(now.Date());
        GameServices::OpenPopup("CommentPopup");
    }
    if (btnStart) btnStart->SetActive(true);
    if (f)
        TrackHelper::GameOver(f->duration, f->score, f->maxCombo, f->maxDestroyedBlocks, gradeStr, f->useRefreshTimes,
                              f->useColourTimes, f->totalStep, f->isRevival);
}

void GameOverPopup::OnGradeEntranceDone(engine::TrackEntry*) {
    if (!grade) return;
    grade->state().Complete.Remove(engine::Delegate<void(engine::TrackEntry*)>::Bind(this, &GameOverPopup::OnGradeEntranceDone));
    grade->state().SetAnimation(0, gradeStr + "2", true);
}

std::string GameOverPopup::GradeLv() {
    GameField* f = GameField::inst.get();
    const int level = GameOverRules::GradeLevel(f ? f->maxCombo : 0, f ? f->maxDestroyedBlocks : 0);
    GameServices::PlaySound("grade_" + std::to_string(level));
    return GameOverRules::GradeLetter(level);
}

engine::Co GameOverPopup::NumAdd(engine::Ptr<engine::Text> txt, float startValue, float targetValue, float maxDuration,
                                 float interval) {
    // A plain function handing back the count-up's own sequence: awaiting it here would make the
    // label's lambda a temporary of a co_await expression, which g++ 12 destroys twice (the
    // label's reference count then drops early and the heap is corrupted).
    return CountUp::NumAdd(
        [txt](const std::string& s) {
            if (txt) txt->text = s;
        },
        startValue, targetValue, maxDuration, interval);
}

void GameOverPopup::OnRestartClick() {
    if (GameLifecycle::inst) GameLifecycle::inst->Restart();
    ClickClose();
    StopAllCoroutines();
}

void GameOverPopup::OnNoAdClick() {
    // Owned already (bought in the shop meanwhile): never sold twice.
    if (Data()->isNoAd) {
        if (noAdBtn) noAdBtn->SetActive(false);
        return;
    }
    if (!GameServices::doBilling || !GameServices::advertRemoval) return;
    const GameServices::Product product = GameServices::advertRemoval();
    if (product.id.empty()) {
        engine::Log::Error("GameOverPopup: the shop data name no advert-removal product");
        return;
    }
    const float cost = product.cost;
    engine::Ptr<GameOverPopup> self = this;
    GameServices::doBilling(
        product.id,
        [cost, self] {
            Data()->SetIsNoAd(true);
            TrackHelper::Buy(cost, "ad_remove", false);
            TrackHelper::Pay(cost);
            // Owned now: the button goes at once.
            if (self && self->noAdBtn) self->noAdBtn->SetActive(false);
        },
        [](bool cancelled) {
            engine::Log::Info("购买失败");
            Tips::ShowText(GameLang::Translate(GameServices::PurchaseNotMadeTerm(cancelled)));
        });
}

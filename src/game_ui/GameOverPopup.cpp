/*
 * Runs the end-of-game tally, from closing the game's books to the button that starts the next
 * one. Init does the bookkeeping first and then starts ShowInfo, a coroutine that hides every
 * panel and brings them back in timed steps, reading its figures from the board at each step, so
 * the board has to outlive the tally. The grade's animation passes from its entrance to its loop
 * through an event handler. The advert removal row is separate from these steps: it is worked out
 * from the saved ownership flag on awake, on each enable and after a purchase.
 */
#include "game_ui/GameOverPopup.h"

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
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

// Switches the panel around a label, not just the label: it climbs `levelsUp` parents, stopping
// early at the root. With 1 the label's parent is switched, with 2 its grandparent.
void GameOverPopup::SetPanel(const engine::Ptr<engine::Text>& label, int levelsUp, bool on) {
    if (!label) return;
    engine::Transform* t = label->transform();
    for (int i = 0; i < levelsUp && t->parent(); ++i) t = t->parent();
    t->gameObject()->SetActive(on);
}

void GameOverPopup::AwakeProc() { ShowAdvertRemoval(); }

void GameOverPopup::ShowAdvertRemoval() {
    // At most one of the two objects shows: the button when offered and not owned, the line when
    // offered and owned. When the removal is not offered, both are hidden, even for an owner.
    const bool offered = GameLang::IsInternationalLayout() && GameServices::IsPurchaseValid();
    const bool owned = Data()->isNoAd;
    if (noAdOwned) noAdOwned->SetActive(offered && owned);
    if (!noAdBtn) return;
    noAdBtn->SetActive(offered && !owned);
    // The store catalogue's price, as the shop shows it; without a catalogue entry no price is
    // made up (the store's own sheet shows it).
    if (auto* cost = noAdBtn->transform()->Find("cost")) {
        if (auto* text = cost->gameObject()->GetComponent<engine::Text>()) {
            // With no hook the default product has an empty price, which clears the label.
            const GameServices::Product product = gameHooks.advertRemoval ? gameHooks.advertRemoval() : GameServices::Product{};
            text->text = product.price;
        }
    }
}

void GameOverPopup::OnEnableProc() {
    // The words follow the language of this showing (a pooled popup may have been built in another).
    if (newRecordTip)
        if (auto* word = newRecordTip->GetComponent<engine::Image>())
            word->SetSprite(GameLang::IsEnglish() ? "word_new_record" : "word_new_record_cn");
    ShowAdvertRemoval();
}

void GameOverPopup::Init() {
    // Recorded once, dropped from the save and counted, by the game's lifecycle.
    if (GameLifecycle::inst) {
        GameLifecycle::inst->EndGame();
    } else {
        if (gameHooks.gameEnded) gameHooks.gameEnded(GameField::inst ? GameField::inst->score : 0);
        if (GameField::inst) GameField::inst->ClearData();
        GameData* d = Data();
        // Counted before the tally starts, because the rating prompt at its end reads `round` and
        // must find this game included.
        d->round = GameData::AddCount(d->round, 1);
        TrackHelper::TotalGames(d->round);
    }
    StartCoroutine(ShowInfo());
}

// The waits add up to 2.4 s before the grade (0.4 + 0.8 + 0.2 + 0.4 + 0.6) and 3.4 s before the
// restart button. Count-ups run beside this coroutine and are not awaited, so each wait is kept
// longer than the duration given to the count before it, such as 0.8 s after 0.7 s.
engine::Co GameOverPopup::ShowInfo() {
    GameField* f = GameField::inst.get();
    if (newRecordTip) newRecordTip->SetActive(false);
    SetPanel(maxCombo, 1, false);
    SetPanel(maxDestroyed, 1, false);
    if (grade) grade->gameObject()->SetActive(false);
    if (gradeNote) gradeNote->SetActive(false);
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

    // Must be set before the clips are chosen, as their names are built from it: grade "s" enters
    // with "s1" and then loops "s2".
    gradeStr = GradeLv();
    if (grade) {
        grade->state().SetAnimation(0, gradeStr + "1", false);
        grade->UpdateSkeleton();
        grade->gameObject()->SetActive(true);
        if (gradeNote) gradeNote->SetActive(true);
        grade->state().Complete.Add(engine::Delegate<void(engine::TrackEntry*)>::Bind(this, &GameOverPopup::OnGradeEntranceDone));
    }
    co_await engine::WaitForSeconds(1.0f);

    GameData* d = Data();
    const engine::DateTime now = VektaFramework::TimeManager::Now();
    if (GameOverRules::RatingPromptDue(static_cast<int>(GameSetting::Instance()->platform), d->isEvaluate, d->round,
                                       d->LastShowEvaluate(), now)) {
        // Noted before the popup opens, so the prompt counts as offered today whatever the player
        // answers.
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
    // Removed before the loop starts: a looping clip also raises Complete at the end of every
    // round, and would set itself again each time.
    grade->state().Complete.Remove(engine::Delegate<void(engine::TrackEntry*)>::Bind(this, &GameOverPopup::OnGradeEntranceDone));
    grade->state().SetAnimation(0, gradeStr + "2", true);
}

// Call it once per tally, since each call plays the sound. A best combo of 5 and 10 cells removed
// give 2 + 1 = 3, halved to 1.5 and cut to level 1: "grade_1" sounds and "c" is returned. Without
// a board both figures are 0, which gives "d".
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
            // The lambda holds its own copy of the label pointer because the count goes on after
            // NumAdd has returned. With no label the count still runs but writes nothing.
            if (txt) txt->text = s;
        },
        startValue, targetValue, maxDuration, interval);
}

void GameOverPopup::OnRestartClick() {
    if (GameLifecycle::inst) GameLifecycle::inst->Restart();
    ClickClose();
    // Cuts off whatever is left of the tally, so that it cannot run on into a later showing.
    StopAllCoroutines();
}

void GameOverPopup::OnNoAdClick() {
    // Owned already (bought in the shop meanwhile): never sold twice.
    if (Data()->isNoAd) {
        // Swaps the outdated button for the line saying it is owned.
        ShowAdvertRemoval();
        return;
    }
    if (!gameHooks.doBilling || !gameHooks.advertRemoval) return;
    const GameServices::Product product = gameHooks.advertRemoval();
    if (product.id.empty()) {
        engine::Log::Error("GameOverPopup: the shop data name no advert-removal product");
        return;
    }
    const float cost = product.cost;
    // The store answers later, when the popup may be gone. The purchase is recorded either way;
    // only the row's refresh needs the popup.
    engine::Ptr<GameOverPopup> self = this;
    gameHooks.doBilling(
        product.id,
        [cost, self] {
            // Set before the row is refreshed, which reads this flag to choose between button and
            // line.
            Data()->SetIsNoAd(true);
            TrackHelper::Buy(cost, "ad_remove", false);
            TrackHelper::Pay(cost);
            // Owned now: the row says so at once.
            if (self) self->ShowAdvertRemoval();
        },
        [](bool cancelled) {
            engine::Log::Info("购买失败");
            Tips::ShowText(GameLang::Translate(GameServices::PurchaseNotMadeTerm(cancelled)));
        });
}

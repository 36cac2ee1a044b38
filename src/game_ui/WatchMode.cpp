/*
 * Replays a recorded run on the normal game scene. Watch decodes the run, plays it through the
 * rules once as a check and stores it in Wanted; when the game scene is next built, the hook in
 * GameSceneExtras takes it out, gives the board a separate record and creates a WatchPlayer. That
 * component starts the board from the run's seed or state, then feeds it one action at a time from
 * Update, when the board is ready and the recorded gap has passed. Stop drops a waiting run and
 * loads the game scene again, which then builds the player's game.
 */
#include "game_ui/WatchMode.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "board/rules/Tables.h"
#include "board/runs/RunReplay.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game_ui/GameScene.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/SceneIndex.h"
#include "game_ui/Ui.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

namespace {

// What Watch leaves for the scene hook; `score` is the result of the trial replay, not a number
// taken from the run's text.
struct Pending {
    runs::RunRecord run;
    std::string title;
    int score = 0;
};
// Lives outside the scene, so the run survives the scene load between Watch and SetUpWatch. An
// empty optional means that no watch is waiting.
std::optional<Pending>& Wanted() {
    static std::optional<Pending> p;
    return p;
}
// Set once and never cleared: hooking again for each watch would make the chain of scene callbacks
// longer every time.
bool hooked = false;
// True once a watch has taken over a built scene, until Stop; a run that is still waiting does not
// count.
bool active = false;

// Replaces the first "{0}" only: "Score {0}" with "120" gives "Score 120". A text without the mark
// comes back unchanged.
std::string Fill(std::string text, const std::string& a) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
    return text;
}

// The game scene just built: when a watch is wanted, the board plays it instead of the player's
// game, on a record of its own.
void SetUpWatch(GameField* f) {
    if (!Wanted() || !f) return;
    Pending p = std::move(*Wanted());
    // The slot is emptied at once, so the next build of the scene, such as the one Stop asks for,
    // is an ordinary game.
    Wanted().reset();
    active = true;
    // The start is left to WatchPlayer::Start, which has the run's seed and rules version.
    if (auto* life = f->gameObject()->GetComponent<GameLifecycle>()) life->startOnFirstFrame = false;
    const GameData& mine = *GameDataManager::Instance()->data;
    auto record = std::make_shared<GameData>();
    record->tutorialStep = rules::kTutorialDone;
    // Display choices are copied from the player's record, which is only read here, so the watch
    // looks the way the viewer set up their own game.
    record->isShowSymbols = mine.isShowSymbols;
    record->reduceMotion = mine.reduceMotion;
    record->textSize = mine.textSize;
    record->isOpenShake = false;
    record->bestScore = p.score;  // the best shows where the game is going
    f->SetRecord(record);
    f->bestScore = p.score;
    // Nothing the watcher taps reaches the board, and a lost game opens no popup.
    f->hooks.isPopupShowing = [] { return true; };
    f->hooks.showPopup = [](const std::string&) {};
    f->hooks.trackRecord = nullptr;
    auto* w = engine::GameObject::Create("WatchPlayer")->AddComponent<WatchPlayer>();
    // WatchPlayer::Start reads the run and the title, so both must be filled in before the
    // component starts.
    w->run = std::move(p.run);
    w->title = std::move(p.title);
}

void Hook() {
    if (hooked) return;
    hooked = true;
    // The earlier callback is kept and called first, so whatever else was attached to the scene
    // still runs.
    auto previous = GameSceneExtras();
    GameSceneExtras() = [previous](GameField* f) {
        if (previous) previous(f);
        SetUpWatch(f);
    };
}

}  // namespace

namespace WatchMode {

// The run must pass two gates before it is stored: its text must decode, and it must play through
// under the default rules tables. A failure is logged, loads no scene and leaves an earlier
// waiting run as it was.
bool Watch(const std::string& runText, const std::string& title, bool loadNow) {
    std::string error;
    auto run = runs::RunRecord::Decode(runText, error);
    if (!run) {
        engine::Log::Warning("watch: the run cannot be read (" + error + ")");
        return false;
    }
    const runs::ReplayResult r = runs::Replay(*run, rules::Tables::Defaults());
    if (r.outcome != runs::ReplayResult::Outcome::Played) {
        engine::Log::Warning("watch: the run does not play on these rules (" + r.error + ")");
        return false;
    }
    Hook();
    // A second call before the scene is built replaces the run that was waiting.
    Wanted() = Pending{std::move(*run), title, r.score};
    if (loadNow) engine::SceneManager::LoadScene(static_cast<int>(SceneIndex::Game));
    return true;
}

bool WatchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("--watch: cannot read " + path);
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    std::string title;
    // Parsing with exceptions off marks bad input as discarded, so a file with a bare run text
    // falls through and `text` stays as it was read.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded() && j.is_object()) {
        if (j.contains("run") && j["run"].is_string()) text = j["run"].get<std::string>();
        if (j.contains("nickname") && j["nickname"].is_string()) title = j["nickname"].get<std::string>();
    }
    // A run text that is wrapped over several lines or ends in a newline decodes once the blanks
    // are gone.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }),
               text.end());
    // Without a nickname the file name is the title: "runs/a.txt" gives "a.txt". With no slash,
    // npos + 1 wraps to 0 and the whole path is used.
    if (title.empty()) title = path.substr(path.find_last_of('/') + 1);
    return Watch(text, title, false);
}

bool Active() { return active; }

void Stop() {
    active = false;
    Wanted().reset();
    // A paused or doubled watch must not carry its time scale into the player's game.
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(static_cast<int>(SceneIndex::Game));
}

}  // namespace WatchMode

void WatchPlayer::Start() {
    inst = this;
    GameField* f = GameField::inst.get();
    // The bar comes before the test of the board, so its close button is there even when the watch
    // cannot start.
    BuildBar();
    if (!f) return;
    // Set before the game starts, so that the whole run is played under the rules version it was
    // recorded with.
    f->SetRulesVersion(run.rules);
    rules::GameSetup setup;
    setup.seed = run.seed;
    setup.colourSet = run.IsDaily() ? run.colorSet : -1;
    setup.tutorialStep = (run.flags & runs::RunRecord::kTutorial) ? 1 : rules::kTutorialDone;
    rules::Error e;
    if (run.FromState()) {
        // A run recorded from a state carries the random generator's four words; they go in with
        // the seed, so the draws continue from that point.
        rules::Random::State st;
        for (int i = 0; i < 4; ++i) st.s[i] = run.state[i];
        st.seed = run.seed;
        e = f->StartAfterRestart(setup, st);
    } else {
        e = f->StartGame(setup);
    }
    if (e != rules::Error::None) {
        // Ending here keeps Update from playing actions on a board that did not start. ShowTitle
        // hides the pause and speed buttons but also writes a title, so the failure text has to be
        // set after it.
        ended = true;
        ShowTitle();
        if (titleText) titleText->text = GameLang::Translate("watchFailed");
        return;
    }
    ShowTitle();
}

void WatchPlayer::OnDestroy() {
    // The pointer is cleared only while it still names this object, since the Start of a newer
    // player may have replaced it.
    if (inst.raw() == this) inst.reset();
    engine::Time::SetTimeScale(1);
}

void WatchPlayer::SetPaused(bool on) {
    paused = on;
    // `fast` is kept during a pause, so going on returns to the speed chosen before. The icon
    // shows what a tap will do: pause while running, play while paused.
    engine::Time::SetTimeScale(paused ? 0.0f : fast ? 2.0f : 1.0f);
    if (pauseIcon) pauseIcon->SetActive(!paused);
    if (playIcon) playIcon->SetActive(paused);
}

void WatchPlayer::SetFast(bool on) {
    fast = on;
    // During a pause the choice is only stored; SetPaused applies it when the run goes on.
    if (!paused) engine::Time::SetTimeScale(fast ? 2.0f : 1.0f);
    if (speedText) speedText->text = fast ? "2×" : "1×";
}

void WatchPlayer::ShowTitle() {
    for (engine::GameObject* go : {pauseButton.get(), speedButton.get()})
        if (go) go->SetActive(!ended);
    if (!titleText) return;
    GameField* f = GameField::inst.get();
    // The end text needs the board for its score; without a board the running title stays.
    titleText->text = ended && f ? Fill(GameLang::Translate("watchEnd"), std::to_string(f->Rules().counters().score))
                                 : Fill(GameLang::Translate("watchTitle"), title);
}

void WatchPlayer::BuildBar() {
    // Without the main screen the text, icon and button pointers stay null, which is why the other
    // methods test them before use.
    if (!MainUI::inst) return;
    const engine::Vector2 mid{0.5f, 0.5f};
    engine::Transform* parent = MainUI::inst->transform();
    auto* bar = Ui::Image("watchBar", parent, "card", mid, {0, 600}, {700, 84}, Ui::Fit::Sliced);
    bar->raycastTarget = true;  // taps on the bar stay on it
    titleText = Ui::FittedLabel("title", bar->transform(), "", 30, mid, {-112, 0}, {400, 70}, Ui::kInk,
                                engine::TextAnchor::MiddleLeft, true);
    // The callback goes through `inst` and captures no `this`, so a tap after the player is gone
    // does nothing.
    auto* pause = Ui::Button("pause", bar->transform(), "btn_round_blue", mid, {130, 0}, {72, 72}, Ui::Fit::Sliced, [] {
        if (WatchPlayer::inst) WatchPlayer::inst->SetPaused(!WatchPlayer::inst->paused);
    });
    pauseIcon =
        Ui::Image("pauseIcon", pause->transform(), "icon_pause", mid, {0, 0}, {46, 46}, Ui::Fit::KeepAspect)->gameObject();
    playIcon = Ui::Image("playIcon", pause->transform(), "icon_play", mid, {0, 0}, {46, 46}, Ui::Fit::KeepAspect)->gameObject();
    playIcon->SetActive(false);
    pauseButton = pause->gameObject();
    auto* speed = Ui::Button("speed", bar->transform(), "btn_round_orange", mid, {212, 0}, {72, 72}, Ui::Fit::Sliced, [] {
        if (WatchPlayer::inst) WatchPlayer::inst->SetFast(!WatchPlayer::inst->fast);
    });
    Ui::Image("icon", speed->transform(), "icon_fast", mid, {0, 7}, {40, 40}, Ui::Fit::KeepAspect);
    speedText = Ui::Label("text", speed->transform(), "1×", 22, mid, {0, -21}, {64, 28}, Ui::kWhite);
    speedButton = speed->gameObject();
    Ui::Button("close", bar->transform(), "btn_close", mid, {296, 0}, {64, 64}, Ui::Fit::Sliced, [] { WatchMode::Stop(); });
    ShowTitle();
}

// Needs `next` to be inside the action list, which Update checks first. False means that the
// action could not be played, and Update then ends the watch.
bool WatchPlayer::PlayNext(GameField* f) {
    const runs::RunAction& a = run.actions[next];
    GameLifecycle* life = f->gameObject()->GetComponent<GameLifecycle>();
    switch (a.kind) {
        case runs::ActionKind::Drop: return f->PlayAction(rules::Action::Drop(a.slot, a.column)) == rules::Error::None;
        case runs::ActionKind::Refresh: return f->PlayAction(rules::Action::Refresh()) == rules::Error::None;
        case runs::ActionKind::Rainbow: return f->UseRainbow();
        case runs::ActionKind::ReviveVideo:
        case runs::ActionKind::ReviveDiamonds:
            if (!life) return false;
            // No result is read from this call, so a revival counts as played whenever the board
            // has a GameLifecycle.
            life->RestartDestroyRow(rules::kRevivalRows, a.kind == runs::ActionKind::ReviveDiamonds);
            return true;
        case runs::ActionKind::Restart: return false;  // the game was given up here: the end
    }
    return false;
}

void WatchPlayer::Update() {
    GameField* f = GameField::inst.get();
    if (!f || paused || ended) return;
    // The clock also runs while the board is still moving, so the time an animation takes counts
    // towards the gap.
    clockMs += static_cast<double>(engine::Time::deltaTime()) * 1000.0;
    // The board waits for the player: the step shown whole (or the game lost, for a revival).
    const bool ready = !f->isMoving || f->Rules().lost();
    if (!ready) return;
    if (next >= run.actions.size()) {
        ended = true;
        ShowTitle();
        return;
    }
    const double previous = next == 0 ? 0.0 : static_cast<double>(run.actions[next - 1].timeMs);
    // Recorded times are running totals, so the wait is the difference from the action before:
    // 2000 after 1200 gives 800 ms, while 9000 after 2000 gives 7000 and is cut to 1500. The first
    // action is measured from 0.
    const double gap = std::min(static_cast<double>(run.actions[next].timeMs) - previous, longestWaitMs);
    if (clockMs < gap) return;
    if (!PlayNext(f)) {
        ended = true;
        ShowTitle();
        return;
    }
    ++next;
    // Each gap is measured afresh, so a wait that was cut short or ran over does not shift the
    // actions after it.
    clockMs = 0;
}

void WatchPlayer::LateUpdate() {
    // The main screen's own buttons are the player's, not the watcher's.
    MainUI* ui = MainUI::inst.get();
    if (!ui) return;
    // Repeated every frame, so a button that is switched on again during the watch is hidden
    // again.
    for (engine::GameObject* go : {ui->settingBtn.get(), ui->settingBtn_EN.get(), ui->rankBtn.get(), ui->dailyBtn.get(),
                                   ui->diamondContent.get(), ui->refreshVideoBtn.get()})
        if (go && go->activeSelf()) go->SetActive(false);
    // These are looked up by name under the main screen; a name that is not found is skipped.
    for (const char* name : {"refreshBtn", "colorBlockBtn", "bestPill"})
        if (engine::Transform* t = ui->transform()->Find(name); t && t->gameObject()->activeSelf())
            t->gameObject()->SetActive(false);
}

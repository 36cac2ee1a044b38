/*
 * Connects the rules' game to the board on screen. An action changes the rules' state at once and
 * yields a list of events, which a coroutine then plays back as movement, so during playback the
 * rules are ahead of the picture. The sync methods copy the rules' counters into the board's own
 * fields. Awake must run first, as it builds the game from the settings, and positions set up by
 * hand drop the recorded run.
 */
#include "board/GameField.h"

#include <algorithm>

#include "board/Catalogue.h"
#include "board/rules/Log.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "framework/pool/PoolManager.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"

using engine::Vector3;

namespace {
// Refers to no board, so it can stay installed as the log sink after a board is destroyed.
void RulesToLog(const std::string& message) { engine::Log::Warning("rules: " + message); }
}  // namespace

// Compares the screen's width-to-height ratio with 9:16, which is 0.5625. 1080 x 1920 gives 1, the
// taller 1080 x 2160 gives about 0.89, and 1536 x 2048 gives about 1.33. A size of zero or less
// gives 1 and avoids the division.
float GameField::ScaleForScreen(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    return (static_cast<float>(width) / static_cast<float>(height)) / 0.5625f;
}

void GameField::FitToScreen() {
    gameFieldScale = ScaleForScreen(engine::Screen::width(), engine::Screen::height());
    transform()->SetLocalScale({gameFieldScale, gameFieldScale, 0});
}

// Entry i of the list is colour set i, the same index SetColorSet takes.
GameField::GameField() {
    for (int i = 0; i < rules::kColourSets; ++i) colorCombinationList.push_back(rules::ColourSet(i));
}

// The board's own record, when it has one, takes the place of the player's stored one. SetColorSet
// and SetTutorialStep use the result unchecked, so a record must exist before they are called.
GameData* GameField::Data() {
    if (record_) return record_.get();
    return GameDataManager::Instance()->data.get();
}

void GameField::Awake() {
    inst = this;
    rules::SetLogSink(&RulesToLog);
    const GameSetting* gs = GameSetting::Instance();
    // The timings are copied, so later changes to the settings do not reach this board.
    timings.blockMoveCurve = gs->blockMoveCurve;
    timings.moveDelayTime = gs->moveDelayTime;
    timings.addNewLineDelay = gs->addNewLineDelay;
    timings.blockMoveA = gs->blockMoveA;
    timings.blockMoveB = gs->blockMoveB;
    timings.ReviveTimes = gs->ReviveTimes;
    // The rules play from the settings assets as loaded now.
    game_ = rules::Game(std::make_shared<rules::Tables>(CatalogueTables()));
    // Both positions are taken before FitToScreen changes the scale of the board.
    if (blockContent) blockContentPos = blockContent->position();
    if (bottomBlock) bottomBlockPos = bottomBlock->position();
    FitToScreen();
    score = combo = maxCombo = destroyedBlocks = maxDestroyedBlocks = useRefreshTimes = useColourTimes = totalStep = 0;
    isRevival = false;
    // Read from the tables, so it must follow the construction of game_ above.
    reviveTimes = game_.tables().reviveTimes;
    canWatchAD = true;
}

void GameField::OnEnable() {
    // Without this flag a second enable would add the handler again, and one drop would be played
    // twice.
    if (subscribed_) return;
    subscribed_ = true;
    Piece::GroupPutEvent.Add(engine::Delegate<void(Piece*)>::Bind(this, &GameField::OnGroupPut));
}

void GameField::OnDestroy() {
    // The drop event outlives the board; a destroyed board must not be called again.
    if (subscribed_) Piece::GroupPutEvent.Remove(engine::Delegate<void(Piece*)>::Bind(this, &GameField::OnGroupPut));
    subscribed_ = false;
    // Another board may have become inst meanwhile; its entry must stay.
    if (inst.raw() == this) inst.reset();
}

void GameField::PlaySound(const std::string& key) {
    if (hooks.playSound) hooks.playSound(key);
}

engine::Camera* GameField::MainCamera() {
    // Looks the camera up again once the remembered one is gone or disabled. The result can be
    // null.
    if (!mainCamera_ || !mainCamera_->isActiveAndEnabled()) mainCamera_ = engine::Camera::main();
    return mainCamera_.get();
}

int GameField::ColourProgress() const { return game_.counters().colourProgress; }

void GameField::SetColourProgress(int value) {
    game_.SetColourProgress(value);
    // Passes on what the rules now hold, not the value that was asked for.
    if (hooks.setColourProgress) hooks.setColourProgress(game_.counters().colourProgress);
}

void GameField::UseTables(std::shared_ptr<const rules::Tables> tables) {
    ForgetRun();  // a position set up by hand is no game a run could play back
    // The playback is stopped before the cells and pieces go, since it would otherwise carry on
    // with objects already recycled.
    StopPlayback();
    ClearMap();
    ClearOffer();
    // The new game is built from the tables alone, so the colour set is carried across by hand and
    // still matches colors.
    const int set = game_.colourSet();
    game_ = rules::Game(std::move(tables));
    game_.SetColourSet(set);
}

// ---- queries ----

Block* GameField::CellAt(BoardPos p) const {
    // Null means either that the position has no entry or that its entry is empty.
    Block* const* b = mapBlockList.Find(p);
    return b ? *b : nullptr;
}

Block* GameField::CellById(std::uint32_t id) const {
    auto it = cellById_.find(id);
    return it == cellById_.end() ? nullptr : it->second;
}

void GameField::RecyclePreviewBlocks() {
    for (Block* b : previewBlocks) RecycleCell(b);
    previewBlocks.clear();
}

void GameField::RefreshCellLook() {
    // Cells live in three places: the map, the offered pieces and the landing preview. A new home
    // for cells must be added here too, or its cells keep their old look.
    mapBlockList.ForEach([](BoardPos, Block* b) {
        if (b) b->RefreshLook();
    });
    for (Piece* g : _cubeGroups.pieces())
        if (g)
            for (Block* b : g->cubes)
                if (b) b->RefreshLook();
    for (Block* b : previewBlocks)
        if (b) b->RefreshLook();
}

// The index is a place in the list, not a slot: if slot 2 was filled first, PieceAt(0) is the
// piece of slot 2. A piece's slot is in its index field.
Piece* GameField::PieceAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_cubeGroups.pieces().size())) return nullptr;
    return _cubeGroups.pieces()[static_cast<size_t>(index)];
}

// Asks the rules, so during playback the answer can differ from the pieces on screen.
bool GameField::HasOfferedPiece() const { return !game_.offer().empty(); }

bool GameField::AnyPieceFits() const { return game_.AnyPieceFits(); }

Block* GameField::TakeCell(engine::Transform* parent) {
    Block* b = VektaFramework::PoolManager::Instance()->CreateObject<Block>(Block::kTemplate, true, nullptr);
    if (!b) {
        engine::Log::Error("GameField: the cell template \"Block\" is missing from the catalogue");
        // Fallback when the pool has no cell with a Block: take a bare object and build the cell
        // on it. Null is returned if the pool gives no object either.
        auto* go = VektaFramework::PoolManager::Instance()->CreateObject(Block::kTemplate, true, nullptr);
        if (!go) return nullptr;
        Block::BuildTemplate(go);
        b = go->GetComponent<Block>();
    }
    b->transform()->SetParent(parent, false);
    // A pooled cell may carry the rotation and id of its last use. Id 0 marks a cell not listed in
    // cellById_.
    b->transform()->SetLocalRotationZ(0);
    b->cellId = 0;
    return b;
}

// Makes a cell the playback can find again through CellById. Position, scale and tint are set
// afresh because the cell may come used from the pool.
Block* GameField::NewCell(std::uint32_t id, Vector3 localPosition) {
    Block* b = TakeCell(gameCenter.get());
    if (!b) return nullptr;
    b->transform()->SetLocalPosition(localPosition);
    b->transform()->SetLocalScale({1, 1, 0});
    b->SetTint(engine::Color::White());
    b->cellId = id;
    cellById_[id] = b;
    return b;
}

void GameField::RecycleCell(Block* b) {
    if (!engine::Exists(b)) return;
    if (b->cellId != 0) {
        auto it = cellById_.find(b->cellId);
        // Erased only if the id still leads to this cell; a newer cell may have been registered
        // under the same id.
        if (it != cellById_.end() && it->second == b) cellById_.erase(it);
        b->cellId = 0;
    }
    // Tweens end before the cell returns to the pool, or an old movement would go on moving its
    // next user.
    engine::Tweens::Kill(b->transform(), true);
    VektaFramework::PoolMgrExternal::Recycle(b);
}

// ---- colour sets and the offer ----

void GameField::SetColorSet(int index) {
    // A refused index becomes 0 before it is used below, so the rules, colors and the player
    // record agree on the set.
    if (game_.SetColourSet(index) != rules::Error::None) {
        engine::Log::Error("GameField: colour set " + std::to_string(index) + " does not exist; using set 0");
        index = 0;
        game_.SetColourSet(0);
    }
    colors = rules::ColourSet(index);
    Data()->colorIndex = index;
}

// Draws from the game's own generator, so a call here changes what that game draws next.
void GameField::RandomColor() { SetColorSet(game_.random().Range(0, rules::kColourSets)); }

Piece* GameField::CreatePiece(int slot) {
    // A slot outside touchFields gives a piece without a parent, not a failure.
    engine::Transform* parent =
        slot >= 0 && slot < static_cast<int>(touchFields.size()) ? touchFields[static_cast<size_t>(slot)].get() : nullptr;
    engine::GameObject* go = engine::Prefabs::Instantiate(blockGroupTemplate, parent);
    if (!go) {
        engine::Log::Error("GameField: the piece template \"" + blockGroupTemplate + "\" is not registered");
        return nullptr;
    }
    auto* g = go->GetComponent<Piece>();
    if (!g) {
        engine::Log::Error("GameField: the piece template has no BlockGroup");
        // The instance already exists at this point, so it is removed rather than left in the
        // scene.
        engine::Object::Destroy(go);
        return nullptr;
    }
    // OnGroupPut later uses this to tell the rules which slot a dropped piece came from.
    g->index = slot;
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalRotationZ(0);
    go->transform()->SetLocalScale({1, 1, 1});
    return g;
}

// Empties the shown pieces and the rules' offer together, so neither holds a piece the other
// lacks.
void GameField::ClearOffer() {
    for (Piece* g : _cubeGroups.pieces())
        if (engine::Exists(g)) g->Discard();
    _cubeGroups.pieces().clear();
    game_.ClearOffer();
}

// The rules decide first; a piece is built on screen only after they accept it. Its id and colours
// are then read back from the rules' piece, not from the arguments.
Piece* GameField::AddPiece(int slot, int id, bool rainbow, const std::vector<ColorType>& colours) {
    ForgetRun();  // a position set up by hand is no game a run could play back
    const rules::Error e = game_.AddPiece(slot, id, rainbow, colours);
    if (e != rules::Error::None) {
        engine::Log::Error(std::string("GameField: a piece for slot ") + std::to_string(slot) +
                           " refused: " + rules::ErrorText(e));
        return nullptr;
    }
    const rules::Piece* p = game_.PieceInSlot(slot);
    Piece* g = CreatePiece(slot);
    if (!g) return nullptr;
    if (p->rainbow)
        g->CreateColourGroup(game_.tables().Rainbow(p->id));
    else
        g->CreateReloadGroup(game_.tables().Shape(p->id), p->colours);
    _cubeGroups.pieces().push_back(g);
    return g;
}

void GameField::AutoSpawnGroup() {
    // The events are shared because the playback coroutine outlives this call.
    auto ev = std::make_shared<rules::Events>();
    game_.DealOffer(*ev);
    Show(std::move(ev));
}

void GameField::RefreshGroups() { PlayAction(rules::Action::Refresh()); }

bool GameField::CanUseRainbow() const { return !isMoving && game_.barFull() && !game_.offer().empty() && !game_.lost(); }

bool GameField::UseRainbow() {
    if (!CanUseRainbow()) return false;
    return PlayAction(rules::Action::Rainbow()) == rules::Error::None;
}

// ---- actions ----

rules::Error GameField::PlayAction(const rules::Action& action, std::function<void()> afterClearing) {
    // While a step is still shown, the player's moves wait for it (a revival and a restart end
    // what is shown: a lost game keeps the board busy).
    const bool move = action.kind == rules::ActionKind::Drop || action.kind == rules::ActionKind::Refresh ||
                      action.kind == rules::ActionKind::Rainbow;
    if (move && isMoving) {
        engine::Log::Warning("GameField: an action while the last one is still shown; refused");
        return rules::Error::StepUnderWay;
    }
    auto ev = std::make_shared<rules::Events>();
    // The step count and generator state are taken before Play changes them, since the run records
    // the state each action started from.
    const int stepBefore = game_.counters().totalStep;
    const rules::Random::State before = game_.random().state();
    const rules::Error e = game_.Play(action, *ev);
    // A refused action is neither recorded nor shown, and no hook hears of it.
    if (e != rules::Error::None) {
        engine::Log::Warning(std::string("GameField: the rules refused an action: ") + rules::ErrorText(e));
        return e;
    }
    RecordAction(action, stepBefore, before);
    if (hooks.actionPlayed) hooks.actionPlayed(action);
    PlaybackHooks h;
    h.afterClearing = std::move(afterClearing);
    Show(std::move(ev), std::move(h));
    return rules::Error::None;
}

rules::Error GameField::StartGame(const rules::GameSetup& setup, std::function<void()> afterOffer) {
    // Stopped before the rules start over, so events of the old game are not played onto the new
    // one. This happens even if the start is then refused.
    StopPlayback();
    rules::GameSetup s = setup;
    // The board's rules version replaces whatever version the setup carries.
    s.version = rulesVersion_;
    auto ev = std::make_shared<rules::Events>();
    const rules::Error e = game_.Start(s, *ev);
    if (e != rules::Error::None) {
        engine::Log::Error(std::string("GameField: a new game could not start: ") + rules::ErrorText(e));
        return e;
    }
    // The run begins only once the rules have accepted the start. The flag is true for tutorial
    // steps up to and including 5.
    BeginRun(s.tutorialStep <= 5);
    if (hooks.gameStarted) hooks.gameStarted();
    PlaybackHooks h;
    h.afterOffer = std::move(afterOffer);
    Show(std::move(ev), std::move(h));
    return rules::Error::None;
}

rules::Error GameField::StartAfterRestart(const rules::GameSetup& setup, const rules::Random::State& state) {
    StopPlayback();
    rules::GameSetup s = setup;
    s.version = rulesVersion_;
    rules::Events unseen;  // the game before the restart is never shown
    if (const rules::Error e = game_.Start(s, unseen); e != rules::Error::None) return e;
    // Set after Start, which would otherwise leave its own generator state, so the restart below
    // plays from exactly the given state.
    if (!game_.random().SetState(state)) return rules::Error::BadRandomState;
    return PlayAction(rules::Action::Restart());
}

// Keeps the handle so that StopPlayback can end this playback. It does not end one already
// running; StartGame does that beforehand.
void GameField::Show(std::shared_ptr<const rules::Events> events, PlaybackHooks h) {
    playback_ = StartCoroutine(Playback(std::move(events), std::move(h)));
}

void GameField::StopPlayback() {
    if (playback_) StopCoroutine(playback_);
    playback_ = 0;
}

void GameField::OnGroupPut(Piece* group) {
    if (!engine::Exists(group)) return;
    // The drag names the middle column of a piece three wide; the rules, its left one.
    const int W = group->Width();
    // A piece three wide reported at column 4 is played at 3. A piece two wide reported at column
    // 0 is played at 1; other widths and columns pass unchanged.
    if (W == 3)
        putColumn -= 1;
    else if (W == 2 && putColumn == 0)
        putColumn = 1;
    PlayAction(rules::Action::Drop(group->index, putColumn));
}

void GameField::SetScore(int value) {
    ForgetRun();  // a position set up by hand is no game a run could play back
    game_.SetScore(value);
    score = game_.counters().score;
}

// The step is held twice, in the rules and in the player record, and must change in both.
void GameField::SetTutorialStep(int step) {
    game_.SetTutorialStep(step);
    Data()->tutorialStep = step;
}

bool GameField::LoseIfStuck() { return game_.LoseIfStuck(); }

// Copies the prop uses, revivals, lost flag and colours. Score, combo, destroyed blocks and steps
// are left alone, so they keep their present values until SyncCounters runs.
void GameField::SyncProps() {
    const rules::Counters& k = game_.counters();
    useRefreshTimes = k.useRefreshTimes;
    useColourTimes = k.useColourTimes;
    reviveTimes = k.revivesLeft;
    isRevival = k.isRevival;
    isLost = game_.lost();
    colors = game_.colours();
}

// Copies everything SyncProps does, plus the score, combo, destroyed and step counters. A new prop
// counter has to be added to both methods.
void GameField::SyncCounters() {
    const rules::Counters& k = game_.counters();
    score = k.score;
    onceScore = k.onceScore;
    combo = k.combo;
    maxCombo = k.maxCombo;
    destroyedBlocks = k.destroyed;
    maxDestroyedBlocks = k.maxDestroyed;
    totalStep = k.totalStep;
    useRefreshTimes = k.useRefreshTimes;
    useColourTimes = k.useColourTimes;
    reviveTimes = k.revivesLeft;
    isRevival = k.isRevival;
    isLost = game_.lost();
    colors = game_.colours();
}

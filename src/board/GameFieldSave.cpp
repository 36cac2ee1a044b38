// The unfinished game in the record: written from the rules, and taken back into them.
#include <algorithm>
#include <array>
#include <sstream>

#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"

// Carries one unfinished game between three holders: the rules object game_, the player's record
// and the cells and pieces on screen. Saving copies the rules' state into the record with the run
// text and two values the screen keeps itself; reloading fills a rules::Saved from the record,
// lets the rules repair it, checks the run against the result and only then draws. Drawing reads
// the rules, not the record, so a repaired game is shown as repaired. Cells set or removed by hand
// change the rules first and the screen after them.
static_assert(GameData::kBoardRows == Board::kRows && GameData::kBoardColumns == Board::kColumns,
              "the record checks saved boards of the board's size");
// Scores are copied between the record and the rules unchanged, with no clamping here, so both
// need the same cap.
static_assert(GameData::kMaxScore == rules::kMaxScore, "the record and the rules hold scores alike");

Block* GameField::PlaceCell(BoardPos p, ColorType color, ColorType second) {
    ForgetRun();  // a position set up by hand is no game a run could play back
    // The rules judge first: when they refuse, the screen's cell stays as it was and the caller
    // gets nullptr.
    if (game_.PutCell(p, color, second) != rules::Error::None) {
        engine::Log::Error("GameField: no cell can stand at (" + std::to_string(p.row) + ", " + std::to_string(p.column) +
                           ") in that colour");
        return nullptr;
    }
    if (Block* old = CellAt(p)) RecycleCell(old);
    // The block takes the id the rules gave the cell, because playback looks blocks up by that id.
    Block* b = NewCell(game_.CellAt(p)->id, LocalCenter(p));
    if (!b) return nullptr;
    b->blockLocation = p;
    b->SetColor(color);
    if (second == ColorType::None) {
        b->ShowSecondMarker(false);
        b->secondColor = ColorType::None;
    } else {
        b->ShowSecondMarker(true);
        b->SetSecondColor(second);
    }
    mapBlockList.Set(p, b);
    return b;
}

void GameField::RemoveCell(BoardPos p) {
    ForgetRun();  // a position set up by hand is no game a run could play back
    game_.RemoveCell(p);
    if (Block* b = CellAt(p)) RecycleCell(b);
    mapBlockList.Remove(p);
}

// The board comes from the rules, not from the blocks on screen, so a save in the middle of a
// playback already holds the outcome of the whole action.
void GameField::SaveData() {
    GameData* d = Data();
    const rules::Saved s = game_.Save();
    // The lists are emptied first because the loops below append; otherwise each save would add
    // the board again.
    d->mapBlockList.clear();
    for (const rules::SavedCell& c : s.cells) d->SaveMapBlockInfo(c.row, c.column, c.color, c.second);
    d->blockGroupList.clear();
    for (const rules::SavedPiece& p : s.offer) d->SaveBlockGroupInfo(p.slot, p.id, p.colours);
    d->colorIndex = s.colourSet;
    d->score = s.counters.score;
    d->lastColorProgress = s.counters.colourProgress;
    d->SetLastStartTime(startTime);
    d->maxCombo = s.counters.maxCombo;
    d->maxDestroyBlocks = s.counters.maxDestroyed;
    d->isShowBestAnim = isShowBestAnim;
    d->useRefreshTimes = s.counters.useRefreshTimes;
    d->useColourTimes = s.counters.useColourTimes;
    d->totalStep = s.counters.totalStep;
    d->isRevival = s.counters.isRevival;
    d->reviveTimes = s.counters.revivesLeft;
    d->isLost = s.lost;
    d->rules.version = s.version;
    d->rules.random = game_.random().ToText();
    d->rules.freeSlots.assign(s.freeSlots.begin(), s.freeSlots.end());
    d->run = RunText();
}

void GameField::ClearData() {
    GameData* d = Data();
    d->mapBlockList.clear();
    d->blockGroupList.clear();
    d->score = 0;
    d->lastColorProgress = 0;
    d->isShowBestAnim = false;
    d->scoreAdIndex = 0;
    // -1 means no count was kept; ReloadLastGame hands it to the rules as -1, while 0 would mean
    // that no revival is left.
    d->reviveTimes = -1;
    d->isLost = false;
    d->rules = RulesState{};
    d->run.clear();
}

// Only the screen's side is emptied. The blocks are recycled while the map still lists them, and
// the id index goes too, so that no old id leads to a recycled block.
void GameField::ClearShownCells() {
    for (auto& [k, b] : mapBlockList.Entries()) RecycleCell(b);
    mapBlockList.Clear();
    putBlockGroup.clear();
    cellById_.clear();
}

void GameField::ClearMap() {
    ClearShownCells();
    game_.ClearBoard();
    Data()->mapBlockList.clear();
}

void GameField::ReloadLastGame() {
    GameData* d = Data();
    // A playback still running would go on changing the board and saving over the record being
    // read here.
    StopPlayback();
    rules::Saved s;
    s.version = d->rules.version != 0 ? d->rules.version : rulesVersion_;
    s.colourSet = d->colorIndex;
    s.tutorialStep = d->tutorialStep;
    for (const MapBlockInfo& c : d->mapBlockList) s.cells.push_back({c.row, c.col, c.blockColor, c.secondColor});
    s.freeSlots.assign(d->rules.freeSlots.begin(), d->rules.freeSlots.end());
    for (const BlockGroupInfo& p : d->blockGroupList) s.offer.push_back({p.touchFieldIndex, p.id, p.colors});
    // For revivesLeft below, a saved 3 with an allowance of 2 gives 2, a saved 1 stays 1, and -1
    // passes through.
    rules::Counters& k = s.counters;
    k.score = d->score;
    k.maxCombo = d->maxCombo;
    k.maxDestroyed = d->maxDestroyBlocks;
    k.totalStep = d->totalStep;
    k.colourProgress = d->lastColorProgress;
    k.useRefreshTimes = d->useRefreshTimes;
    k.useColourTimes = d->useColourTimes;
    k.isRevival = d->isRevival;
    // Revivals already used in this game stay used (a record from before they were kept has the
    // full allowance; a lowered allowance caps what is left).
    k.revivesLeft = d->reviveTimes < 0 ? -1 : std::min(d->reviveTimes, game_.tables().reviveTimes);
    s.lost = d->isLost;
    // The game's random source goes on where it stopped; a record from before it was kept starts
    // a fresh one.
    rules::Random r;
    // Empty text and unreadable text both leave hasRandom false, but only the unreadable one is
    // logged as an error.
    s.hasRandom = !d->rules.random.empty() && r.FromText(d->rules.random);
    if (s.hasRandom) {
        s.random = r.state();
        s.seed = r.seed();
    } else {
        if (!d->rules.random.empty()) engine::Log::Error("GameField: the saved game's random state cannot be read; a fresh one");
        s.seed = engine::Random::seed();
    }
    std::string report;
    // An error does not stop the resume: the report is logged and the game goes on as repaired.
    const rules::Error e = game_.LoadRepairing(s, report);
    if (e != rules::Error::None)
        engine::Log::Error(std::string("GameField: the saved game was damaged (") + rules::ErrorText(e) + "); repaired:\n" +
                           report);
    // This has to follow the load, since the replayed score and step count are compared with the
    // counters now in game_.
    ResumeRun(d->run);
    ShowWholeGame();
    // When true, ShowPoints keeps raising the best score without announcing a new record a second
    // time.
    isShowBestAnim = d->isShowBestAnim;
    if (hooks.setColourProgress) hooks.setColourProgress(ColourProgress());
    startTime = d->LastStartTime();
    if (hooks.setScore) hooks.setScore();
}

void GameField::ShowWholeGame() {
    ClearShownCells();
    game_.grid().ForEach([&](BoardPos p, const rules::Cell& c) {
        Block* b = NewCell(c.id, LocalCenter(p));
        if (!b) return;
        b->blockLocation = p;
        b->SetColor(c.color);
        if (c.second == ColorType::None) {
            b->ShowSecondMarker(false);
            b->secondColor = ColorType::None;
        } else {
            b->ShowSecondMarker(true);
            b->SetSecondColor(c.second);
        }
        mapBlockList.Set(p, b);
    });
    // Old pieces are discarded before the list is cleared, as the list is what leads to them.
    for (Piece* g : _cubeGroups.pieces())
        if (engine::Exists(g)) g->Discard();
    _cubeGroups.pieces().clear();
    for (const rules::Piece& p : game_.offer()) {
        Piece* g = CreatePiece(p.slot);
        if (!g) continue;
        if (p.rainbow)
            g->CreateColourGroup(game_.tables().Rainbow(p.id));
        else
            g->CreateReloadGroup(game_.tables().Shape(p.id), p.colours);
        _cubeGroups.pieces().push_back(g);
    }
    SyncCounters();
    Data()->colorIndex = game_.colourSet();
}

// Prints the map's key beside the block's own location, so a block filed under the wrong place
// shows up as two differing pairs.
void GameField::PrintMapList() const {
    std::ostringstream out;
    mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
        out << "row:" << k.row << ",col:" << k.column << ",  Block:  row:" << b->blockLocation.row << ",col"
            << b->blockLocation.column << ",color" << ColorTypeName(b->blockColor) << "\n";
    });
    engine::Log::Debug(out.str());
}

#pragma once
// The board on screen: it plays the rules model (board/rules/Game.h) and shows what it does. Every
// action (a drop, a refresh, the rainbow prop, a revival, a restart, a new game) is decided by the
// model at once; its events are then played back here over time with the cells' sprites, tweens,
// sounds, shakes and waits: the drop and the rise, each match pass with its labels and removals,
// the float-ups, the end of the step, the new offer and line, the lost game. One instance,
// published in `inst`.
//
// The fields below are what the screen shows (the cells in mapBlockList, the pieces in
// _cubeGroups, score and counters as the playback reaches them); the model holds the game itself
// (Rules()). Files: GameField.cpp (fields, queries, the offer and the actions), GameFieldStep.cpp
// (the playback), GameFieldMatch.cpp (points, grades, shakes), GameFieldLines.cpp (new lines and
// the lost game) and GameFieldSave.cpp (the record). The game's lifecycle (first frame, restart,
// revival, idle advert) is added beside them by the game screen.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/Block.h"
#include "board/BoardHooks.h"
#include "board/BoardPos.h"
#include "board/BoardTimings.h"
#include "board/Piece.h"
#include "board/PieceList.h"
#include "board/SlotMap.h"
#include "board/rules/Events.h"
#include "board/rules/Game.h"
#include "board/runs/RunRecord.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"
#include "record/ColorType.h"

class BlockGroup;
class GameData;
namespace engine {
class Camera;
}
namespace MainProject {
struct BlockGroupType;
struct ColorBlockGroupType;
}  // namespace MainProject

class GameField : public engine::Component {
public:
    // ---- geometry ----
    static constexpr float kPitch = 0.74f;
    static constexpr float kSpawnY = 4.07f;  // one pitch above row 1
    static float LocalX(int column) { return -2.96f + kPitch * static_cast<float>(column - 1); }
    static float LocalY(int row) { return 3.33f - kPitch * static_cast<float>(row - 1); }
    static engine::Vector3 LocalCenter(BoardPos p) { return {LocalX(p.column), LocalY(p.row), 0}; }
    // (screen width / screen height) / 0.5625.
    static float ScaleForScreen(int width, int height);
    // Scales the board for the screen as it is now (a resized window): the board's own layout is
    // local, so cells at rest and in motion keep their places on it.
    void FitToScreen();

    // ---- scene references ----
    engine::Ptr<engine::Transform> blockContent;
    engine::Ptr<engine::Transform> bottomBlock;
    engine::Ptr<engine::Transform> gameCenter;
    std::string blockGroupTemplate = "BlockGroup";
    engine::Ptr<engine::SpriteRenderer> preview;
    std::vector<engine::Ptr<engine::Transform>> touchFields;
    std::vector<engine::Ptr<engine::GameObject>> psRefreshBlockGroup;
    engine::Rect fieldRect;

    inline static engine::Ptr<GameField> inst;

    // ---- state ----
    engine::Vector2 sqSize{0.74f, 0.74f};
    float offsetYToBg = 0.25f;
    float gameFieldScale = 1;
    int putColumn = 0;
    bool isMoving = false;
    std::array<ColorType, 3> colors{ColorType::Blue, ColorType::Purple, ColorType::Yellow};
    int score = 0;
    int onceScore = 0;
    engine::Vector3 blockContentPos;
    engine::Vector3 bottomBlockPos;
    int combo = 0;
    int maxCombo = 0;
    int destroyedBlocks = 0;
    int maxDestroyedBlocks = 0;
    int duration = 0;
    int useRefreshTimes = 0;
    int useColourTimes = 0;
    int totalStep = 0;
    bool isRevival = false;
    bool canWatchAD = true;
    bool isShowNative = false;
    std::vector<Block*> moveBlockList;
    SlotMap<Block*> mapBlockList;
    PieceList<BlockGroup> _cubeGroups;  // the board uses _cubeGroups.pieces()
    std::vector<Block*> putBlockGroup;
    int reviveTimes = 2;
    // The game is lost and its revival offer or tally is open (kept in the record, so a restart
    // comes back to the same offer).
    bool isLost = false;
    float checkClickTime = 0;
    std::vector<Block*> previewBlocks;
    int bestScore = 0;
    bool isShowBestAnim = false;
    bool isShake = false;
    engine::DateTime startTime;
    engine::DateTime endTime;
    std::vector<std::array<ColorType, 3>> colorCombinationList;
    std::array<std::string, 4> scoreLvStr{"good", "great", "perfect", "amazing"};

    // ---- the world around the board ----
    BoardHooks hooks;
    BoardTimings timings;
    // Popups opened without a popup hook, by class name, in order.
    std::vector<std::string> openPopups;

    GameField();

    // ---- the rules ----
    // The game in play. Change it only through the operations below (the screen follows them).
    const rules::Game& Rules() const { return game_; }
    // Plays with these tables from now on (a fresh game over them: the simulator's own shapes).
    void UseTables(std::shared_ptr<const rules::Tables> tables);
    // The rules version of the games started from now on (the game's own unless told).
    void SetRulesVersion(int version) { rulesVersion_ = version; }
    // Plays an action and shows what it did; an error (the action refused, nothing changed) is
    // logged and returned: a drop, a refresh or the rainbow prop while the last step is still
    // shown is refused (StepUnderWay). `afterClearing` runs once the revival has cleared its rows
    // (its effect).
    rules::Error PlayAction(const rules::Action& action, std::function<void()> afterClearing = {});
    // Starts a new game as `setup` describes (with the rules version of SetRulesVersion) and shows
    // it; `afterOffer` runs once its first offer is dealt, before its start lines come in (the
    // tutorial's first steps).
    rules::Error StartGame(const rules::GameSetup& setup, std::function<void()> afterOffer = {});
    // Starts the game a restart made from the random source's state `state` (a recorded game that
    // began after a restart, to watch it) and shows it.
    rules::Error StartAfterRestart(const rules::GameSetup& setup, const rules::Random::State& state);
    // The rainbow prop, when the bar is full and a piece is offered (false otherwise: nothing
    // happens).
    bool CanUseRainbow() const;
    bool UseRainbow();
    // Stops what is being played back (a new game replaces it).
    void StopPlayback();
    // A resumed game where no offered piece fits any more is lost (as the step would have found):
    // true when it is now.
    bool LoseIfStuck();
    // A seed for a new game drawn from the game's random source.
    std::uint64_t NextSeed() { return game_.random().NextU64(); }
    // Setting up a position (tests and the simulator): the game's random source seeded afresh,
    // the score, the tutorial's step (also in the record).
    void SeedRandom(std::uint64_t seed) {
        game_.random().Seed(seed);
        ForgetRun();
    }
    void SetScore(int value);
    void SetTutorialStep(int step);

    // ---- the game's run ----
    // The run of the game in play: its rules version, seed (or, after a restart, the random
    // source's state) and colour set, and every action the rules took with the game time of the
    // run it came at. It begins with each new game, is written into the record with the board
    // (GameData::run) and goes on in a resumed game. None (HasRun false) for a game whose run is
    // not known: resumed from a record without one (or with one that does not play back to it),
    // or set up by a test or the simulator.
    bool HasRun() const { return runKept_; }
    const runs::RunRecord& Run() const { return run_; }
    // The run's text, with its clock now; empty without a run.
    std::string RunText() const;
    // The game time of the run so far, in milliseconds.
    double RunClockMs() const { return runClockMs_; }
    // The games started from now on are the day's board `day` with these run flags
    // (runs::RunRecord::kDaily, kUnranked) until ClearNextRunKind: ordinary games.
    void SetNextRunKind(std::uint8_t flags, int day) {
        nextRunFlags_ = flags;
        nextRunDay_ = day;
    }
    void ClearNextRunKind() { SetNextRunKind(0, 0); }
    // The run's clock follows the game's time.
    void Update() override;

    // The player record the board writes: the player's record, or one set by a test or the
    // simulator.
    GameData* Data();
    void SetRecord(std::shared_ptr<GameData> record) { record_ = std::move(record); }

    // ---- queries ----
    SlotMap<Block*>& GetMapBlocks() { return mapBlockList; }
    std::vector<Block*>& GetPreviewBlocks() { return previewBlocks; }
    void AddPreviewBlocks(Block* block) { previewBlocks.push_back(block); }
    void RecyclePreviewBlocks();
    Piece* PieceAt(int index) const;
    // The piece in offer position `index` as the game screen's piece type (BlockGroup unless named).
    template <class P = BlockGroup>
    P* GetGroup(int index) const {
        return static_cast<P*>(PieceAt(index));
    }
    // True while at least one offered piece is still in its slot.
    bool HasOfferedPiece() const;
    Block* CellAt(BoardPos p) const;
    // Redraws every cell in sight (board, offered pieces, ghost cells) in the current look, after
    // the symbol setting changed.
    void RefreshCellLook();
    int ColourProgress() const;
    void SetColourProgress(int value);

    // ---- colour sets and the offer ----
    // The colour set drawn from the game's random source, or the one given.
    void RandomColor();
    void SetColorSet(int index);
    // A new offer (as the end of a step deals it).
    void AutoSpawnGroup();
    // The refresh: a new offer, counted.
    void RefreshGroups();
    // Adds an offered piece (a test's or a scenario's): the shape `id` with `colours`, or with
    // `rainbow` the rainbow entry `id`; null when the rules refuse it.
    Piece* AddPiece(int slot, int id, bool rainbow, const std::vector<ColorType>& colours = {});
    template <class P = BlockGroup>
    P* AddOfferedPiece(int slot, int id, bool rainbow, const std::vector<ColorType>& colours = {}) {
        return static_cast<P*>(AddPiece(slot, id, rainbow, colours));
    }
    // A new piece object in slot `slot` (no cells yet), or null without a template.
    Piece* CreatePiece(int slot);
    template <class P = BlockGroup>
    P* CreateGroupObject(int slot) {
        return static_cast<P*>(CreatePiece(slot));
    }
    void ClearOffer();

    // ---- the step ----
    // The drop event of a piece let go over the board: the rules play the step.
    void OnGroupPut(Piece* group);
    // Points scored (the score, the best score and its effects, the player's total); the board's
    // setting-up for tests and the simulator, the step's own points come with its playback.
    void AddScore(int points);
    // The grade of the step, or empty while combo < 3.
    std::string ScoreLv() const;

    // ---- new lines and the end of the game ----
    void AddNewLine();
    void AddNewLine_Tutorial();
    bool AnyPieceFits() const;
    void GameLost();

    // ---- saving ----
    void SaveData();
    // Every cell off the board: the screen's, the rules' and the record's.
    void ClearMap();
    void ClearData();
    // Rebuilds the board and the offer from the record (cells, pieces, statistics, the game's
    // random source).
    void ReloadLastGame();
    // A board cell at `p` (a test's or a scenario's board), shown and in the rules.
    Block* PlaceCell(BoardPos p, ColorType color, ColorType second);
    // Takes the cell at `p` off the board (a test's or a scenario's board).
    void RemoveCell(BoardPos p);
    void PrintMapList() const;

    // Feedback for one entry of the removal list.
    void RemovalFeedback();
    engine::Co StartShakePhone();
    void PhoneShake(long long milliseconds);
    engine::Co WaitForGoStep();

    void PlaySound(const std::string& key);
    // The main camera (looked up again only when the one found before is gone).
    engine::Camera* MainCamera();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct PlaybackHooks {
        std::function<void()> afterOffer;
        std::function<void()> afterClearing;
    };
    // Shows the events of one action, waiting where the step waits.
    engine::Co Playback(std::shared_ptr<const rules::Events> events, PlaybackHooks hooks);
    void Show(std::shared_ptr<const rules::Events> events, PlaybackHooks hooks = {});
    void ShowGameStarted(const rules::Events& ev, const rules::Event& e);
    void ShowOffer(const rules::Events& ev, const rules::Event& e);
    float ShowDrop(const rules::Events& ev, const rules::Event& e);
    void ShowRemoval(const rules::Events& ev, const rules::Event& e, bool& stripped);
    float ShowFloatUp(const rules::Events& ev, const rules::Event& e);
    void ShowLine(const rules::Events& ev, const rules::Event& e);
    void ShowConversion(const rules::Events& ev, const rules::Event& e);
    void ShowRowsCleared(const rules::Events& ev, const rules::Event& e);
    void ShowPoints(int points, int scoreAfter);
    void RemoveCellsOf(const rules::Events& ev, const rules::Event& e);
    // The screen's counters from the rules': all of them (a new or loaded game), or those no
    // event shows step by step (the props' counts, revivals, the lost state; when an action has
    // been shown whole).
    void SyncCounters();
    void SyncProps();
    // Rebuilds every cell and piece on screen from the rules (a loaded game).
    void ShowWholeGame();
    Block* CellById(std::uint32_t id) const;
    Block* NewCell(std::uint32_t id, engine::Vector3 localPosition);
    Block* TakeCell(engine::Transform* parent);
    void RecycleCell(Block* b);
    void SlideDown();

    // The run (GameFieldRun.cpp): begun with a game, an action added, taken from the record.
    void BeginRun(bool tutorial);
    void RecordAction(const rules::Action& action, int stepBefore, const rules::Random::State& before);
    void ResumeRun(const std::string& text);
    void ForgetRun() { runKept_ = false; }

    rules::Game game_;
    // The screen's cells only, back to the pool (the rules already hold what comes next).
    void ClearShownCells();
    int rulesVersion_ = rules::kRulesVersion;
    runs::RunRecord run_;
    bool runKept_ = false;
    double runClockMs_ = 0;
    std::uint8_t nextRunFlags_ = 0;
    int nextRunDay_ = 0;
    std::unordered_map<std::uint32_t, Block*> cellById_;
    engine::CoroutineHandle playback_ = 0;
    std::shared_ptr<GameData> record_;
    engine::Ptr<engine::Camera> mainCamera_;
    bool subscribed_ = false;
};

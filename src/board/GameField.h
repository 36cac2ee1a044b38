#pragma once
// The board controller: the board map, the offer, one step per dropped piece (rise, match passes,
// float-ups, end of step), new lines and the end of the game. One instance, published in `inst`.
//
// The rules live in several files: GameField.cpp (fields, queries, colour sets and the offer),
// GameFieldStep.cpp (drop, rise, end of step), GameFieldFloat.cpp (float-up), GameFieldMatch.cpp
// (match passes and points), GameFieldLines.cpp (new lines, placement test, lost game) and
// GameFieldSave.cpp (writing and rebuilding the unfinished game). The game's lifecycle (first
// frame, restart, revival, idle advert) is added beside them by the game screen.
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/Block.h"
#include "board/BoardHooks.h"
#include "board/BoardPos.h"
#include "board/BoardTimings.h"
#include "board/Piece.h"
#include "board/PieceList.h"
#include "board/SlotMap.h"
#include "board/rules/Game.h"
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
    std::vector<Block*> twoColorBlockList;
    std::vector<Block*> putBlockGroup;
    bool isColourCrush = false;
    int reviveTimes = 2;
    // The game is lost and its revival offer or tally is open (kept in the record, so a restart
    // comes back to the same offer).
    bool isLost = false;
    float checkClickTime = 0;
    std::vector<Block*> previewBlocks;
    std::vector<std::pair<ColorType, std::vector<Block*>>> turnScoreList;
    int bestScore = 0;
    bool isShowBestAnim = false;
    bool isShake = false;
    engine::DateTime startTime;
    engine::DateTime endTime;
    std::vector<std::array<ColorType, 3>> colorCombinationList;
    std::vector<Block*> sameColorList;
    std::vector<std::tuple<int, int, ColorType, int>> blockScoreList;
    std::array<std::string, 4> scoreLvStr{"good", "great", "perfect", "amazing"};

    // ---- the world around the board ----
    BoardHooks hooks;
    BoardTimings timings;
    // Popups opened without a popup hook, by class name, in order.
    std::vector<std::string> openPopups;
    // The rainbow bar value kept here while the main screen does not provide one.
    int colourProgressFallback = 0;
    // Fixed tutorial lines (set by the tutorial): lines for the start and the first line.
    std::vector<std::vector<TutorialCell>> tutorialMapData;
    std::vector<TutorialCell> tutorialMapDataFirst;

    GameField();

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
    void RandomColor();
    void SetColorSet(int index);
    ColorType GetNewRandomColor(ColorType colorType) const;
    ColorType GetExceptColor(const std::vector<ColorType>& exceptColors) const;
    std::array<const MainProject::BlockGroupType*, 3> GetFakeRandomValidBlocks() const;
    void AutoSpawnGroup();
    void RefreshGroups();
    void ChangeGroupToColour();
    // A new piece in slot `slot` (no colours applied yet), or null without a template.
    Piece* CreatePiece(int slot);
    template <class P = BlockGroup>
    P* CreateGroupObject(int slot) {
        return static_cast<P*>(CreatePiece(slot));
    }
    void ClearOffer();
    void SaveOffer();

    // ---- the step ----
    void OnGroupPut(Piece* group);
    engine::Co MoveBlockGroup();
    engine::Co EndOfStep(float waitTime);

    // ---- float-up ----
    void MoveBlocks();
    engine::Co CheckMoveBlock(float waitTime, std::vector<Block*> cells);
    bool IsPieceCell(const Block* b) const;

    // ---- matching ----
    void CheckMatchAndRemove(std::vector<Block*> moveList);
    void CheckSameFromStart(Block* block, ColorType startColor);
    void CheckSameBlock(std::vector<Block*>& L, ColorType g, Block* x, ColorType S);
    engine::Co CheckTwoColorMatch();
    void AddScore(int points);
    // The grade of the step, or empty while combo < 3.
    std::string ScoreLv() const;

    // ---- new lines and the end of the game ----
    void AddNewLine();
    void AddNewLine_Tutorial();
    void TutorialAddNewLine(int dataRow);
    engine::Co AddStartLine(int lineCount);
    engine::Co MapMoveDown();
    void CheckSameColor(BoardPos pos, std::vector<BoardPos>& sameList, ColorType color) const;
    bool AnyPieceFits() const;
    void GameLost();

    // ---- saving ----
    void SaveData();
    void ClearMap();
    void ClearData();
    // Rebuilds the board and the offer from the record (cells, pieces, statistics).
    void ReloadLastGame();
    // A board cell from the pool, at its place under gameCenter, stored in the map.
    Block* PlaceCell(BoardPos p, ColorType color, ColorType second);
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
    bool IsClaimed(const Block* b) const;
    void Claim(Block* b);
    void Unclaim(Block* b);
    bool Eligible(const Block* n, const std::vector<Block*>& L) const;
    void Visit(std::vector<Block*>& L, ColorType& g, Block* x, ColorType S, Block* n);
    Block* TakeCell(engine::Transform* parent);
    void RecycleCell(Block* b);
    void InsertLine(const std::vector<std::pair<ColorType, ColorType>>& line);
    // Size (up to `cap`) of the same-colour group that the new line's cell in `column` would be
    // part of with `colour`, given the line's cells chosen so far (`line`, columns 1 on).
    int NewCellGroupSize(const std::vector<std::pair<ColorType, bool>>& line, int column, ColorType colour, int cap = 3) const;

    std::shared_ptr<GameData> record_;
    engine::Ptr<engine::Camera> mainCamera_;
    int matchPass_ = 0;
    float secondColourRatio_ = 0;
    bool drawSecondColours_ = false;
    bool subscribed_ = false;
    // Start lines: the slides finished so far, and whether another start line follows the one
    // coming in (isMoving then stays true between them).
    int linesSettled_ = 0;
    bool holdMovingBetweenLines_ = false;
};

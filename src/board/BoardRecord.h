#pragma once
// The part of the player record that the board reads and writes: the unfinished game (cells,
// offered pieces, score and per-game statistics) and the few player fields the rules use. Field
// names follow the player record so the two can be joined field by field.
#include <cstdint>
#include <string>
#include <vector>

#include "board/ColorType.h"

struct BoardCellInfo {
    std::int32_t row = 0;
    std::int32_t col = 0;
    ColorType blockColor = ColorType::None;
    ColorType secondColor = ColorType::None;
};

struct BoardPieceInfo {
    std::int32_t touchFieldIndex = 0;
    std::int32_t id = 0;
    std::vector<ColorType> colors;
};

struct BoardRecord {
    std::int32_t score = 0;
    std::int32_t bestScore = 0;
    std::int32_t tutorialStep = 1;
    std::int64_t totalSocre = 0;
    bool isOpenShake = true;
    std::int32_t round = 0;
    std::vector<BoardCellInfo> mapBlockList;
    std::vector<BoardPieceInfo> blockGroupList;
    std::int32_t colorIndex = 0;
    std::int32_t lastColorProgress = 0;
    std::string lastStartTime = "0001/01/01 00:00:00";
    std::int32_t maxCombo = 0;
    std::int32_t maxDestoryBlocks = 0;
    std::int32_t useRefreshTimes = 0;
    std::int32_t useColourTimes = 0;
    std::int32_t totalStep = 0;
    bool isRevival = false;
    bool isShowBestAnim = false;
    std::int32_t ScoreADindex = 0;

    void SaveMapBlockInfo(int row, int col, ColorType blockColor, ColorType secondColor) {
        mapBlockList.push_back(BoardCellInfo{row, col, blockColor, secondColor});
    }
    void SaveBlockGroupInfo(int touchFieldIndex, int id, std::vector<ColorType> colors) {
        blockGroupList.push_back(BoardPieceInfo{touchFieldIndex, id, std::move(colors)});
    }
};

// Tuning values of cell movement and the game (defaults used until the settings asset is read).
#include "engine/AnimationCurve.h"
struct BoardTimings {
    engine::AnimationCurve blockMoveCurve = engine::AnimationCurve::EaseOut();
    float moveDelayTime = 0.05f;
    float addNewLineDelay = 0.3f;
    float blockMoveA = 0.02f;
    float blockMoveB = 0.12f;
    int ReviveTimes = 2;
};

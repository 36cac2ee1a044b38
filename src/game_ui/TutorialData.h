#pragma once
// The fixed lines of the tutorial board: the first line and the three lines that rise while the
// tutorial runs.
#include <array>
#include <vector>

#include "board/GameField.h"

struct TutorialData {
    static const std::vector<TutorialCell> mapData_first;
    static const std::array<std::vector<TutorialCell>, 3> mapData;
    // Gives the tables to the board.
    static void GiveTo(GameField* field);
};

#pragma once
// The fixed lines of the tutorial board: the first line and the three lines that rise while the
// tutorial runs. They are the rules' own (rules::Tables::Defaults()); the board's rules play them.
#include <array>
#include <vector>

#include "board/rules/Tables.h"

struct TutorialData {
    static const std::vector<TutorialCell> mapData_first;
    static const std::array<std::vector<TutorialCell>, 3> mapData;
};

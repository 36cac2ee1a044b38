/*
 * Holds the fixed cells of the tutorial board and hands them to the GameField. The tables are
 * filled during static initialisation, so GiveTo must not be called from another static
 * initialiser.
 */
#include "game_ui/TutorialData.h"

using C = ColorType;

// The second number leaves out 3, 5 and 7, so this line has gaps; the three lines below are full,
// with 1 to 9 each.
const std::vector<TutorialCell> TutorialData::mapData_first = {
    {1, 1, C::Green, C::None},  {1, 2, C::Green, C::None},  {1, 4, C::Yellow, C::None},
    {1, 6, C::Yellow, C::None}, {1, 8, C::Purple, C::None}, {1, 9, C::Purple, C::None},
};

// The outer order matters: the entries carry 3, 2 and 1 as their first number, from the first line
// to the last.
const std::array<std::vector<TutorialCell>, 3> TutorialData::mapData = {{
    {{3, 1, C::Purple, C::None},
     {3, 2, C::Purple, C::None},
     {3, 3, C::Green, C::None},
     {3, 4, C::Green, C::None},
     {3, 5, C::Yellow, C::None},
     {3, 6, C::Yellow, C::None},
     {3, 7, C::Green, C::None},
     {3, 8, C::Green, C::Purple},
     {3, 9, C::Purple, C::None}},
    {{2, 1, C::Yellow, C::Purple},
     {2, 2, C::Yellow, C::None},
     {2, 3, C::Purple, C::None},
     {2, 4, C::Purple, C::None},
     {2, 5, C::Green, C::None},
     {2, 6, C::Green, C::None},
     {2, 7, C::Purple, C::None},
     {2, 8, C::Purple, C::None},
     {2, 9, C::Yellow, C::None}},
    {{1, 1, C::Green, C::Purple},
     {1, 2, C::Green, C::None},
     {1, 3, C::Yellow, C::Green},
     {1, 4, C::Green, C::None},
     {1, 5, C::Purple, C::None},
     {1, 6, C::Purple, C::Yellow},
     {1, 7, C::Yellow, C::None},
     {1, 8, C::Yellow, C::Green},
     {1, 9, C::Green, C::None}},
}};

void TutorialData::GiveTo(GameField* field) {
    if (!field) return;
    field->tutorialMapDataFirst = mapData_first;
    field->tutorialMapData.assign(mapData.begin(), mapData.end());
}

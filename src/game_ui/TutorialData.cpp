/*
 * Copies the tutorial lines from the rules' default tables during static initialization; a line
 * the tables do not have stays empty.
 */
#include "game_ui/TutorialData.h"

const std::vector<TutorialCell> TutorialData::mapData_first = rules::Tables::Defaults().tutorialFirstLine;

const std::array<std::vector<TutorialCell>, 3> TutorialData::mapData = [] {
    std::array<std::vector<TutorialCell>, 3> lines;
    const auto& from = rules::Tables::Defaults().tutorialLines;
    for (size_t i = 0; i < lines.size() && i < from.size(); ++i) lines[i] = from[i];
    return lines;
}();

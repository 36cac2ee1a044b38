/*
 * Pure calculations on the values passed in, with no state of their own, so the popup can call
 * them at any time.
 */
#include "game_ui/GameOverRules.h"

#include <algorithm>
#include <cmath>

namespace GameOverRules {

int GradeLevel(int maxCombo, int maxDestroyedBlocks) {
    const double comboPart = std::clamp((static_cast<double>(maxCombo) - 1.0) * 0.5, 0.0, 6.0);
    const double x = comboPart + (static_cast<double>(maxDestroyedBlocks) - 3.0) / 7.0;
    // Combo 5 and 17 cells give 2 + 14 / 7 = 4, halved to level 2, a "b".
    const int level = static_cast<int>(std::trunc(x * 0.5));
    return std::clamp(level, 0, 4);
}

const char* GradeLetter(int level) {
    static const char* const kLetters[] = {"d", "c", "b", "a", "s"};
    return kLetters[std::clamp(level, 0, 4)];
}

bool RatingPromptDue(int releasePlatform, bool isEvaluate, int round, const engine::DateTime& lastShowEvaluate,
                     const engine::DateTime& now) {
    if (releasePlatform == 2 || isEvaluate) return false;
    if (round == 2) return true;
    // MinValue stands for never offered.
    const bool set = lastShowEvaluate.Ticks() != engine::DateTime::MinValue().Ticks();
    return set && lastShowEvaluate.Date() < now.Date();
}

}  // namespace GameOverRules

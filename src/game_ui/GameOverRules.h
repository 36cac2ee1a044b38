#pragma once
// The rules of the game-over tally that do not depend on the screen: the grade of a game and
// when the rating prompt is offered.
#include <string>

#include "engine/DateTime.h"

namespace GameOverRules {

// x = clamp((maxCombo - 1) * 0.5, 0, 6) + (maxDestroyedBlocks - 3) / 7; level = trunc(x * 0.5),
// at most 4 (and never below 0, so a game without any removal is a "d").
int GradeLevel(int maxCombo, int maxDestroyedBlocks);
// "d", "c", "b", "a", "s" for levels 0..4.
const char* GradeLetter(int level);

// The rating prompt: never on the Facebook platform (2) or once the player rated; at the end of
// the second finished game, or when it was last offered on an earlier day.
bool RatingPromptDue(int releasePlatform, bool isEvaluate, int round, const engine::DateTime& lastShowEvaluate,
                     const engine::DateTime& now);

}  // namespace GameOverRules

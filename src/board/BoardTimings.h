#pragma once
// The movement timings the rules use, taken from the game settings when the board wakes (tests
// and the simulator may set their own).
#include "engine/AnimationCurve.h"

struct BoardTimings {
    engine::AnimationCurve blockMoveCurve = engine::AnimationCurve::EaseOut();
    float moveDelayTime = 0.05f;
    float addNewLineDelay = 0.15f;
    float blockMoveA = 0.03f;
    float blockMoveB = 0.1f;
    int ReviveTimes = 2;
};

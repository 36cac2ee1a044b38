#pragma once
// The game scene (build index 1, "Game"): camera, background, the board with its lifecycle,
// record link and effects, and the main screen.
#include <functional>

class GameField;

void RegisterGameScene();
// Runs at the end of every build of the game scene with the new board (the main screen and the
// popups connect themselves here).
std::function<void(GameField*)>& GameSceneExtras();

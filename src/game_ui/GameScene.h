#pragma once
// The game scene (build index 1, "Game"): camera, board, main screen.
void RegisterGameScene();

#pragma once
// The game scene as the tests of the game screen start it: loaded, built, and run until its board
// waits for the player (the start lines in, nothing moving).
#include <string>

namespace engine {
class Driver;
}
class GameField;

// Runs frames until the board is idle (the demo player's test: nothing falls, rises or clears);
// false when it is still busy after `maxFrames`. An idle board must show the rules' game: each
// difference is a test failure.
bool SettleBoard(engine::Driver& driver, GameField* field, int maxFrames = 20000);
// What the screen shows that the rules do not hold (cells, pieces), empty when they agree.
std::string ScreenAgainstRules(const GameField* field);
// Loads the game scene, runs its first two frames (built, then the game starts) and settles the
// board. Returns the board, or none when the scene made none or it did not settle (the test has
// failed then).
GameField* StartGameScene(engine::Driver& driver);

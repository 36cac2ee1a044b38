#pragma once
// A game of the day's board in the game: it starts from the day's popup (the game in play put
// aside), and at its end the day's ranked attempt is noted in the record with the text the
// player can share.
class GameData;
class GameField;
struct DailyStart;

namespace DailyFlow {
// Starts the day's game on the board; false when no board is there or it is busy with a step.
bool Start(const DailyStart& start);
// A day's game has ended with `score`: the share text of its final board, and for the ranked
// attempt the day it used and its score.
void GameEnded(GameData& data, const GameField& field, int score);
}  // namespace DailyFlow

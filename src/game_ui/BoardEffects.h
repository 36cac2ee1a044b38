#pragma once
// The board's decoration: crush bursts per colour, second-colour rings, rise trails with their
// tints, camera shake and the phone's vibration. None of it changes the game.
#include <vector>

#include "engine/Math.h"
#include "record/ColorType.h"

class Block;
class GameField;

namespace BoardEffects {

// Trail tint by colour (red, green, blue, alpha, 0..255); false for colours without one.
bool TrailTint(ColorType c, engine::Color& out);

// Burst at a crushed cell: "PS_BlockCrush_<colour>" (and the cell's trail is dropped), or
// "PS_SecondColor_<second colour>" for a cell that loses its first colour.
void PlayCrushEffects(GameField* field, Block* block);
// One trail under the lowest of the given cells in each column (the first met wins ties).
void CreateBlockTrail(GameField* field, const std::vector<Block*>& moveBlocks);
// The cells CreateBlockTrail picks, in column order.
std::vector<Block*> TrailCells(const std::vector<Block*>& moveBlocks);

// Fills the board's effect hooks (crush, trail, rainbow conversion, camera shake, vibration).
void Wire(GameField* field);

}  // namespace BoardEffects

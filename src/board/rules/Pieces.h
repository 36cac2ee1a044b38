#pragma once
// The colour correction of a fresh piece: its colours are drawn at random from the game's set,
// then fixed rules per shape break up runs of three or more cells of one colour (in the order of
// the piece's cells). "Away from" a colour means the first colour of the set that differs from it.
#include <array>
#include <vector>

#include "record/ColorType.h"

namespace rules {

class Random;

void CorrectColours(int shapeId, std::vector<ColorType>& colours, const std::array<ColorType, 3>& set, Random& random);

}  // namespace rules

// Contact sheet: a mock-up of the game screen built from the sprites, then every sprite on a
// labelled tile.
#pragma once

#include <utility>
#include <vector>

#include "Raster.h"
#include "Style.h"

namespace art {

Canvas ContactSheet(const std::vector<std::pair<const SpriteDef*, Canvas>>& drawn, const std::vector<SpriteDef>& defs);

// The game screen mock-up alone (720 x 1280).
Canvas MockScreen(const std::vector<std::pair<const SpriteDef*, Canvas>>& drawn);

// Sprites side by side at a given scale on a neutral background, for looking at details.
Canvas Inspect(const std::vector<std::pair<const SpriteDef*, Canvas>>& drawn, float scale, uint32_t background);

}  // namespace art

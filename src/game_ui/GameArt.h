#pragma once
// Sprites of the game's own art (assets/art/<name>.png), made once per name and cached. The size
// comes from the picture itself; a missing picture gives a small placeholder sprite (logged once).
#include <memory>
#include <string>

#include "engine/SpriteRenderer.h"

namespace GameArt {
// 100 pixels per world unit (the 720 x 1280 design is 7.2 x 12.8 units).
std::shared_ptr<engine::Sprite> Sprite(const std::string& name, float pixelsPerUnit = 100);
// Size in pixels of the picture, or (0, 0) when it is missing.
engine::Vector2 PixelSize(const std::string& name);
}  // namespace GameArt

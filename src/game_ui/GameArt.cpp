#include "game_ui/GameArt.h"

#include <map>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace GameArt {

namespace {
struct Cache {
    std::map<std::string, engine::Vector2> sizes;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
};
// Created on first use, so static initialisers in other source files can call in here at any time.
Cache& C() {
    static Cache c;
    return c;
}
}  // namespace

engine::Vector2 PixelSize(const std::string& name) {
    auto& c = C();
    auto it = c.sizes.find(name);
    if (it != c.sizes.end()) return it->second;
    // The art library's size: the picture's own, or the size it is drawn at when the file holds
    // it smaller (the page's art).
    engine::Vector2 size{0, 0};
    // (A missing picture is reported by the library.)
    if (auto sp = engine::Sprite::Load(name); sp && !sp->isPlaceholder()) size = {sp->rect.width, sp->rect.height};
    c.sizes[name] = size;
    return size;
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& name, float pixelsPerUnit) {
    auto& c = C();
    // The scale is part of the key, since the same picture at two scales needs two sprites.
    const std::string key = name + "@" + std::to_string(pixelsPerUnit);
    auto it = c.sprites.find(key);
    if (it != c.sprites.end()) return it->second;
    engine::Vector2 px = PixelSize(name);
    // A missing picture still gets a sprite, with a 16 by 16 rectangle instead of an empty one.
    if (px.x <= 0 || px.y <= 0) px = {16, 16};
    auto sp = engine::Sprite::Make(name, "art/" + name + ".png", engine::Rect{0, 0, px.x, px.y}, pixelsPerUnit);
    c.sprites[key] = sp;
    return sp;
}

}  // namespace GameArt

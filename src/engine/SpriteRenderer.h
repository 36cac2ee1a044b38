#pragma once
// Sprites, materials and the renderers that draw them. The drawing backend reads these; game code
// only sets them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

// A rectangle of a texture with a pivot and a scale to world units.
class Sprite : public Object {
public:
    std::string texture;        // texture file, relative to the asset folder
    Rect rect;                  // pixels within the texture (origin top left)
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rect
    float pixelsPerUnit = 100;
    float border[4] = {0, 0, 0, 0};  // 9-slice borders in texture pixels: left, bottom, right, top
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    static std::shared_ptr<Sprite> Make(std::string name, std::string texture, Rect rect, float ppu = 100,
                                        Vector2 pivot = {0.5f, 0.5f});
    // The project's art by name: <assets>/art/<name>.png, the whole picture, cached per name and
    // pixels-per-unit (0: the value of art/sprites.json, else 100; pivot and 9-slice borders come
    // from there too). A missing or unreadable file is logged once and gives a placeholder (no
    // texture, 100 x 100 pixels) that draws as a plain rectangle of `placeholder` colour.
    static std::shared_ptr<Sprite> Load(const std::string& artName, float ppu = 0);
    // True for a placeholder made by Load for a missing file.
    bool isPlaceholder() const { return texture.empty(); }
    Color placeholder{0.8f, 0.3f, 0.8f, 1};
};

// How a renderer is drawn beyond its sprite: a shader name ("Sprites/Default"), float parameters,
// and optionally an animation of whole pictures: with `frames`, the sprite is drawn as frame k of
// them, k stepping through the list "_Speed" times a second (cycles; default 0.5) in game time.
// Each frame is a whole picture of the sprite's size (a moving look that stays inside its own
// outline, as a rainbow cell's colours under its shine).
class Material : public Object {
public:
    std::string shader = "Sprites/Default";
    std::map<std::string, float> floats;
    std::vector<Ptr<Sprite>> frames;
    // The frame shown at game time `t` (null without frames).
    const Sprite* FrameAt(double t) const;
    float GetFloat(const std::string& key, float fallback = 0) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    static std::shared_ptr<Material> Make(std::string name, std::string shader = "Sprites/Default");
};

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };
// Sliced: the 9-slice borders keep their size, the middle stretches to `size`. Tiled: the borders
// keep their size, the middle repeats at its own size (the last repeat cut).
enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class DrawContext;

class Renderer : public Component {
public:
    int sortingOrder = 0;
    int sortingLayer = 0;  // higher layers draw above lower ones
    Ptr<Material> material;
    // Draws this renderer with the camera of `ctx` (the frame renderer calls it in sorted order).
    virtual void Draw(DrawContext& /*ctx*/) {}
};

class SpriteRenderer : public Renderer {
public:
    Ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world size for sliced and tiled drawing
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // World size of what is drawn (before the transform's scale).
    Vector2 LocalSize() const;
    void Draw(DrawContext& ctx) override;
};

// Limits renderers with a mask interaction to (or outside) its sprite's area.
class SpriteMask : public Renderer {
public:
    Ptr<Sprite> sprite;
    Vector2 size{1, 1};  // used when there is no sprite
};

// Tweens of a renderer's colour.
TweenPtr FadeTo(SpriteRenderer* r, float alpha, float duration);
TweenPtr ColorTo(SpriteRenderer* r, Color color, float duration);

}  // namespace engine

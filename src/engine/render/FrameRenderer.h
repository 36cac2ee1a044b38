#pragma once
// Draws the world: for each enabled camera in depth order, its clear, its renderers (sprites,
// particles, trails, skeletons) sorted by sorting layer, sorting order and distance, then the
// canvases it shows; then the overlay canvases.
#include <string>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Sprite;
struct UIMesh;

// What a renderer needs to draw itself with the current camera.
class DrawContext {
public:
    DrawContext(RenderBackend& b, float screenH) : backend(b), screenHeight_(screenH) {}
    RenderBackend& backend;
    // Maps world points to pixels for `cam`, or screen points (overlay canvases) with none.
    void UseCamera(const Camera* cam);
    Vector2 ToPixel(Vector3 world) const { return {ax_ * world.x + bx_, ay_ * world.y + by_}; }
    // Pixels per world unit of the current camera.
    float pixelsPerUnit() const { return ax_; }
    TextureHandle SpriteTexture(const Sprite& s);
    // Draws a mesh given in local units of `toWorld`.
    void DrawMesh(const UIMesh& mesh, const Affine& toWorld, bool snapToPixels = false);
    // A textured quad from local corners (lower left, upper right) with uv (origin top left).
    void DrawQuad(TextureHandle tex, const Affine& toWorld, Vector2 mn, Vector2 mx, Vector2 uvMin, Vector2 uvMax, Color c);
    int drawCalls = 0;

private:
    float screenHeight_;
    float ax_ = 1, bx_ = 0, ay_ = -1, by_ = 0;
};

struct FrameStats {
    int cameras = 0;
    int renderers = 0;
    int graphics = 0;
    int drawCalls = 0;
};

class FrameRenderer {
public:
    // Draws one frame into `backend` (nothing for the null backend) and flushes it; does not present.
    static FrameStats Draw(RenderBackend& backend);
};

}  // namespace engine

/*
 * Builds sprites and materials, picks the frame of an animated material, gives a sprite renderer's
 * drawn size and starts its colour tweens.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Make(std::string name, std::string texture, Rect rect, float ppu, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->SetName(std::move(name));
    s->texture = std::move(texture);
    s->rect = rect;
    s->pixelsPerUnit = ppu;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Material> Material::Make(std::string name, std::string shader) {
    auto m = std::make_shared<Material>();
    m->SetName(std::move(name));
    m->shader = std::move(shader);
    return m;
}

const Sprite* Material::FrameAt(double t) const {
    if (frames.empty()) return nullptr;
    const double n = static_cast<double>(frames.size());
    // With 4 frames at the default speed, t = 3 gives 3 * 0.5 * 4 = 6, which wraps to frame 2.
    double k = std::floor(t * static_cast<double>(GetFloat("_Speed", 0.5f)) * n);
    k = std::fmod(k, n);
    // fmod keeps the sign, so a negative time or speed needs this to give a valid index: -1 of 4
    // becomes 3.
    if (k < 0) k += n;
    return frames[static_cast<size_t>(k)].get();
}

Vector2 SpriteRenderer::LocalSize() const {
    if (drawMode != SpriteDrawMode::Simple) return size;
    if (sprite) return sprite->worldSize();
    return {0, 0};
}

TweenPtr FadeTo(SpriteRenderer* r, float alpha, float duration) {
    // Both lambdas hold the bare pointer, so the renderer must exist whenever they run.
    return Tweens::To([r] { return r->color.a; }, [r](const float& a) { r->color.a = a; }, alpha, duration, r);
}

TweenPtr ColorTo(SpriteRenderer* r, Color color, float duration) {
    return Tweens::To([r] { return r->color; }, [r](const Color& c) { r->color = c; }, color, duration, r);
}

}  // namespace engine

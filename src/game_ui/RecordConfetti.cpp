/*
 * Throws a short shower of confetti at a world position and returns the objects it created. Each
 * of the five colours gets its own particle system, since a system here has a single startColor.
 * The objects are created without a parent, apart from the caller's UI, and each carries a
 * DestroyParticle component.
 */
#include "game_ui/RecordConfetti.h"

#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Transform.h"
#include "game_ui/CloseEffects.h"
#include "game_ui/GameArt.h"

namespace RecordConfetti {

std::vector<engine::GameObject*> Play(engine::Vector3 world) {
    using engine::Color;
    const Color colours[] = {Color::FromBytes(90, 170, 255), Color::FromBytes(110, 220, 100), Color::FromBytes(210, 110, 245),
                             Color::FromBytes(250, 95, 95), Color::FromBytes(255, 210, 70)};
    std::vector<engine::GameObject*> out;
    for (const Color& c : colours) {
        auto* go = engine::GameObject::Create("PS_NewRecordConfetti");
        // Only x and y are taken from the caller; z is set to 0.
        go->transform()->SetPosition({world.x, world.y, 0});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->sprite = GameArt::Sprite("confetti");
        ps->duration = 0.1f;
        // One burst of 10 per system, so the five colours make 50 pieces together.
        ps->bursts = {{0, 10}};
        ps->startLifetime = 1.3f;
        ps->startLifetimeRandom = 0.3f;
        ps->startSpeed = 4.2f;
        ps->startSpeedRandom = 1.6f;
        ps->startSize = 0.26f;
        ps->startSizeRandom = 0.06f;
        ps->startRotationRandom = 180;
        ps->coneDirection = 90;
        ps->coneAngle = 110;
        ps->shapeRadius = 0.6f;
        ps->gravityModifier = 0.55f;
        ps->drag = 0.8f;
        ps->startColor = c;
        ps->endColor = {1, 1, 1, 0.2f};
        ps->endSize = 0.8f;
        ps->sortingOrder = 60;
        go->AddComponent<DestroyParticle>();
        out.push_back(go);
    }
    return out;
}

}  // namespace RecordConfetti

#pragma once
// Simple particle systems: bursts and a steady rate, a lifetime, speed in a cone, gravity, and
// colour and size that change over the lifetime; drawn as tinted sprites. Random values come
// from the engine's seeded random source, so runs repeat exactly.
#include <vector>

#include "engine/Event.h"
#include "engine/SpriteRenderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    struct Burst {
        float time = 0;
        int count = 10;
    };
    float duration = 1;  // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;
    bool unscaledTime = false;
    float startLifetime = 1;
    float startLifetimeRandom = 0;  // +/- seconds
    float startSpeed = 3;
    float startSpeedRandom = 0;
    float startSize = 0.3f;
    float startSizeRandom = 0;
    float startRotationRandom = 0;  // degrees
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life (multiplied)
    float endSize = 1;           // size factor at the end of a particle's life
    float gravityModifier = 0;   // 9.81 units/s^2 per 1
    float drag = 0;              // fraction of speed lost per second
    float shapeRadius = 0;       // emission circle radius
    float coneAngle = 360;       // degrees around `coneDirection` (360: all directions)
    float coneDirection = 90;    // degrees, 90 = up
    float rateOverTime = 0;
    std::vector<Burst> bursts;
    int maxParticles = 500;
    bool worldSpace = true;  // particles stay where they were emitted
    Ptr<Sprite> sprite;      // none: soft round dots
    Event<> onStopped;       // once per play: the cycle ended (or Stop) and no particle is left

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void Awake() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;
    // Advances the system by `dt` seconds (Update does it with the frame time).
    void Simulate(float dt);

private:
    struct Particle {
        Vector3 pos, vel;
        float age, life, size, rotation;
    };
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float rateAccum_ = 0;
    size_t nextBurst_ = 0;
};

// A fading ribbon behind a moving object.
class TrailRenderer : public Renderer {
public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.2f, endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    Ptr<Sprite> sprite;  // stretched along the trail; none: plain colour
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void LateUpdate() override;
    void OnEnable() override;
    void Draw(DrawContext& ctx) override;

private:
    struct Point {
        Vector3 pos;
        float born;
    };
    std::vector<Point> points_;
};

}  // namespace engine

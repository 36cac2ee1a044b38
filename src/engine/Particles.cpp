/*
 * Simulates and draws short-lived sprite particles, and draws ribbons behind moving objects.
 * Play() restarts the emission clock, Simulate() emits from bursts and a steady rate, then ages,
 * moves and removes particles, and Draw() turns the survivors into quads. A trail instead records
 * timed positions in LateUpdate() and builds a triangle strip from them when drawn. Particle
 * randomness comes from one generator shared by all systems, restarted on a world reset.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/FrameRenderer.h"

namespace engine {
namespace {
// Effects draw from their own seeded source so they never shift the game's random sequence.
struct EffectRandom {
    // The state must not be zero, because the shifts and xors in Next() would then return zero
    // forever.
    std::uint32_t s = 0x9E3779B9u;
    bool hooked = false;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result
        // is at least 0 and below 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};
EffectRandom& R() {
    static EffectRandom r;
    if (!r.hooked) {
        r.hooked = true;
        World::OnReset([] { R().s = 0x9E3779B9u; });
    }
    return r;
}
float Range(float lo, float hi) { return lo + (hi - lo) * R().Next(); }
// A spread of 2 and 0.5 lies between 1.5 and 2.5. Without a spread no random number is drawn, so
// changing a setting shifts the later sequence.
float Spread(float base, float plusMinus) { return plusMinus > 0 ? base + Range(-plusMinus, plusMinus) : base; }
}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Particles already in flight are kept; only the emission timers start over.
    playing_ = true;
    time_ = 0;
    rateAccum_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    const bool wasAlive = IsAlive();
    playing_ = false;
    if (clear) particles_.clear();
    // With particles left over the event is not raised here; Simulate() raises it when the last
    // one expires.
    if (wasAlive && particles_.empty()) onStopped.Invoke();
}

void ParticleSystem::Clear() {
    const bool wasAlive = IsAlive();
    particles_.clear();
    if (wasAlive && !IsAlive()) onStopped.Invoke();
}

void ParticleSystem::Emit(int count) {
    // World-space particles start at the object's position and do not follow it later. Local ones
    // start around zero and get the transform in Draw().
    const Vector3 origin = worldSpace ? transform()->position() : Vector3{};
    // Once maxParticles is reached the rest of the request is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The cone is centred on coneDirection, in degrees: direction 90 with angle 30 gives 75 to
        // 105.
        const float a =
            (coneDirection + (coneAngle >= 360 ? Range(0.0f, 360.0f) : Range(-coneAngle / 2, coneAngle / 2))) * Mathf::Deg2Rad;
        // The square root spreads particles evenly over the disc; without it they would crowd the
        // centre. A draw of 0.25 lands at half the radius, which encloses a quarter of the area.
        const float r = shapeRadius > 0 ? shapeRadius * std::sqrt(R().Next()) : 0;
        const float ra = Range(0.0f, 2 * Mathf::PI);
        p.pos = origin + Vector3{r * std::cos(ra), r * std::sin(ra), 0};
        const float sp = Spread(startSpeed, startSpeedRandom);
        p.vel = {std::cos(a) * sp, std::sin(a) * sp, 0};
        p.age = 0;
        // The lower bound keeps the division by life in Draw() away from zero.
        p.life = std::max(0.01f, Spread(startLifetime, startLifetimeRandom));
        p.size = std::max(0.0f, Spread(startSize, startSizeRandom));
        p.rotation = startRotationRandom > 0 ? Range(-startRotationRandom, startRotationRandom) : 0;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const bool wasAlive = IsAlive();
    if (playing_) {
        const float before = time_;
        time_ += dt;
        // Expects bursts sorted by time, since the scan stops at the first one not yet due.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
            if (bursts[nextBurst_].time >= before || before == 0) Emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        if (rateOverTime > 0) {
            rateAccum_ += rateOverTime * dt;
            // The fraction is carried over so low rates still emit: 10 per second with steps of
            // 0.25 gives 2.5, so 2 now and 0.5 kept, then 3 on the next step.
            const int n = static_cast<int>(rateAccum_);
            rateAccum_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (loop) {
                time_ = std::fmod(time_, std::max(0.001f, duration));
                nextBurst_ = 0;
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_) ++nextBurst_;
            } else {
                playing_ = false;
            }
        }
    }
    const float g = -9.81f * gravityModifier;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += g * dt;
        // The floor of zero lets strong drag stop a particle but not reverse it: drag 5 with a
        // step of 0.3 would otherwise give a factor of -0.5.
        if (drag > 0) p.vel = p.vel * std::max(0.0f, 1 - drag * dt);
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Reported once, when the cycle has ended and the last particle is gone, in whichever order
    // the two happened (a short burst dies long before the end of its cycle).
    if (wasAlive && !IsAlive()) onStopped.Invoke();
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    TextureHandle tex = sprite ? ctx.SpriteTexture(*sprite) : nullptr;
    const Affine base = worldSpace ? Affine{} : transform()->localToWorld();
    const Vector3 ls = transform()->lossyScale();
    for (const auto& p : particles_) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        // Starts at startColor and ends at startColor times endColor, so endColor is a multiplier,
        // not the final colour.
        Color c = startColor * Color::Lerp(Color::White(), endColor, t);
        if (!tex) c.a *= 1 - t * 0.2f;
        // In world space the base matrix is the identity, so the object's scale has to be applied
        // to the size here.
        const float s = p.size * Mathf::LerpUnclamped(1, endSize, t) * (worldSpace ? std::fabs(ls.x) : 1);
        if (s <= 0 || c.a <= 0) continue;
        Affine m = base;
        const float rad = p.rotation * Mathf::Deg2Rad;
        Affine local;
        local.a = std::cos(rad);
        local.b = std::sin(rad);
        local.c = -std::sin(rad);
        local.d = std::cos(rad);
        local.tx = p.pos.x;
        local.ty = p.pos.y;
        m = m * local;
        ctx.DrawQuad(tex, m, {-s / 2, -s / 2}, {s / 2, s / 2}, {0, 0}, {1, 1}, c);
    }
}

// ---- Trails ----

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // Runs before the emitting check so an existing trail still fades out after emission stops.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    const Vector3 pos = transform()->position();
    // Below the minimum distance the newest point keeps its position and only its time is renewed,
    // so it does not expire while the object rests.
    if (points_.empty() || (points_.back().pos - pos).Length() >= minVertexDistance)
        points_.push_back({pos, now});
    else
        points_.back().born = now;  // the head follows the object
}

void TrailRenderer::Draw(DrawContext& ctx) {
    // Also protects the divisions by time and by n - 1 below.
    if (points_.size() < 2 || time <= 0) return;
    TextureHandle tex = sprite ? ctx.SpriteTexture(*sprite) : nullptr;
    const float now = Time::time();
    std::vector<RenderVertex> v;
    std::vector<int> idx;
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        // 0 at the head (newest), 1 at the tail.
        const float age = std::clamp((now - points_[i].born) / time, 0.0f, 1.0f);
        // The direction runs from the previous to the next point, which smooths corners; the two
        // ends use themselves for the missing neighbour.
        const Vector3 a = points_[i > 0 ? i - 1 : i].pos, b = points_[i + 1 < n ? i + 1 : i].pos;
        Vector2 dir{b.x - a.x, b.y - a.y};
        const float len = dir.Length();
        // Coinciding neighbours give no direction, so a fixed one avoids dividing by zero.
        dir = len > 1e-6f ? dir / len : Vector2{1, 0};
        const Vector2 nrm{-dir.y, dir.x};
        const float w = Mathf::LerpUnclamped(startWidth, endWidth, age) / 2;
        const Color c = Color::Lerp(startColor, endColor, age);
        const Vector2 p0 = ctx.ToPixel({points_[i].pos.x + nrm.x * w, points_[i].pos.y + nrm.y * w, 0});
        const Vector2 p1 = ctx.ToPixel({points_[i].pos.x - nrm.x * w, points_[i].pos.y - nrm.y * w, 0});
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        v.push_back({p0.x, p0.y, c, u, 0});
        v.push_back({p1.x, p1.y, c, u, 1});
        if (i > 0) {
            const int k = static_cast<int>(2 * i);
            // Joins this pair of vertices to the previous pair with two triangles; for i = 1 they
            // are 0, 1, 2 and 1, 3, 2.
            for (int q : {k - 2, k - 1, k, k - 1, k + 1, k}) idx.push_back(q);
        }
    }
    ctx.backend.DrawTriangles(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace engine

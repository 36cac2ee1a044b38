/*
 * Plays short sprite animations and gives their objects back when they end. Showing an effect
 * calls Play, which starts a Run: it builds or reuses child sprites, starts their tweens, waits
 * out the lifetime, then recycles or hides the object. Play and OnDisable both raise serial_,
 * which tells an earlier Run that it is stale. BlockTrail has no end of its own: each frame it
 * turns the object's vertical speed into the streak's length and alpha. RegisterTemplates ties
 * pool names to the builders of both.
 */
#include "game_ui/BurstEffect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolObject.h"
#include "game_ui/GameArt.h"

using engine::Color;
using engine::Vector3;

void BurstEffect::OnEnable() { Play(); }

void BurstEffect::OnDisable() {
    // Makes a Run still waiting out its lifetime stale, so it cannot recycle an object that has
    // already been hidden.
    ++serial_;
    for (auto& p : parts_)
        if (p) engine::Tweens::Kill(p->transform());
}

void BurstEffect::Play() {
    if (!isActiveAndEnabled()) return;
    StopAllCoroutines();
    StartCoroutine(Run(++serial_));
}

engine::Co BurstEffect::Run(int serial) {
    const int n = kind == Kind::Ring || kind == Kind::Band ? 1 : count;
    // Parts are kept between plays and only added to, so a replay with the same count creates
    // none; those beyond n are switched off below. Their art is set only here.
    while (static_cast<int>(parts_.size()) < n) {
        auto* go = engine::GameObject::Create("part", transform());
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = GameArt::Sprite(art);
        r->sortingOrder = sortingOrder;
        parts_.push_back(r);
    }
    const float scale = transform()->lossyScale().x;
    for (int i = 0; i < static_cast<int>(parts_.size()); ++i) {
        auto& p = parts_[static_cast<size_t>(i)];
        if (!p) continue;
        engine::Transform* t = p->transform();
        const bool used = i < n;
        p->gameObject()->SetActive(used);
        if (!used) continue;
        engine::Tweens::Kill(t);
        // Also restores the alpha that the last play's fade took away.
        p->color = tint;
        t->SetLocalPosition({0, 0, 0});
        const engine::Vector2 px = GameArt::PixelSize(art);
        // The scale that makes the art `size` units wide at 100 pixels per unit: art 50 pixels
        // wide is 0.5 units, so a size of 0.2 gives 0.4.
        const float base = px.x > 0 ? size / (px.x / 100.0f) : 1.0f;
        switch (kind) {
            case Kind::Shards:
            case Kind::Sparkles: {
                // Each part has its own slice of the circle and strays over at most 80% of it, so
                // no two share a direction: with 7 shards a slice is about 51 degrees and the
                // stray under 42.
                const float a = (static_cast<float>(i) + engine::Random::Range(0.0f, 0.8f)) * 6.2831853f / static_cast<float>(n);
                const float v = speed * engine::Random::Range(0.6f, 1.0f);
                t->SetLocalScale({base, base, 1});
                t->SetLocalRotationZ(engine::Random::Range(0.0f, 360.0f));
                // The ease slows the flight, so speed is an average: at 2.2 over 0.45 seconds a
                // shard ends 0.59 to 0.99 units out.
                engine::Tweens::MoveLocal(t, {std::cos(a) * v * lifetime, std::sin(a) * v * lifetime, 0}, lifetime)
                    ->SetEase(engine::Ease::OutQuad);
                engine::Tweens::Scale(t, Vector3{base * 0.3f, base * 0.3f, 1}, lifetime)->SetEase(engine::Ease::InQuad);
                break;
            }
            case Kind::Ring:
                t->SetLocalScale({base * 0.4f, base * 0.4f, 1});
                engine::Tweens::Scale(t, Vector3{base * 1.6f, base * 1.6f, 1}, lifetime)->SetEase(engine::Ease::OutQuad);
                break;
            case Kind::Band:
                t->SetLocalScale({base * 9.0f, base * 0.2f, 1});
                engine::Tweens::Scale(t, Vector3{base * 9.6f, base * 3.0f, 1}, lifetime)->SetEase(engine::Ease::OutQuad);
                break;
        }
        engine::FadeTo(p.get(), 0, lifetime)->SetEase(engine::Ease::InQuad);
    }
    (void)scale;
    co_await engine::WaitForSeconds(lifetime + 0.02f);
    if (serial != serial_) co_return;
    if (recycle)
        VektaFramework::PoolMgrExternal::Recycle(gameObject());
    else
        gameObject()->SetActive(false);
}

void BlockTrail::SetTint(Color c) {
    if (streak) streak->color = c;
}

void BlockTrail::LateUpdate() {
    // The streak stretches while its cell moves and shrinks back once it stands still.
    const Vector3 w = transform()->position();
    // The first frame has no earlier position, so it counts as standing still and not as a jump
    // from the origin.
    const float moved = known_ ? std::abs(w.y - lastWorld_.y) : 0.0f;
    lastWorld_ = w;
    known_ = true;
    const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
    // A speed of 8 units per second or more asks for the full streak, 2 for a quarter of it.
    const float target = std::min(1.0f, moved / dt / 8.0f);
    // Closes part of the gap each frame, about a sixth at 60 frames per second; the cap at 1 keeps
    // a long frame from overshooting.
    fade_ += (target - fade_) * std::min(1.0f, dt * 10.0f);
    if (!streak) return;
    engine::Transform* t = streak->transform();
    t->SetLocalScale({0.55f * widthMultiplier, 0.2f + 1.6f * fade_, 1});
    t->SetLocalPosition({0, -0.25f - 0.6f * fade_, 0});
    // Overwrites the alpha given to SetTint and leaves its colour; the peak of 0.9 is reached once
    // fade_ is two thirds.
    streak->color.a = std::min(1.0f, fade_ * 1.5f) * 0.9f;
}

namespace {

const char* kColourNames[6] = {"Blue", "Green", "Purple", "Red", "Yellow", "Colour"};
const char* kShardArt[6] = {"shard_blue", "shard_green", "shard_purple", "shard_red", "shard_yellow", "shard_rainbow"};
const Color kTints[6] = {Color::FromBytes(80, 150, 255), Color::FromBytes(90, 210, 90),  Color::FromBytes(200, 90, 230),
                         Color::FromBytes(240, 80, 80),  Color::FromBytes(255, 200, 60), Color::FromBytes(255, 255, 255)};

void Burst(engine::GameObject* root, BurstEffect::Kind kind, const std::string& art, Color tint, int count, float speed,
           float lifetime, float size) {
    root->AddComponent<VektaFramework::PoolObject>();
    auto* e = root->AddComponent<BurstEffect>();
    e->kind = kind;
    e->art = art;
    e->tint = tint;
    e->count = count;
    e->speed = speed;
    e->lifetime = lifetime;
    e->size = size;
}

}  // namespace

void BurstEffect::RegisterTemplates() {
    for (int c = 0; c < 6; ++c) {
        const std::string colour = kColourNames[c];
        engine::Prefabs::Register("PS_BlockCrush_" + colour, [c](engine::GameObject* root) {
            // White keeps the shard art's own colours, whereas the rings below share one picture
            // and take theirs from kTints.
            Burst(root, Kind::Shards, kShardArt[c], Color::White(), 7, 2.2f, 0.45f, 0.2f);
        });
        if (c < 5)
            engine::Prefabs::Register("PS_SecondColor_" + colour, [c](engine::GameObject* root) {
                Burst(root, Kind::Ring, "particle_ring", kTints[c], 1, 0, 0.35f, 0.8f);
            });
    }
    engine::Prefabs::Register("PS_ChangeToColour", [](engine::GameObject* root) {
        Burst(root, Kind::Sparkles, "particle_sparkle", Color::White(), 10, 1.4f, 0.6f, 0.25f);
    });
    engine::Prefabs::Register("PS_clear3row", [](engine::GameObject* root) {
        Burst(root, Kind::Band, "particle_glow", Color::FromBytes(255, 240, 200), 1, 0, 0.7f, 0.74f);
    });
    engine::Prefabs::Register("PS_BlockGroupTrail", [](engine::GameObject* root) {
        root->AddComponent<VektaFramework::PoolObject>();
        auto* streakGo = engine::GameObject::Create("streak", root->transform());
        auto* r = streakGo->AddComponent<engine::SpriteRenderer>();
        r->sprite = GameArt::Sprite("trail");
        r->sortingOrder = -1;
        r->color = Color{1, 1, 1, 0};
        auto* t = root->AddComponent<BlockTrail>();
        t->streak = r;
    });
}

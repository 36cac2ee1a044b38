/*
 * Closes an effect object when its skeletal animation completes or its particle system stops.
 * Start subscribes to the completion event, the handler puts the object away, and OnDestroy
 * unsubscribes through Unhook. `hooked_` records whether there is a subscription to remove.
 */
#include "game_ui/CloseEffects.h"

#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Skeleton.h"
#include "framework/pool/PoolManager.h"

namespace {
using SpineHandler = engine::Event<engine::TrackEntry*>::Handler;
using StopHandler = engine::Event<>::Handler;
}  // namespace

// Set `closeType` before this runs: with Recycle only a SkeletonGraphic is listened to, while the
// other types also accept a SkeletonAnimation.
void CloseSpine::Start() {
    const SpineHandler h = SpineHandler::Bind(this, &CloseSpine::OnComplete);
    auto* ui = GetComponent<engine::SkeletonGraphic>();
    auto* world = closeType == CloseType::Recycle ? nullptr : GetComponent<engine::SkeletonAnimation>();
    if (ui) ui->state().Complete.Add(h);
    if (world) world->state().Complete.Add(h);
    hooked_ = ui || world;
}

void CloseSpine::OnComplete(engine::TrackEntry*) {
    if (!IsAlive()) return;
    switch (closeType) {
        case CloseType::Hide: gameObject()->SetActive(false); break;
        case CloseType::Destroy: engine::Object::Destroy(gameObject()); break;
        case CloseType::Recycle: VektaFramework::PoolMgrExternal::Recycle(gameObject()); break;
    }
}

// Clearing the flag first makes a second call do nothing. The handler is bound again from the same
// object and method, so that Remove can match the one added in Start.
void CloseSpine::Unhook() {
    if (!hooked_) return;
    hooked_ = false;
    const SpineHandler h = SpineHandler::Bind(this, &CloseSpine::OnComplete);
    if (auto* ui = GetComponent<engine::SkeletonGraphic>()) ui->state().Complete.Remove(h);
    if (auto* world = GetComponent<engine::SkeletonAnimation>()) world->state().Complete.Remove(h);
}

void CloseSpine::OnDestroy() { Unhook(); }

void CloseParticle::Start() {
    if (auto* ps = GetComponent<engine::ParticleSystem>()) {
        // OnStopped is virtual, so the same subscription reaches DestroyParticle's version, which
        // destroys the object instead of hiding it.
        ps->onStopped.Add(StopHandler::Bind(this, &CloseParticle::OnStopped));
        hooked_ = true;
    }
}

void CloseParticle::OnStopped() {
    if (IsAlive()) gameObject()->SetActive(false);
}

void CloseParticle::Unhook() {
    if (!hooked_) return;
    hooked_ = false;
    if (auto* ps = GetComponent<engine::ParticleSystem>())
        ps->onStopped.Remove(StopHandler::Bind(this, &CloseParticle::OnStopped));
}

void CloseParticle::OnDestroy() { Unhook(); }

void DestroyParticle::OnStopped() {
    if (IsAlive()) engine::Object::Destroy(gameObject());
}

// Effect objects that hide, destroy or recycle themselves when their animation or particles end.
#include <gtest/gtest.h>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/PoolManager.h"
#include "game_ui/CloseEffects.h"

using namespace engine;
using VektaFramework::PoolManager;
using VektaFramework::PoolObject;

namespace {

// Effects are played under the driver's clock and looked at shortly before and shortly after the
// moment they should end. One table pairs close types with skeleton kinds, another pairs the two
// particle helpers with short and long lifetimes, and a last test stops a loop and shows the same
// object again. The table rows build their own object and reset the world when done, while the
// fixture's driver runs on through all of them. Survival is read through an engine Ptr, because a
// raw pointer says nothing once the object has destroyed itself.
class CloseEffectsTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a row left halfway does not hand its objects to the
    // next test.
    void TearDown() override { World::Reset(); }
    Driver driver;
};

TEST_F(CloseEffectsTest, CloseSpineActsWhenTheAnimationCompletes) {
    struct Case {
        CloseType type;
        bool uiSkeleton;
        bool hidden, destroyed, pooled;
    };
    const Case cases[] = {
        {CloseType::Hide, true, true, false, false},
        {CloseType::Hide, false, true, false, false},
        {CloseType::Destroy, true, false, true, false},
        {CloseType::Destroy, false, false, true, false},
        {CloseType::Recycle, true, true, false, true},
        // Only a user-interface skeleton recycles its object; a world skeleton keeps playing.
        {CloseType::Recycle, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << (c.uiSkeleton ? " ui" : " world"));
        // Taken from the pool, not created directly, because the last check asks the pool about
        // this object's PoolObject.
        GameObject* go = PoolManager::Instance()->CreateObject("SpineFx", true, nullptr);
        ASSERT_NE(go, nullptr);
        AnimationState* state = nullptr;
        if (c.uiSkeleton) {
            auto* canvas = GameObject::CreateWith<RectTransform>("canvas");
            go->transform()->SetParent(canvas->transform(), false);
            state = &go->AddComponent<SkeletonGraphic>()->state();
        } else {
            state = &go->AddComponent<SkeletonAnimation>()->state();
        }
        go->AddComponent<CloseSpine>()->closeType = c.type;
        // The clip lasts 0.5 s and does not loop: at 0.4 s it still plays, and the next 0.2 s
        // bring it to 0.6 s, past its end.
        state->durations["pop"] = 0.5f;
        state->SetAnimation(0, "pop", false);
        driver.Seconds(0.4f);
        EXPECT_TRUE(go->activeSelf());
        EXPECT_TRUE(go->IsAlive());
        // Taken while the object still lives; after the next frames go may dangle.
        const Ptr<GameObject> held = go;
        driver.Seconds(0.2f);
        EXPECT_EQ(static_cast<bool>(held), !c.destroyed);
        if (held) {
            EXPECT_EQ(held->activeSelf(), !c.hidden);
            EXPECT_EQ(PoolManager::Instance()->Contains(held->GetComponent<PoolObject>()), c.pooled);
        }
        World::Reset();
    }
}

TEST_F(CloseEffectsTest, ParticleHelpersActOnceTheLastParticleOfTheCycleIsGone) {
    struct Case {
        bool destroy;
        float lifetime;  // against a cycle of 1 s
    };
    // Short-lived particles die before the cycle ends; long-lived ones outlast it.
    const Case cases[] = {{false, 0.3f}, {false, 1.5f}, {true, 0.3f}, {true, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.destroy ? "DestroyParticle" : "CloseParticle") << " life " << c.lifetime);
        GameObject* go = GameObject::Create("Fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->duration = 1;
        ps->bursts = {{0, 6}};
        ps->startLifetime = c.lifetime;
        if (c.destroy)
            go->AddComponent<DestroyParticle>();
        else
            go->AddComponent<CloseParticle>();
        // With a life of 0.3 s the end is 1 s, looked at near 0.9 and 1.1; with 1.5 s it is 1.5 s,
        // looked at near 1.4 and 1.6.
        const float end = std::max(1.0f, c.lifetime);
        driver.Seconds(end - 0.1f);
        EXPECT_TRUE(go->IsAlive());
        EXPECT_TRUE(go->activeSelf());
        const Ptr<GameObject> held = go;
        driver.Seconds(0.2f);
        if (c.destroy) {
            EXPECT_FALSE(held);
        } else {
            ASSERT_TRUE(held);
            EXPECT_FALSE(held->activeSelf());
        }
        World::Reset();
    }
}

TEST_F(CloseEffectsTest, ALoopingEffectClosesOnlyWhenStoppedAndAShownAgainEffectClosesAgain) {
    GameObject* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->duration = 0.5f;
    ps->bursts = {{0, 4}};
    ps->startLifetime = 0.2f;
    go->AddComponent<CloseParticle>();
    // Six cycles of 0.5 s. The particles live 0.2 s, so each cycle has a stretch with none alive,
    // and that alone must not close a loop.
    driver.Seconds(3);
    EXPECT_TRUE(go->activeSelf());
    ps->Stop();
    // Longer than the 0.2 s a particle can still have left after the stop.
    driver.Seconds(0.3f);
    EXPECT_FALSE(go->activeSelf());

    go->SetActive(true);
    ps->loop = false;
    ps->Play();
    driver.Seconds(0.4f);
    EXPECT_TRUE(go->activeSelf());
    driver.Seconds(0.2f);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace

/*
 * Steps tweens through a Driver in fixed 0.1 s frames and checks the values they write to a
 * Transform. Since a tween moves only when a frame runs, each expected value follows from the
 * number of frames since it was made: two frames of a linear 0.4 s tween give one half. The cases
 * cover delays, loops, easing, pausing, control by target, loss of the target and sequences. The
 * last test uses its own driver to check a tween made in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Members are initialised in declaration order, so the driver exists before the object is created.
struct TweenTest : ::testing::Test {
    Driver driver{DriverOptions{.dt = 0.1f}};
    Transform* t = GameObject::Create("t")->transform();
};

TEST_F(TweenTest, MoveStartsNextFrameReachesTargetAndCompletesOnce) {
    int completed = 0;
    Tweens::MoveLocal(t, {1, 0, 0}, 0.4f)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    EXPECT_EQ(t->localPosition().x, 0);  // nothing moves before a frame runs
    driver.Frames(2);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4);
    // Five more frames overrun the 0.4 s by 0.3 s: the value must stop at the target, and the
    // callback must not fire again.
    driver.Frames(5);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayLoopsAndYoyo) {
    driver.Frame();
    auto tw = Tweens::To([this] { return t->localPosition().y; },
                         [this](const float& v) {
                             t->SetLocalPosition({0, v, 0});
                         },
                         1.0f, 0.2f)
                  ->SetEase(Ease::Linear)
                  ->SetDelay(0.2f)
                  ->SetLoops(2, LoopType::Yoyo);
    // Frames 1 and 2 use up the delay and frame 3 is half of the 0.2 s loop, giving 0.5. Frame 4
    // ends the first loop at 1, frame 5 is halfway back at 0.5, and frame 6 ends at 0.
    driver.Frames(3);  // 0.2 s of delay passed, 0.1 s in
    EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4);
    driver.Frame();
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4);
    driver.Frame();
    EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4);
    driver.Frames(3);
    EXPECT_NEAR(t->localPosition().y, 0.0f, 1e-4);
    EXPECT_FALSE(tw->IsActive());
}

TEST_F(TweenTest, UnscaledTweenRunsWhilePaused) {
    // SetUpdate(true) puts this tween on unscaled time, so it finishes under a time scale of 0
    // while the plain one stays at its start.
    Tweens::Scale(t, 2.0f, 0.2f)->SetUpdate(true);
    auto scaled = Tweens::MoveLocalX(t, 5, 0.2f);
    Time::SetTimeScale(0);
    driver.Frames(4);
    EXPECT_FLOAT_EQ(t->localScale().x, 2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0);
    EXPECT_TRUE(scaled->IsActive());
}

TEST_F(TweenTest, KillCompleteAndRewindByTarget) {
    t->SetLocalPosition({1, 1, 0});
    int completed = 0;
    Tweens::MoveLocal(t, {3, 3, 0}, 1)->OnComplete([&] { ++completed; });
    driver.Frames(3);
    EXPECT_EQ(Tweens::Rewind(t), 1);
    EXPECT_EQ(t->localPosition(), (Vector3{1, 1, 0}));
    // Rewind keeps the tween, so Kill still finds one. The 20 frames that follow would have
    // finished the 1 s move had it survived.
    EXPECT_EQ(Tweens::Kill(t), 1);
    driver.Frames(20);
    EXPECT_EQ(t->localPosition(), (Vector3{1, 1, 0}));
    Tweens::MoveLocal(t, {4, 0, 0}, 1)->OnComplete([&] { ++completed; });
    driver.Frames(2);
    EXPECT_EQ(Tweens::Complete(t), 1);
    EXPECT_EQ(t->localPosition(), (Vector3{4, 0, 0}));
    // Only the completed tween counts here; the killed one never called back.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsKilledSilently) {
    int completed = 0;
    Tweens::MoveLocal(t, {3, 3, 0}, 0.3f)->OnComplete([&] { ++completed; });
    Object::Destroy(t->gameObject());
    driver.Frames(10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceRunsStepsInOrderWithIntervalsAndCallbacks) {
    std::vector<std::string> log;
    // Timeline: move and scale together from 0 to 0.2 s, a gap until 0.4 s, the callback there,
    // which is frame 4, then the move back until 0.6 s.
    auto s = Tweens::Sequence();
    s->Append(Tweens::MoveLocalX(t, 1, 0.2f)->SetEase(Ease::Linear));
    s->Join(Tweens::Scale(t, 2.0f, 0.2f)->SetEase(Ease::Linear));
    s->AppendInterval(0.2f);
    s->AppendCallback([&] { log.push_back("cb@" + std::to_string(Time::frameCount())); });
    s->Append(Tweens::MoveLocalX(t, 0, 0.2f)->SetEase(Ease::Linear));
    s->OnComplete([&] { log.push_back("done"); });
    driver.Frames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1);
    EXPECT_FLOAT_EQ(t->localScale().x, 2);
    driver.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"cb@4"}));
    EXPECT_FLOAT_EQ(t->localPosition().x, 1);
    driver.Frames(2);
    EXPECT_NEAR(t->localPosition().x, 0, 1e-5);
    EXPECT_EQ(log.back(), "done");
    // Rewinding a sequence returns its targets to where they started.
    auto s2 = Tweens::Sequence();
    // Without SetAutoKill(false) the sequence would be dropped on finishing, and there would be
    // nothing left to rewind.
    s2->Append(Tweens::MoveLocalY(t, 5, 0.2f))->SetAutoKill(false);
    driver.Frames(4);
    EXPECT_FLOAT_EQ(t->localPosition().y, 5);
    s2->Rewind();
    EXPECT_FLOAT_EQ(t->localPosition().y, 0);
}

TEST_F(TweenTest, CurveEaseAndRelative) {
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    t->SetLocalPosition({2, 0, 0});
    // Relative makes the end 2 + 1 = 3. Six frames reach 0.6 s, where the curve is already flat at
    // 1.
    Tweens::MoveLocalX(t, 1, 1)->SetEase(curve)->SetRelative();
    driver.Frame();
    driver.Frames(5);  // halfway on the curve is already the end value
    EXPECT_NEAR(t->localPosition().x, 3, 1e-4);
}

}  // namespace

namespace {

struct Spawner : Component {
    Transform* moved = nullptr;
    void Update() override {
        // The guard makes one object and one tween, however many frames run.
        if (moved) return;
        moved = GameObject::Create("m")->transform();
        Tweens::MoveLocalX(moved, 1, 1)->SetEase(Ease::Linear);
    }
};

TEST(TweenFrames, ATweenMadeDuringAFrameStartsMovingInTheNextOne) {
    Driver driver{DriverOptions{.dt = 0.1f}};
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    driver.Frame();  // Start, then Update creates the tween
    ASSERT_NE(s->moved, nullptr);
    EXPECT_EQ(s->moved->localPosition().x, 0);
    driver.Frame();
    EXPECT_NEAR(s->moved->localPosition().x, 0.1f, 1e-5);
}

}  // namespace

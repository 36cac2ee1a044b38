// The floating toast text and the skeleton auto-play helpers.
#include <gtest/gtest.h>

#include <string>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ui/SkeletonAutoPlay.h"
#include "services/ui/TipText.h"

using namespace engine;
using VektaFramework::SkeletonAnimationAutoPlay;
using VektaFramework::SkeletonGraphicAutoPlay;
using VektaFramework::TipText;

namespace {

constexpr float kDt = 0.02f;

struct TipTextTest : ::testing::Test {
    Driver d{DriverOptions{.dt = kDt}};
    TipText* tip = nullptr;
    CanvasGroup* group = nullptr;
    Text* label = nullptr;

    void SetUp() override {
        GameObject* go = GameObject::CreateWith<RectTransform>("TipText");
        go->transform()->SetLocalPosition({0, 100, 0});
        group = go->AddComponent<CanvasGroup>();
        label = go->AddComponent<Text>();
        tip = go->AddComponent<TipText>();
        tip->tipText = label;
        tip->group = group;
        go->SetActive(false);
    }
    float y() const { return tip->transform()->localPosition().y; }
    bool shown() const { return tip->gameObject()->activeSelf(); }
};

TEST_F(TipTextTest, FadesInRisingHoldsFadesOutAndReturnsHiddenEvenWithTheGamePaused) {
    Time::SetTimeScale(0);  // the toast counts real time
    tip->Show("Already Sold Out!");
    EXPECT_EQ(label->text, "Already Sold Out!");
    EXPECT_TRUE(shown());
    EXPECT_EQ(group->alpha, 0);

    // Seconds after Show, and the alpha and height (above the start) expected there; a tween
    // starts in the frame after it was made, so each point allows for a frame or two.
    struct Point {
        float at, alphaMin, alphaMax, riseMin, riseMax;
        bool shown;
    };
    const Point points[] = {
        {0.25f, 0.2f, 0.95f, 10, 45, true},  // fading in while rising
        {0.60f, 1, 1, 50, 50, true},         // in, risen 50
        {1.40f, 1, 1, 50, 50, true},         // holding
        {2.05f, 0.05f, 0.9f, 50, 50, true},  // fading out
        {2.60f, 0, 0, 0, 0, false},          // back where it started, hidden
    };
    float t = 0;
    for (const Point& p : points) {
        SCOPED_TRACE(p.at);
        while (t < p.at - 1e-4f) {
            d.Frame();
            t += kDt;
        }
        EXPECT_GE(group->alpha, p.alphaMin - 1e-4f);
        EXPECT_LE(group->alpha, p.alphaMax + 1e-4f);
        EXPECT_GE(y() - 100, p.riseMin - 1e-3f);
        EXPECT_LE(y() - 100, p.riseMax + 1e-3f);
        EXPECT_EQ(shown(), p.shown);
    }
    EXPECT_FALSE(tip->playing());
    Time::SetTimeScale(1);
}

TEST_F(TipTextTest, AShowDuringAToastStartsOverFromTheStartPosition) {
    tip->Show("first");
    d.Seconds(1.0f);
    ASSERT_NEAR(y(), 150, 1e-3f);
    tip->Show("second");
    EXPECT_EQ(label->text, "second");
    EXPECT_NEAR(y(), 100, 1e-3f);  // not 50 units higher each time
    EXPECT_EQ(group->alpha, 0);
    // The first toast would have ended 1.5 s from here: it must not hide the second one.
    d.Seconds(2.0f);
    EXPECT_TRUE(shown());
    EXPECT_NEAR(y(), 150, 1e-3f);
    d.Seconds(0.6f);
    EXPECT_FALSE(shown());
    EXPECT_NEAR(y(), 100, 1e-3f);
}

// Both auto-play variants on their skeletons, made the same way.
template <class Play>
struct Rig;
template <>
struct Rig<SkeletonAnimationAutoPlay> {
    using Skeleton = SkeletonAnimation;
    static Skeleton* Make(GameObject* go, const std::string& anim, bool loop) {
        auto* s = go->AddComponent<SkeletonAnimation>();
        s->AnimationName = anim;
        s->loop = loop;
        s->state().SetAnimation(0, anim, loop);
        return s;
    }
};
template <>
struct Rig<SkeletonGraphicAutoPlay> {
    using Skeleton = SkeletonGraphic;
    static Skeleton* Make(GameObject* go, const std::string& anim, bool loop) {
        auto* s = go->AddComponent<SkeletonGraphic>();
        s->startingAnimation = anim;
        s->startingLoop = loop;
        s->state().SetAnimation(0, anim, loop);
        return s;
    }
};

template <class Play>
struct AutoPlayTest : ::testing::Test {
    Driver d{DriverOptions{.dt = kDt}};
    GameObject* go = GameObject::CreateWith<RectTransform>("Spine");
    typename Rig<Play>::Skeleton* skeleton = Rig<Play>::Make(go, "looping", true);
    Play* play = go->template AddComponent<Play>();
    TrackEntry* current() { return skeleton->state().GetCurrent(0); }
};

using Variants = ::testing::Types<SkeletonAnimationAutoPlay, SkeletonGraphicAutoPlay>;
TYPED_TEST_SUITE(AutoPlayTest, Variants);

TYPED_TEST(AutoPlayTest, ShowingAgainRestartsTheAnimationOneFrameLater) {
    EXPECT_EQ(this->play->animationName(), "looping");
    EXPECT_TRUE(this->play->loop());
    this->d.Seconds(0.5f);
    this->go->SetActive(false);
    this->d.Frames(5);
    this->go->SetActive(true);
    const float before = this->current()->trackTime;
    EXPECT_GT(before, 0.4f);  // still where it was hidden, in the frame of showing
    this->d.Frame();
    ASSERT_TRUE(this->current());
    EXPECT_LE(this->current()->trackTime, kDt + 1e-4f);
    EXPECT_EQ(this->current()->animationName, "looping");
    EXPECT_TRUE(this->current()->loop);

    // Without playStart a showing leaves the animation running on.
    this->play->playStart = false;
    this->d.Seconds(0.3f);
    this->go->SetActive(false);
    this->go->SetActive(true);
    this->d.Frames(2);
    EXPECT_GT(this->current()->trackTime, 0.25f);
}

TYPED_TEST(AutoPlayTest, EveryCompletedLoopRaisesTheCompletionEvent) {
    int completed = 0;
    this->play->onCompleteEvent.Add(Event<>::Handler::Lambda([&] { ++completed; }));
    this->d.Seconds(3.1f);  // "looping" lasts one second
    EXPECT_EQ(completed, 3);
}

TYPED_TEST(AutoPlayTest, SetAnimationRestartsOnlyForAnotherName) {
    this->d.Seconds(0.4f);
    TrackEntry* entry = this->current();
    this->play->SetAnimation("looping");
    EXPECT_EQ(this->current(), entry);
    EXPECT_GT(this->current()->trackTime, 0.3f);

    this->play->SetAnimation("click");
    ASSERT_TRUE(this->current());
    EXPECT_EQ(this->current()->animationName, "click");
    EXPECT_EQ(this->current()->trackTime, 0);
    EXPECT_TRUE(this->current()->loop);  // the remembered loop flag
    EXPECT_EQ(this->play->animationName(), "click");
    // The next showing plays the new name.
    this->d.Seconds(0.3f);
    this->go->SetActive(false);
    this->go->SetActive(true);
    this->d.Frame();
    EXPECT_EQ(this->current()->animationName, "click");
    EXPECT_LE(this->current()->trackTime, kDt + 1e-4f);
}

TEST(AutoPlayWithoutSkeletonTest, DoesNothing) {
    Driver d;
    GameObject* go = GameObject::CreateWith<RectTransform>("Bare");
    auto* play = go->AddComponent<SkeletonGraphicAutoPlay>();
    EXPECT_FALSE(play->hasAnimation());
    play->SetAnimation("click");
    EXPECT_EQ(play->animationName(), "");
    go->SetActive(false);
    go->SetActive(true);
    d.Frames(2);
    GameObject::Destroy(go);
    d.Frame();
}

}  // namespace

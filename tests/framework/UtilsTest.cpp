/*
 * Checks number labels, random picks, lookups, delayed calls and curve movement. The lookup and
 * random tests call the helpers directly and compare results, while the delay and curve tests
 * share a fixture whose Driver advances frames, because coroutines and tweens progress only as
 * frames run. Objects live in the global World, so a test that creates them ends with
 * World::Reset, in the fixture's TearDown or by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/util/BezierUtils.h"
#include "framework/util/Utils.h"

using namespace engine;
using namespace VektaFramework;

namespace {

TEST(UtilsTest, ConvertToSymbol) {
    // The suffix is picked before rounding, so 999999 stays in thousands and shows as 1000K, not
    // 1M. Below 1000 the value is rounded to a whole number even when decimals are asked for:
    // 999.6 gives 1000. Exact halves go to the even digit: 1250 is 1.25K and shows 1.2K, and 2.5
    // shows 2.
    struct Case {
        double data;
        int decimals;
        const char* text;
    } cases[] = {
        {999, 2, "999"},   {1500, 1, "1.5K"},  {2500000, 0, "2M"}, {1e15, 0, "1AA"}, {1250, 1, "1.2K"},
        {1350, 1, "1.4K"}, {999.6, 2, "1000"}, {0, 2, "0"},        {1000, 0, "1K"},  {999999, 1, "1000K"},
        {-1500, 1, "-2K"}, {1e12, 0, "1T"},    {2.5, 0, "2"},      {1e18, 0, "1AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::ConvertToSymbol(c.data, c.decimals), c.text) << c.data;
    const auto& s = Utils::numberSymbols();
    // Five entries (indexes 0 to 4) come before the letter pairs, and 26 * 26 = 676 pairs follow,
    // 681 in all. AA is therefore index 5, BA is 5 + 26 = 31 and ZZ is 680.
    ASSERT_EQ(s.size(), 681u);
    EXPECT_EQ(s[4], "T");
    EXPECT_EQ(s[5], "AA");
    EXPECT_EQ(s[31], "BA");
    EXPECT_EQ(s[680], "ZZ");
    EXPECT_FALSE(Utils::ConvertToSymbol(1e308, 0).empty());  // beyond the table: last suffix, no crash
}

TEST(UtilsTest, RandomChoiceAndShuffleKeepTheElements) {
    Random::InitState(5);
    std::vector<int> one{42}, none;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Utils::GetRandom(one), 42);
    // An empty list and a null pointer both give a value-initialised element, 0 for int, so a
    // caller can't tell this from a list that holds 0.
    EXPECT_EQ(Utils::GetRandom(none), 0);
    const std::vector<int>* absent = nullptr;
    EXPECT_EQ(Utils::GetRandom(absent), 0);
    EXPECT_FALSE(Utils::ListRandom(absent).has_value());
    std::vector<int> multi{1, 1, 2, 3, 3, 3};
    auto shuffled = Utils::ListRandom(multi);
    // The shuffled order is free. Sorting it and comparing with the already ascending input proves
    // that the duplicates survive too.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, multi);
    std::string digits = Utils::GetRandomNumberString(12);
    EXPECT_EQ(digits.size(), 12u);
    EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), ::isdigit));
    EXPECT_FLOAT_EQ(Utils::Pow(2, 10), 1024);
    EXPECT_FLOAT_EQ(Utils::Pow(3, 0), 1);
    // A negative exponent gives 1, as zero does, and not 1/9.
    EXPECT_FLOAT_EQ(Utils::Pow(3, -2), 1);
}

enum class Mode { Easy, Hard };

TEST(UtilsTest, LookUps) {
    auto m = Utils::StringToEnum<Mode>("Hard", {{"Easy", Mode::Easy}, {"Hard", Mode::Hard}});
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(*m, Mode::Hard);
    EXPECT_FALSE(Utils::StringToEnum<Mode>("hard", {{"Easy", Mode::Easy}, {"Hard", Mode::Hard}}).has_value());
    // The first match in list order wins: 4, although 6 also passes. Without a match the optional
    // is empty.
    EXPECT_EQ(Utils::GFind(std::vector<int>{1, 4, 6}, [](int v) { return v > 3; }), 4);
    EXPECT_FALSE(Utils::GFind(std::vector<int>{1}, [](int v) { return v > 3; }).has_value());

    Driver d;
    struct Tag : Component {};
    auto* root = GameObject::Create("root");
    Tag* tag = root->AddComponent<Tag>();
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    // The search climbs from leaf through mid to root. It begins at the object itself, which is
    // why asking for a Transform returns the leaf's own.
    EXPECT_EQ(Utils::FindInParents<Tag>(leaf), tag);
    EXPECT_EQ(Utils::FindInParents<Tag>(nullptr), nullptr);
    EXPECT_EQ(Utils::FindInParents<Transform>(leaf), leaf->transform());
    World::Reset();
}

class DelayTest : public ::testing::Test {
protected:
    void TearDown() override { World::Reset(); }
    Driver driver;
};

TEST_F(DelayTest, DelayInvokeWaitsGameOrRealTimeAndDiesWithItsOwner) {
    struct Owner : Component {};
    auto* owner = GameObject::Create("o")->AddComponent<Owner>();
    int game = 0, real = 0, cancelled = 0;
    Utils::DelayInvoke(
        owner, 1.0f, [&] { ++game; }, false);
    Utils::DelayInvoke(
        owner, 1.0f, [&] { ++real; }, true);
    // With the game clock stopped, 1.5 s of frames passes the one-second real-time delay and
    // leaves the game-time one waiting for its full second.
    Time::SetTimeScale(0);
    driver.Seconds(1.5f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Time::SetTimeScale(1);
    driver.Seconds(1.1f);
    EXPECT_EQ(game, 1);
    driver.Frames(2);
    EXPECT_EQ(owner->RunningCoroutines(), 0);  // each ends one frame after its call
    Utils::DelayInvoke(owner, 0.5f, [&] { ++cancelled; });
    // Deactivating the owner ends the pending call for good. Reactivating it doesn't resume the
    // wait, even though another full second passes.
    owner->gameObject()->SetActive(false);
    driver.Seconds(1);
    owner->gameObject()->SetActive(true);
    driver.Seconds(1);
    EXPECT_EQ(cancelled, 0);
    Utils::DelayInvoke(owner, 0.0f, nullptr);  // no call set: nothing to run, no crash
    driver.Frames(2);
}

TEST_F(DelayTest, QuadraticBezierVisitsTheSampledCurvePoints) {
    auto* go = GameObject::Create("mover");
    go->transform()->SetPosition({0, 0, 0});
    const Vector3 c{0, 3, 0}, e{3, 0, 0};
    // Three samples are taken at t = 1/3, 2/3 and 1, so the start point isn't among them. The
    // quadratic formula gives (1/3, 4/3), (4/3, 4/3) and (3, 0).
    auto tween = BezierUtils::DoBezier(go->transform(), c, e, 1.0f, 3);
    ASSERT_NE(tween, nullptr);
    auto* move = go->GetComponent<BezierMove>();
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->points().size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const Vector3 want = BezierUtils::Bezier2({0, 0, 0}, c, e, k / 3.0f);
        EXPECT_NEAR(move->points()[k - 1].x, want.x, 1e-5);
        EXPECT_NEAR(move->points()[k - 1].y, want.y, 1e-5);
    }
    // Along the way the object passes near the middle sample and ends exactly on the end point.
    float closest = 1e9f;
    // 80 frames of 1/60 s make about 1.33 s, enough for the one-second tween to finish.
    for (int f = 0; f < 80; ++f) {
        driver.Frame(1.0f / 60);
        const Vector3 p = go->transform()->position();
        const Vector3 d = p - move->points()[1];
        closest = std::min(closest, std::sqrt(d.x * d.x + d.y * d.y));
    }
    EXPECT_LT(closest, 0.05f);
    EXPECT_NEAR(go->transform()->position().x, 3, 1e-5);
    EXPECT_NEAR(go->transform()->position().y, 0, 1e-5);
    EXPECT_FALSE(Tweens::IsTweening(go->transform()));
    // Cubic, same start and end handles: a straight line sampled evenly in t.
    auto* mv = BezierUtils::DoBezier(go->transform(), Vector3{3, 0, 0}, Vector3{0, 0, 0}, Vector3{0, 0, 0}, 0.5f, 2)
                   ? go->GetComponent<BezierMove>()
                   : nullptr;
    ASSERT_NE(mv, nullptr);
    EXPECT_FLOAT_EQ(mv->pointCount(), 2);
    // The first of two samples is t = 0.5, halfway between x = 3 and x = 0.
    EXPECT_NEAR(mv->points()[0].x, 1.5f, 1e-5);
}

}  // namespace

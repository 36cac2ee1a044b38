/*
 * Checks when each kind of singleton is created, found, replaced or refused, and then the
 * once-per-second tick of UpdateManager. Hooks append to the global g_calls, which SetUp clears,
 * so a test can compare their exact order. World::Reset in TearDown discards both the objects and
 * the singletons' static state, so each test starts with no instance. The tick tests pass explicit
 * frame lengths, and their expected counts are sums of those lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/core/Singleton.h"
#include "framework/core/UpdateManager.h"

using namespace engine;
using namespace VektaFramework;

namespace {

std::vector<std::string> g_calls;

class Mgr : public SceneSingleton<Mgr> {
public:
    Mgr* seenInAwake = nullptr;

protected:
    void OnAwake() override {
        g_calls.push_back("OnAwake");
        // Instance must already know this object here; otherwise the nested call would start
        // creating another one.
        seenInAwake = Instance();  // re-entrant call while Instance is creating us
    }
    void OnCreate() override { g_calls.push_back("OnCreate"); }
    void OnStart() override { g_calls.push_back("OnStart"); }
};

class Placed : public SceneSingleton<Placed> {
protected:
    void OnCreate() override { g_calls.push_back("Placed.OnCreate"); }
};

class Lone : public EntitySingleton<Lone> {};
class Simple : public SimpleSingleton<Simple> {};

struct Tuning : ScriptableSingleton<Tuning> {
    int lives = 3;
    std::string title = "default";
};

struct Plain : Singleton<Plain> {
    int made = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    void TearDown() override { World::Reset(); }
    Driver driver;
};

TEST_F(SingletonTest, CreatedInstanceSeesAwakeCreateThenStartAndIsReentrant) {
    Mgr* m = Mgr::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->seenInAwake, m);
    EXPECT_EQ(m->gameObject()->name(), "Mgr");
    // Awake and create hooks have run by the time Instance returns, while OnStart waits for the
    // next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnAwake", "OnCreate"}));
    driver.Frame();
    EXPECT_EQ(g_calls.back(), "OnStart");
    EXPECT_EQ(Mgr::Instance(), m);
    EXPECT_EQ(World::FindObjectsOfType<Mgr>().size(), 1u);
}

TEST_F(SingletonTest, PlacedInstanceIsFoundSurvivesSceneLoadsAndGetsNoCreateHook) {
    // The scene makes this one, so Instance only finds it. Placed logs nothing but OnCreate, so an
    // empty g_calls at the end proves that hook was not run.
    SceneManager::RegisterScene(0, "A", [] { GameObject::Create("placed")->AddComponent<Placed>(); });
    SceneManager::RegisterScene(1, "B", [] {});
    SceneManager::LoadScene(0);
    driver.Frame();
    Placed* p = Placed::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->name(), "placed");
    SceneManager::LoadScene(1);
    driver.Frames(2);
    EXPECT_EQ(Placed::Instance(), p);
    EXPECT_TRUE(Exists(p));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SingletonTest, DestroyedInstanceYieldsNoneAndIsNeverRecreated) {
    Mgr* m = Mgr::Instance();
    Object::Destroy(m->gameObject());
    driver.Frame();
    EXPECT_EQ(Mgr::Instance(), nullptr);
    // The null above is not enough: this also shows that asking did not quietly make a new object.
    EXPECT_EQ(World::FindObjectsOfType<Mgr>().size(), 0u);
}

TEST_F(SingletonTest, SecondWakingInstanceReplacesTheFirstWhichStaysAlive) {
    Mgr* first = Mgr::Instance();
    // Waking is what claims the slot, so the newer component takes over although the first is not
    // destroyed.
    Mgr* second = GameObject::Create("again")->AddComponent<Mgr>();
    EXPECT_EQ(Mgr::Instance(), second);
    EXPECT_TRUE(Exists(first));
}

TEST_F(SingletonTest, EntitySingletonMakesABareObjectOnceAndNeverRetries) {
    Lone* l = Lone::Instance();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->gameObject()->name(), "Lone");
    Object::Destroy(l->gameObject());
    driver.Frame();
    EXPECT_EQ(Lone::Instance(), nullptr);
    // Asked twice because the first null answer must not clear the way for a new object on the
    // second call.
    EXPECT_EQ(Lone::Instance(), nullptr);
}

TEST_F(SingletonTest, SimpleSingletonIsOnlyWhatASceneHolds) {
    // This kind never creates itself, so asking too early gives null and leaves the world empty.
    EXPECT_EQ(Simple::Instance(), nullptr);
    EXPECT_EQ(World::FindObjectsOfType<Simple>().size(), 0u);
    Simple* s = GameObject::Create("s")->AddComponent<Simple>();
    EXPECT_EQ(Simple::Instance(), s);
}

TEST_F(SingletonTest, ScriptableAndPlainSingletonsAreDefaultAndStable) {
    Tuning* t = Tuning::Instance();
    EXPECT_EQ(t->lives, 3);
    EXPECT_EQ(t->title, "default");
    t->lives = 9;
    EXPECT_EQ(Tuning::Instance(), t);
    EXPECT_EQ(Tuning::Instance()->lives, 9);
    Plain* p = Plain::Instance();
    EXPECT_EQ(Plain::Instance(), p);
    World::Reset();  // every test starts from fresh statics
    EXPECT_EQ(Tuning::Instance()->lives, 3);
}

// ---- once-per-second tick ----

int g_ticks = 0;
struct Ticker : UpdatableBehaviour {
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

TEST_F(SingletonTest, TickDispatchesAtOnceThenOncePerGameSecondAndHoldsWhilePaused) {
    // A global counter lets the callback do without captures, but it has to be zeroed by hand.
    g_ticks = 0;
    auto* um = UpdateManager::Instance();
    um->AddEvent(UpdateManager::Action::Lambda([] { ++g_ticks; }));
    driver.Frame(0.1f);
    EXPECT_EQ(g_ticks, 1);  // the timer starts full
    driver.Frames(2);
    // With the two default frames of 1/60 s this makes about 0.53 s since the dispatch, short of a
    // full second.
    driver.Frame(0.25f);
    driver.Frame(0.25f);
    EXPECT_EQ(g_ticks, 1);
    Time::SetTimeScale(0);
    // 25 s of frames at time scale 0 add nothing to the timer.
    for (int i = 0; i < 100; ++i) driver.Frame(0.25f);
    EXPECT_EQ(g_ticks, 1);
    Time::SetTimeScale(1);
    driver.Frame(0.25f);  // 0.75 of the second (the two 1/60 frames aside)
    EXPECT_EQ(g_ticks, 1);
    driver.Frame(0.3f);  // past the second: one dispatch, the surplus is dropped
    EXPECT_EQ(g_ticks, 2);
    for (int i = 0; i < 3; ++i) driver.Frame(0.3f);
    EXPECT_EQ(g_ticks, 2);  // 0.9 s since the dispatch
    driver.Frame(0.1f);
    EXPECT_EQ(g_ticks, 3);
}

TEST_F(SingletonTest, UpdatableTicksOnEachEnableAndOncePerDispatch) {
    auto* go = GameObject::Create("t");
    auto* t = go->AddComponent<Ticker>();
    EXPECT_EQ(t->ticks, 1);  // at enabling
    driver.Frame(0.1f);      // first dispatch
    EXPECT_EQ(t->ticks, 2);
    go->SetActive(false);
    go->SetActive(true);
    // Each enabling ticks at once, without waiting for a dispatch: 1 on adding, 2 at the first
    // dispatch, 3 here.
    EXPECT_EQ(t->ticks, 3);
    // Four frames of 0.25 s make one dispatch. Had enabling again registered it a second time, the
    // count would be 5, not 4.
    for (int i = 0; i < 4; ++i) driver.Frame(0.25f);
    EXPECT_EQ(t->ticks, 4);  // registered once, not twice
    go->SetActive(false);
    // Another full second passes, but a disabled component is no longer called.
    for (int i = 0; i < 4; ++i) driver.Frame(0.25f);
    EXPECT_EQ(t->ticks, 4);
}

TEST_F(SingletonTest, AFailingCallbackSkipsTheRestAndRetriesNextFrame) {
    int after = 0;
    bool fail = true;
    auto* um = UpdateManager::Instance();
    um->AddEvent(UpdateManager::Action::Lambda([&] {
        if (fail) throw std::runtime_error("boom");
    }));
    um->AddEvent(UpdateManager::Action::Lambda([&] { ++after; }));
    driver.Frame(0.01f);
    EXPECT_EQ(after, 0);
    // The timer stays full after the throw, so the next frame dispatches again, although only 0.01
    // s has passed, instead of waiting a second.
    EXPECT_FLOAT_EQ(um->timer(), 1.0f);
    fail = false;
    driver.Frame(0.01f);
    EXPECT_EQ(after, 1);
}

}  // namespace

/*
 * Follows pooled objects through simulated time: PoolManager hands out copies, they come back by
 * hand or by their own timer, and a periodic sweep destroys those left idle too long. The Driver
 * moves the clock, so each expectation depends on the seconds run before it. SetUp must write the
 * catalogue and register the templates before the first copy is requested.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolObject.h"
#include "support/TempFolder.h"

using namespace engine;
using namespace VektaFramework;

namespace {

struct Label : Component {};

// A catalogue with two pooled templates: a plain "Cell" and a self-returning "Spark".
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Resources/ResManager.json", R"({"dic":[{"key":"GameObject","values":["Cell","Spark"]}]})");
        Application::SetAssetPath(dir.str());
        Prefabs::Register("Cell", [](GameObject* root) {
            root->AddComponent<PoolObject>()->poolName = "cells";
            root->AddComponent<Label>();
        });
        Prefabs::Register("Spark", [](GameObject* root) {
            auto* po = root->AddComponent<PoolObject>();
            po->autoRecycle = true;
            po->duration = 1.5f;
            po->stopAction = StopAction::Recycle;
            // Read when the template function runs, not when it is registered, so a test has to
            // set the flag before it makes a copy.
            po->unscaleTime = unscaled;
        });
    }
    void TearDown() override { World::Reset(); }
    // Gives null both when no object came back and when it has no PoolObject. No parent is passed,
    // so the pool chooses where the copy hangs.
    PoolObject* Make(const std::string& name, bool active = true) {
        GameObject* go = PoolManager::Instance()->CreateObject(name, active, nullptr, "");
        return go ? go->GetComponent<PoolObject>() : nullptr;
    }
    // Static so that the template lambda can read it without a capture. It therefore outlives the
    // fixture, and a test that changes it must set it back.
    inline static bool unscaled = false;
    TempFolder dir{"ts-pool-assets"};
    Driver driver;
};

TEST_F(PoolTest, RecycledCopyIsReusedOnlyAfterTheGuard) {
    PoolObject* a = Make("Cell");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Cell");
    EXPECT_EQ(a->transform()->parent()->name(), "cells");  // grouped under PoolTemp
    EXPECT_EQ(a->transform()->parent()->parent()->name(), "PoolTemp");
    a->Recycle();
    EXPECT_TRUE(a->IsInPool());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    PoolObject* b = Make("Cell");  // same frame: the 0.1 s guard holds
    EXPECT_NE(b, a);
    EXPECT_TRUE(a->IsInPool());
    driver.Seconds(0.2f);
    PoolObject* c = Make("Cell");
    EXPECT_EQ(c, a);
    EXPECT_FALSE(a->IsInPool());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    a->Recycle();
    a->Recycle();  // twice is still once in the list
    // b is still out, so a is the only idle copy. A second entry for a would make this 2 and could
    // hand one object to two callers.
    EXPECT_EQ(PoolManager::Instance()->IdleCount("Cell"), 1);
}

TEST_F(PoolTest, UnknownNameGivesEmptyCopiesAndTypedRequestGivesNone) {
    GameObject* go = PoolManager::Instance()->CreateObject("Nothing", true, nullptr, "");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<PoolObject>(), nullptr);
    EXPECT_EQ(PoolManager::Instance()->CreateObject<Label>("Nothing", true, nullptr, ""), nullptr);
    EXPECT_NE(PoolManager::Instance()->CreateObject<Label>("Cell", true, nullptr, ""), nullptr);
}

TEST_F(PoolTest, AutomaticReturnCountsFromEachShowingAndWaitsWhileHidden) {
    PoolObject* s = Make("Spark", false);
    driver.Seconds(3);
    EXPECT_FALSE(s->IsInPool());  // hidden copies do not count down
    s->gameObject()->SetActive(true);
    driver.Seconds(1.0f);
    s->gameObject()->SetActive(false);  // hidden early: the pending return is dropped
    s->gameObject()->SetActive(true);
    // Shown for 2 s in total by now, more than the 1.5 s duration, but only 1 s since the last
    // showing. The next 0.6 s brings that to 1.6 s and the copy returns.
    driver.Seconds(1.0f);
    EXPECT_FALSE(s->IsInPool());
    driver.Seconds(0.6f);
    EXPECT_TRUE(s->IsInPool());
}

TEST_F(PoolTest, UnscaledReturnRunsWhileGameTimeIsPaused) {
    for (bool realTime : {false, true}) {
        unscaled = realTime;
        // The fixture has already run this once before the first turn, so writing the catalogue
        // and registering the same names again has to be harmless.
        SetUp();
        PoolObject* s = Make("Spark");
        Time::SetTimeScale(0);
        // Two seconds outlast the 1.5 s duration, so with game time stopped only the copy that
        // counts real time can have returned.
        driver.Seconds(2);
        EXPECT_EQ(s->IsInPool(), realTime) << "unscaled " << realTime;
        Time::SetTimeScale(1);
        World::Reset();
    }
    unscaled = false;
}

TEST_F(PoolTest, SweepDestroysExpiredIdleCopiesIncludingNeighbours) {
    PoolObject* a = Make("Cell");
    PoolObject* b = Make("Cell");
    PoolObject* keep = Make("Cell");
    // A Ptr turns false once its object is destroyed, whereas the raw pointers would dangle and
    // could not be checked after the sweep.
    Ptr<PoolObject> ra(a), rb(b);
    a->Recycle();
    b->Recycle();
    driver.Seconds(100);
    keep->Recycle();  // idle only 30 s at the 130 s sweep
    // The clock ends at 131 s. At the 130 s sweep a and b have been idle for 130 s, and removing
    // one must not make the sweep skip the other.
    driver.Seconds(31);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(keep->IsInPool());
}

TEST_F(PoolTest, AutoDestroyCopyGoesAtTheFirstSweepAfterItsInterval) {
    PoolObject* a = Make("Cell");
    a->autoDestroy = true;
    a->destroyInterval = 5;
    Ptr<PoolObject> ra(a);
    driver.Seconds(4);  // sweep timer at 4 s
    a->Recycle();
    // Returned at 4 s with an interval of 5 s, the copy expires at 9 s but stays until the next
    // sweep.
    driver.Seconds(6.5f);  // the sweep at 10 s sees 6 s idle
    EXPECT_FALSE(ra);
}

TEST_F(PoolTest, ExternalRecycleParksAnyObjectWithoutPooling) {
    auto* go = GameObject::Create("loose");
    PoolMgrExternal::Recycle(go);
    ASSERT_NE(go->GetComponent<PoolObject>(), nullptr);
    EXPECT_FALSE(go->activeSelf());
    // Parked directly under the manager, not in a named group below PoolTemp as copies of "Cell"
    // are.
    EXPECT_EQ(go->transform()->parent(), PoolManager::Instance()->transform());
    EXPECT_FALSE(go->GetComponent<PoolObject>()->IsInPool());  // never handed out: not reused
}

}  // namespace

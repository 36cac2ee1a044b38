/*
 * Checks when component hooks run, when destroyed objects disappear, and how scenes, transforms,
 * time and references behave from frame to frame. The tests build objects in a shared World and
 * advance it with a Driver, whose frames run the updates and then carry out deferred destruction.
 * Several components write short entries through g_log, and the tests compare the whole log with
 * an expected sequence. The fixture points g_log at its own vector for each test and must reset
 * the World before clearing it. The reference test at the end works without the fixture and resets
 * the World itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Does not own the vector. The hooks use it without a null check, so the logging components may
// run only while the fixture has it set.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component {
    std::string tag = "r";
    // Logged by Awake, which shows whether a field was set before or after the component woke.
    int value = 0;
    void Awake() override { g_log->push_back(tag + ".Awake(" + std::to_string(value) + ")"); }
    void OnEnable() override { g_log->push_back(tag + ".OnEnable"); }
    void Start() override { g_log->push_back(tag + ".Start"); }
    void Update() override { g_log->push_back(tag + ".Update"); }
    void OnDisable() override { g_log->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log->push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override {
        // The reset comes first because objects left in the World may still log from their disable
        // and destroy hooks.
        World::Reset();
        g_log = nullptr;
    }
    std::vector<std::string> log;
    Driver driver;
};

TEST_F(LifecycleTest, HooksRunInOrderAndHiddenObjectsGetNoUpdates) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake(0)", "r.OnEnable"}));
    driver.Frame();
    driver.Frame();
    go->SetActive(false);
    driver.Frame();
    go->SetActive(true);
    driver.Frame();
    // The hidden frame adds no entry, and showing the object again repeats OnEnable but neither
    // Awake nor Start.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake(0)", "r.OnEnable", "r.Start", "r.Update", "r.Update", "r.OnDisable",
                                             "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesWhenFirstShown) {
    auto* parent = GameObject::Create("p");
    // The child is never switched off itself; it counts as inactive only through its parent.
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>();
    driver.Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // No frame runs after the parent is shown, so waking must happen inside SetActive.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake(0)", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndReadsAsAbsentAfter) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("child", go->transform());
    auto* rec = child->AddComponent<Recorder>();
    Ptr<GameObject> ref(go);
    Ptr<Recorder> recRef(rec);
    // Only the parent is destroyed, yet the reference to the child's component must also read as
    // absent afterwards.
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there during the frame
    driver.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(log.back(), "r.OnDestroy");
    EXPECT_EQ(World::FindObjectOfType<Recorder>(), nullptr);
}

// Updates and late updates of a changing world: in creation order, a component made during an
// update gets its first update in the next frame, one destroyed immediately gets none after, and
// one destroyed at the frame's end still finishes that frame. A plain component with no update
// of its own never shows.
struct Ticker : Component {
    std::string tag;
    void Update() override { g_log->push_back(tag + ".U"); }
    void LateUpdate() override { g_log->push_back(tag + ".L"); }
};
struct Quiet : Component {};
struct UpdateSpawner : Component {
    int frame = 0;
    Ptr<Ticker> deferred, immediate;
    void Update() override {
        ++frame;
        g_log->push_back("s.U" + std::to_string(frame));
        // The new ticker is made in the middle of frame 1, so neither its update nor its late
        // update shows there; "n.U" first appears in frame 2.
        if (frame == 1) {
            GameObject* go = GameObject::Create("n");
            go->AddComponent<Quiet>();
            go->AddComponent<Ticker>()->tag = "n";
        }
        // Both targets come after the spawner in creation order. The immediate one loses its frame
        // 2 update, so no "i.U" follows "s.U2", while the deferred one still logs "d.U" and "d.L".
        if (frame == 2) {
            Object::Destroy(deferred.get());
            Object::DestroyImmediate(immediate.get());
        }
    }
};

TEST_F(LifecycleTest, UpdatesFollowComponentsMadeAndDestroyedDuringFrames) {
    auto* a = GameObject::Create("a")->AddComponent<Ticker>();
    a->tag = "a";
    auto* s = GameObject::Create("s")->AddComponent<UpdateSpawner>();
    auto* d = GameObject::Create("d")->AddComponent<Ticker>();
    d->tag = "d";
    auto* i = GameObject::Create("i")->AddComponent<Ticker>();
    i->tag = "i";
    s->deferred = Ptr<Ticker>(d);
    s->immediate = Ptr<Ticker>(i);
    for (int f = 0; f < 3; ++f) driver.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.U", "s.U1", "d.U", "i.U", "a.L", "d.L", "i.L",  // frame 1
                                             "a.U", "s.U2", "d.U", "n.U", "a.L", "d.L", "n.L",  // frame 2
                                             "a.U", "s.U3", "n.U", "a.L", "n.L"}));             // frame 3
}

TEST_F(LifecycleTest, ConstructionScopeWakesAfterFieldsAreSet) {
    {
        // Holds back Awake and OnEnable until the closing brace, so Awake logs 42 and not the
        // default 0.
        ConstructionScope scope;
        auto* go = GameObject::Create("a");
        auto* r = go->AddComponent<Recorder>();
        r->value = 42;
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake(42)", "r.OnEnable"}));
}

TEST_F(LifecycleTest, TemplatesAreBuiltWithFieldsBeforeAwakeAndPrototypesStayHidden) {
    Prefabs::Register("Thing", [](GameObject* root) {
        auto* r = root->AddComponent<Recorder>();
        // Set after AddComponent, yet the copy must log Awake(7): the value has to be in place
        // before the copy wakes.
        r->value = 7;
        GameObject::Create("Child", root->transform());
    });
    auto* proto = Prefabs::Prototype("Thing");
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->GetComponent<Recorder>()->value, 7);
    EXPECT_TRUE(log.empty());  // prototypes never wake
    // Searching by name must not return the prototype, even though it exists.
    EXPECT_EQ(GameObject::Find("Thing"), nullptr);
    auto* copy = Instantiate(proto);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Thing(Clone)");
    EXPECT_NE(copy->transform()->Find("Child"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake(7)", "r.OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndReportsProgress) {
    // Each scene has an index and a name; the test loads the first by index and the second by
    // name.
    SceneManager::RegisterScene(0, "A", [] { GameObject::Create("fromA"); });
    SceneManager::RegisterScene(1, "B", [] { GameObject::Create("fromB"); });
    SceneManager::LoadScene(0);
    driver.Frame();
    ASSERT_NE(GameObject::Find("fromA"), nullptr);
    auto* keeper = GameObject::Create("keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    int loaded = 0;
    SceneManager::sceneLoaded() +=
        Delegate<void(Scene, LoadSceneMode)>::Lambda([&](Scene s, LoadSceneMode) { loaded = s.buildIndex; });
    auto op = SceneManager::LoadSceneAsync("B");
    // Holds the load at 0.9 and not done, however many frames pass. Once allowed, a single frame
    // completes the switch.
    op->allowSceneActivation = false;
    driver.Frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    driver.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(GameObject::Find("fromA"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
}

TEST_F(LifecycleTest, TransformKeepsWorldPositionWhenReparented) {
    auto* a = GameObject::Create("a");
    // With the parent at x 1 and scale 2, world x 5 becomes local x (5 - 1) / 2 = 2, and a world
    // scale of 1 becomes 0.5.
    a->transform()->SetLocalPosition({1, 2, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    auto* b = GameObject::Create("b");
    b->transform()->SetPosition({5, 6, 0});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().x, 5, 1e-5);
    EXPECT_NEAR(b->transform()->position().y, 6, 1e-5);
    EXPECT_NEAR(b->transform()->localPosition().x, 2, 1e-5);
    EXPECT_NEAR(b->transform()->localScale().x, 0.5f, 1e-5);
    auto* c = GameObject::Create("c");
    c->transform()->SetLocalPosition({1, 1, 0});
    // Passing false keeps the local position instead, so world x becomes 1 + 2 * 1 = 3.
    c->transform()->SetParent(a->transform(), false);
    EXPECT_NEAR(c->transform()->position().x, 3, 1e-5);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), c->transform());
    // A zero z scale (as board cells have) does not break world positions.
    a->transform()->SetLocalScale({1, 1, 0});
    // The parent is still at x 1, now with scale 1, so world x 0 gives local x -1.
    c->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform()->localPosition().x, -1, 1e-5);
}

// The draw order reads only the depth of each world position: it is exactly position().z, through
// rotated, scaled and flattened parents (the float values that give rounding).
TEST_F(LifecycleTest, TheDepthAloneEqualsTheWorldPositionsDepthExactly) {
    Transform* parent = nullptr;
    // Each level is the child of the one before, so these scales accumulate, including a flat one
    // and a mirrored one.
    const Vector3 scales[] = {{1.1f, 0.9f, 0.3f}, {2, 2, 1.7f}, {1, 1, 0}, {-1, 1, 0.123f}, {1, 1, 3.3f}};
    const float depths[] = {0.1f, -7.77f, 3.333f, 0.3f, -0.01f};
    std::vector<Transform*> chain;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("level" + std::to_string(i), parent);
        go->transform()->SetLocalPosition({0.5f * static_cast<float>(i), 1.25f, depths[i]});
        go->transform()->SetLocalScale(scales[i]);
        go->transform()->SetLocalRotationZ(17.0f * static_cast<float>(i));
        chain.push_back(go->transform());
        parent = go->transform();
    }
    for (Transform* t : chain) {
        SCOPED_TRACE(t->name());
        // Compared for exact equality, not nearness, so positionZ must round just as position()
        // does. Changing the arithmetic of only one of them can break this.
        EXPECT_EQ(t->positionZ(), t->position().z);
    }
}

TEST_F(LifecycleTest, TimeScaleZeroPausesGameTimeButNotRealTime) {
    driver.Frames(60);
    const float t = Time::time();
    Time::SetTimeScale(0);
    driver.Frames(60);
    EXPECT_FLOAT_EQ(Time::time(), t);
    // The 120 frames make 2 seconds of real time, which is 1/60 second a frame; game time stops
    // after the first 60.
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-3);
    EXPECT_EQ(Time::frameCount(), 120);
}

}  // namespace

namespace {

struct Linked : engine::Component {
    engine::Ptr<Linked> other;
    engine::Ptr<engine::GameObject> owner;
};

TEST(PtrTest, ReferencesBetweenObjectsDoNotKeepThemAliveButAssetsAreShared) {
    engine::Driver driver;
    auto* a = engine::GameObject::Create("a")->AddComponent<Linked>();
    auto* b = engine::GameObject::Create("b")->AddComponent<Linked>();
    // The two components refer to each other, a cycle that would keep both alive if these
    // references owned their targets.
    a->other = b;
    b->other = a;
    a->owner = a->gameObject();  // even a reference to its own object
    // These watch the memory itself: a Ptr that reads as absent shows only that the object was
    // destroyed, not that it was freed.
    std::weak_ptr<engine::Object> watchA = a->shared_from_this(), watchB = b->shared_from_this();
    engine::Ptr<Linked> ref(a);
    engine::Object::Destroy(a->gameObject());
    engine::Object::Destroy(b->gameObject());
    EXPECT_TRUE(ref);  // still there during the frame
    driver.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.raw(), nullptr);
    // A reference whose target has gone can still be told apart from one that was never set.
    EXPECT_TRUE(ref.wasSet());
    EXPECT_TRUE(watchA.expired());  // freed despite the cycle
    EXPECT_TRUE(watchB.expired());

    struct Asset : engine::Object {};
    // Unlike the components above, this object is not made through a GameObject, and here the Ptr
    // does own it.
    engine::Ptr<Asset> asset(std::make_shared<Asset>());  // the only owner
    ASSERT_TRUE(asset);
    engine::Ptr<engine::Object> base = asset;
    // The second reference, of the base type, is now the only owner and must keep the asset alive.
    asset.reset();
    EXPECT_TRUE(base);
    engine::World::Reset();
}

}  // namespace

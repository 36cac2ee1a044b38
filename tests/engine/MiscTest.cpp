#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Random.h"
#include "engine/TypeName.h"
#include "engine/World.h"

using namespace engine;

namespace {

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random::InitState(99);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 3));
    Random::InitState(99);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(0, 3);
        EXPECT_EQ(v, a[static_cast<size_t>(i)]);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(AnimationCurveTest, ClampsOutsideAndInterpolatesThroughKeys) {
    auto c = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 2);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    auto e = AnimationCurve::EaseOut();
    EXPECT_GT(e.Evaluate(0.5f), 0.5f);  // ahead of linear halfway
    EXPECT_FLOAT_EQ(e.Evaluate(1), 1);
}

struct Target {
    int hits = 0;
    void Hit() { ++hits; }
};

TEST(EventTest, RemovesTheLastEqualHandlerAndIgnoresUnknownOnes) {
    Event<> ev;
    Target a, b;
    ev += Delegate<void()>::Bind(&a, &Target::Hit);
    ev += Delegate<void()>::Bind(&a, &Target::Hit);
    ev += Delegate<void()>::Bind(&b, &Target::Hit);
    ev.Invoke();
    EXPECT_EQ(a.hits, 2);
    ev -= Delegate<void()>::Bind(&a, &Target::Hit);
    ev -= Delegate<void()>::Bind(&a, &Target::Hit);
    ev -= Delegate<void()>::Bind(&a, &Target::Hit);  // not registered any more: nothing happens
    ev.Invoke();
    EXPECT_EQ(a.hits, 2);
    EXPECT_EQ(b.hits, 2);
    EXPECT_EQ(ev.Count(), 2u);  // the do-nothing handler and b
}

namespace ns {
struct Inner {};
template <class T>
struct Tmpl {};
}  // namespace ns
TEST(TypeNameTest, ShortNamesDropNamespacesAndArguments) {
    EXPECT_EQ(ShortTypeName<ns::Inner>(), "Inner");
    EXPECT_EQ(ShortTypeName<ns::Tmpl<int>>(), "Tmpl");
}

struct Clicker : Component {
    int down = 0, drag = 0, up = 0, asButton = 0;
    void OnMouseDown() override { ++down; }
    void OnMouseDrag() override { ++drag; }
    void OnMouseUp() override { ++up; }
    void OnMouseUpAsButton() override { ++asButton; }
};

// Lookups by class remember per class whether it is the one asked for: whatever is asked first,
// a class is never taken for another (bases, derived classes and unrelated ones, on one object
// and across objects).
struct LookupBase : Component {};
struct LookupDerived : LookupBase {};
struct LookupOther : Component {};
struct LookupFace {
    virtual ~LookupFace() = default;
};
struct LookupWithFace : Component, LookupFace {};

TEST(ComponentLookupTest, ClassesAreToldApartWhateverIsAskedFirst) {
    Driver driver;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* other = a->AddComponent<LookupOther>();
    auto* derived = a->AddComponent<LookupDerived>();
    auto* base = b->AddComponent<LookupBase>();
    auto* face = b->AddComponent<LookupWithFace>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ComponentAs<LookupDerived>(other), nullptr);
        EXPECT_EQ(ComponentAs<LookupDerived>(base), nullptr);
        EXPECT_EQ(ComponentAs<LookupDerived>(derived), derived);
        EXPECT_EQ(ComponentAs<LookupBase>(other), nullptr);
        EXPECT_EQ(ComponentAs<LookupBase>(derived), derived);
        EXPECT_EQ(ComponentAs<LookupBase>(base), base);
        EXPECT_EQ(ComponentAs<LookupFace>(face), static_cast<LookupFace*>(face));
        EXPECT_EQ(ComponentAs<LookupFace>(base), nullptr);
        EXPECT_EQ(a->GetComponent<LookupBase>(), derived);
        EXPECT_EQ(b->GetComponent<LookupBase>(), base);
        EXPECT_EQ(b->GetComponent<LookupDerived>(), nullptr);
        EXPECT_EQ(a->GetComponent<Transform>(), a->transform());
        EXPECT_EQ(World::FindObjectsOfType<LookupBase>(), (std::vector<LookupBase*>{derived, base}));
    }
    World::Reset();
}

// Searches keep their answer between changes: each change that makes a search find something
// else is seen by the very next search, also inside one frame.
TEST(ComponentLookupTest, SearchesSeeEveryChangeAtOnce) {
    Driver driver;
    auto found = [] { return World::FindObjectsOfType<LookupBase>(); };
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    EXPECT_TRUE(found().empty());
    auto* a = child->AddComponent<LookupBase>();
    EXPECT_EQ(found(), (std::vector<LookupBase*>{a}));
    EXPECT_EQ(World::FindObjectOfType<LookupBase>(), a);
    parent->SetActive(false);  // hidden through its parent
    EXPECT_TRUE(found().empty());
    EXPECT_EQ(World::FindObjectOfType<LookupBase>(), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(found(), (std::vector<LookupBase*>{a}));
    auto* b = parent->AddComponent<LookupDerived>();
    EXPECT_EQ(found(), (std::vector<LookupBase*>{b, a}));  // the parent was made first
    Object::DestroyImmediate(b);
    EXPECT_EQ(found(), (std::vector<LookupBase*>{a}));
    GameObject* other = GameObject::Create("other");
    auto* c = other->AddComponent<LookupBase>();
    EXPECT_EQ(found(), (std::vector<LookupBase*>{a, c}));
    Object::DestroyImmediate(child);
    EXPECT_EQ(found(), (std::vector<LookupBase*>{c}));
    World::Reset();
    EXPECT_TRUE(found().empty());
}

// A component that notes each of its updates.
struct LookupTicker : LookupBase {
    inline static std::vector<const LookupTicker*> ticked;
    void Update() override { ticked.push_back(this); }
};

// The searches and the update pass keep their lists across changes instead of walking the world
// again: whatever is made, shown, hidden, moved or destroyed, and in whatever order, a search
// finds what a walk over every object finds, in the same order, and each frame updates exactly
// the live tickers of shown objects.
TEST(ComponentLookupTest, KeptListsMatchAWalkOverTheWholeWorld) {
    Driver driver;
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::vector<Ptr<GameObject>> objects;  // null once destroyed (a raw pointer would dangle)
    auto walk = [] {
        std::vector<LookupBase*> out;
        for (GameObject* go : World::AllObjects())
            if (go->activeInHierarchy())
                for (LookupBase* c : go->GetComponents<LookupBase>()) out.push_back(c);
        return out;
    };
    auto walkTransforms = [] {
        std::vector<Transform*> out;
        for (GameObject* go : World::AllObjects())
            if (go->activeInHierarchy())
                for (Transform* t : go->GetComponents<Transform>()) out.push_back(t);
        return out;
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::erase_if(objects, [](const Ptr<GameObject>& go) { return !go; });
        GameObject* some = objects.empty() ? nullptr : objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))].get();
        switch (pick(8)) {
            case 0:
            case 1: objects.push_back(GameObject::Create("o", some && pick(2) ? some->transform() : nullptr)); break;
            case 2:
                if (some) some->AddComponent<LookupTicker>();  // also on objects made long ago
                break;
            case 3:
                if (some) pick(2) ? (void)some->AddComponent<LookupDerived>() : (void)some->AddComponent<LookupOther>();
                break;
            case 4:
                if (some) some->SetActive(!some->activeSelf());
                break;
            case 5:
                if (some) {
                    if (auto* c = some->GetComponent<LookupBase>()) pick(2) ? Object::Destroy(c) : Object::DestroyImmediate(c);
                }
                break;
            case 6:
                if (some) pick(3) == 0 ? Object::DestroyImmediate(some) : Object::Destroy(some);
                break;
            case 7: {
                // A frame: one update of every ticker on a shown object (a new one starts first).
                std::set<const LookupTicker*> due;
                for (GameObject* go : World::AllObjects())
                    if (go->activeInHierarchy())
                        for (LookupTicker* t : go->GetComponents<LookupTicker>()) due.insert(t);
                LookupTicker::ticked.clear();
                driver.Frame();
                EXPECT_EQ(std::set<const LookupTicker*>(LookupTicker::ticked.begin(), LookupTicker::ticked.end()), due);
                EXPECT_EQ(LookupTicker::ticked.size(), due.size()) << "a ticker updated twice";
                break;
            }
        }
        ASSERT_EQ(World::FindObjectsOfType<LookupBase>(), walk());
        // Transforms are owned by their objects, not kept in the component list like the rest;
        // the search for them sees new objects and forgets destroyed ones all the same.
        ASSERT_EQ(World::FindObjectsOfType<Transform>(), walkTransforms());
    }
    World::Reset();
    EXPECT_TRUE(World::FindObjectsOfType<LookupBase>().empty());
}

TEST(PointerTest, PressDragAndReleaseReachTheColliderUnderThePointer) {
    Driver d;
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    camGo->transform()->SetPosition({0, 0, -10});
    auto* box = GameObject::Create("box");
    box->transform()->SetPosition({1, 1, 0});
    box->AddComponent<BoxCollider2D>();
    auto* c = box->AddComponent<Clicker>();
    d.PressWorld({1.2f, 0.8f, 0});
    d.Frame();
    d.MoveWorld({3, 3, 0});
    d.Frames(3);
    d.ReleaseWorld({3, 3, 0});
    d.Frame();
    EXPECT_EQ(c->down, 1);
    EXPECT_EQ(c->drag, 3);
    EXPECT_EQ(c->up, 1);
    EXPECT_EQ(c->asButton, 0);  // released away from the object
    d.TapWorld({5, 5, 0});      // a miss
    EXPECT_EQ(c->down, 1);
    d.TapWorld({1, 1, 0});
    EXPECT_EQ(c->asButton, 1);
    // Screen and world agree through the camera.
    const auto s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 540, 1e-3);
    EXPECT_NEAR(s.y, 960, 1e-3);
}

// Runs frames with a short real pause each until `done`: the transfers run on the loopback in real
// time, so the bound is a generous wall-clock one, not a number of (very fast) frames.
bool RunUntilDone(Driver& d, const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        d.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(HttpTest, GetPostHeadersErrorsAndTimeout) {
    // The slow answer is held back until the test has seen the client give up, so the time-out
    // cannot lose a race against a loaded machine.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    httplib::Server server;
    server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
        res.set_content("hi " + req.get_header_value("X-Who"), "text/plain");
    });
    server.Post("/echo",
                [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "application/json"); });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(60), [&] { return release; });
        res.set_content("late", "text/plain");
    });
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread th([&] { server.listen_after_bind(); });
    // Ready before the test can stop it: a stop ahead of the accept loop would be lost.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    Driver d;
    HttpRequest get;
    get.url = base + "/hello";
    get.headers = {{"X-Who", "me"}};
    auto a = Http::Send(get);
    auto b = Http::Post(base + "/echo", R"({"a":1})", "application/json");
    auto c = Http::Get(base + "/missing");
    HttpRequest slow;
    slow.url = base + "/slow";
    slow.timeoutMs = 100;
    auto e = Http::Send(slow);
    auto refused = Http::Get("http://127.0.0.1:1/nothing");
    const bool finished = RunUntilDone(d, [&] { return a->done && b->done && c->done && e->done && refused->done; });
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    if (!finished) {
        server.stop();
        th.join();
        FAIL() << "the transfers did not finish";
    }
    EXPECT_TRUE(a->ok());
    EXPECT_EQ(a->response.body, "hi me");
    EXPECT_EQ(a->response.Header("date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(b->response.body, R"({"a":1})");
    EXPECT_TRUE(c->httpError());
    EXPECT_EQ(c->ErrorText(), "HTTP/1.1 404");
    EXPECT_TRUE(e->networkError);
    EXPECT_EQ(e->response.curlCode, 28);
    EXPECT_TRUE(refused->networkError);
    server.stop();
    th.join();
}

TEST(HttpTest, WorldResetCancelsEveryRunningTransfer) {
    // A server that accepts and never answers keeps several transfers running.
    httplib::Server server;
    server.Get("/hang", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("late", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread th([&] { server.listen_after_bind(); });
    // A stop before the accept loop runs would be lost and the join below would wait forever.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/hang";
    std::vector<HttpHandle> handles;
    {
        Driver d;
        for (int i = 0; i < 4; ++i) handles.push_back(Http::Get(url));
        d.Frame();
        ASSERT_EQ(Http::InFlight(), 4);
        World::Reset();
    }
    EXPECT_EQ(Http::InFlight(), 0);
    for (auto& h : handles) {
        EXPECT_TRUE(h->done);
        EXPECT_TRUE(h->networkError);
    }
    server.stop();
    th.join();
}

}  // namespace

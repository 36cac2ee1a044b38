// The system's app-life reports (background, foreground, terminating, low memory) as SDL sends
// them: handled before the report returns, once per change, never in the middle of a frame, and
// from the system's own thread as a phone sends them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/AppLifecycle.h"
#include "engine/Coroutine.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Display.h"
#include "engine/ui/Font.h"
#include "framework/pool/PoolManager.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

using namespace engine;

namespace {

std::atomic<bool> g_inUpdate{false};

struct LifeRecorder : Component {
    std::vector<std::string> log;
    bool sawFrameRunning = false;
    void Update() override {
        g_inUpdate = true;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        g_inUpdate = false;
    }
    void OnApplicationPause(bool paused) override {
        sawFrameRunning = sawFrameRunning || g_inUpdate;
        log.push_back(paused ? "pause" : "resume");
    }
    void OnApplicationQuit() override { log.push_back("quit"); }
    // A game countdown and a real-time wait, as the revival offer and an advert's timer use them.
    Co Waits() {
        co_await WaitForSeconds(1.0f);
        log.push_back("game wait");
    }
    Co RealWaits() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real wait");
    }
};

void Send(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        AppLifecycle::Install();
        rec = GameObject::Create("life")->AddComponent<LifeRecorder>();
        driver.Frame();
    }
    void TearDown() override {
        AppLifecycle::Uninstall();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        World::Reset();
    }
    Driver driver;
    LifeRecorder* rec = nullptr;
};

TEST_F(AppLifecycleTest, EachChangeRunsItsNotificationOnceWhenTheEventIsSent) {
    struct Case {
        std::vector<Uint32> events;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{SDL_APP_WILLENTERBACKGROUND}, {"pause"}},
        {{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}, {"pause"}},
        {{SDL_APP_DIDENTERBACKGROUND}, {"pause"}},
        {{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND},
         {"pause", "resume"}},
        {{SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}, {}},
        {{SDL_APP_TERMINATING}, {"quit"}},
        {{SDL_APP_WILLENTERBACKGROUND, SDL_APP_TERMINATING}, {"pause", "quit"}},
    };
    for (const auto& c : cases) {
        rec->log.clear();
        AppLifecycle::ResetState();
        for (Uint32 e : c.events) Send(e);
        // Nothing waits for the frame loop's poll: the notifications ran inside SDL_PushEvent.
        EXPECT_EQ(rec->log, c.expected) << "after " << c.events.size() << " events starting with " << c.events[0];
        AppLifecycle::EnterForeground();
    }
}

// A minimised window keeps running frames for its events; the game stands still in them, as on a
// phone, and goes on where it was once back.
TEST_F(AppLifecycleTest, NoTimePassesInTheBackground) {
    rec->StartCoroutine(rec->Waits());
    rec->StartCoroutine(rec->RealWaits());
    for (int i = 0; i < 5; ++i) driver.Frame(0.1f);
    const float time = Time::time(), real = Time::unscaledTime();
    rec->log.clear();
    Send(SDL_APP_DIDENTERBACKGROUND);
    for (int i = 0; i < 50; ++i) driver.Frame(0.1f);
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(Time::unscaledTime(), real);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"pause"}));
    Send(SDL_APP_DIDENTERFOREGROUND);
    driver.Frame(0.1f);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"pause", "resume"})) << "half a second was left";
    for (int i = 0; i < 5; ++i) driver.Frame(0.1f);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"pause", "resume", "game wait", "real wait"}));
}

TEST_F(AppLifecycleTest, TerminatingStopsTheLoopAndTheNormalQuitPathDoesNotRepeatTheQuit) {
    Send(SDL_APP_TERMINATING);
    EXPECT_TRUE(World::quitRequested());
    AppLifecycle::QuitOnce();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"quit"}));
}

TEST_F(AppLifecycleTest, AReportFromTheSystemThreadWaitsForTheFrameAndIsDoneWhenItReturns) {
    std::atomic<bool> sent{false};
    std::vector<std::string> seenRightAfterSending;
    std::thread system([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Send(SDL_APP_WILLENTERBACKGROUND);
        seenRightAfterSending = rec->log;  // read under no lock: the frames only add on pause
        sent = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!sent && std::chrono::steady_clock::now() < until) driver.Frame();
    system.join();
    EXPECT_EQ(seenRightAfterSending, (std::vector<std::string>{"pause"}));
    EXPECT_FALSE(rec->sawFrameRunning) << "the pause ran while a frame was in progress";
}

TEST_F(AppLifecycleTest, TerminatingInTheBackgroundFromTheSystemThreadLeavesTheQuitToTheMainThread) {
    Send(SDL_APP_WILLENTERBACKGROUND);
    // The main thread may be held inside SDL's poll here; the report must not wait for it.
    std::unique_lock frame(World::FrameMutex());
    std::thread system([] { Send(SDL_APP_TERMINATING); });
    system.join();
    frame.unlock();
    EXPECT_TRUE(World::quitRequested());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"pause"}));
    AppLifecycle::QuitOnce();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(AppLifecycleTest, LowMemoryFreesIdlePooledCopiesAndCachedTextsOnTheMainThread) {
    DisplayOptions o;
    o.headless = true;
    ASSERT_TRUE(Display::Open(o));
    auto* pool = VektaFramework::PoolManager::Instance();
    GameObject* inUse = pool->CreateObject("Spark");
    GameObject* idle = pool->CreateObject("Spark");
    ASSERT_NE(inUse, nullptr);
    ASSERT_NE(idle, nullptr);
    Ptr<GameObject> inUseRef = inUse, idleRef = idle;
    driver.Frames(2);
    pool->Recycle(idle->GetComponent<VektaFramework::PoolObject>());
    ASSERT_EQ(pool->IdleCount("Spark"), 1);
    TextRequest text;
    text.text = "Tumblestack";
    text.pixelSize = 24;
    Fonts::Render(text);
    ASSERT_GT(Fonts::cachedTextCount(), 0u);

    // Reported from another thread: freed at the start of the next frame, on the main thread.
    std::thread system([] { Send(SDL_APP_LOWMEMORY); });
    system.join();
    EXPECT_EQ(pool->IdleCount("Spark"), 1);
    driver.Frame();
    EXPECT_EQ(pool->IdleCount("Spark"), 0);
    EXPECT_EQ(Fonts::cachedTextCount(), 0u);
    EXPECT_TRUE(inUseRef);
    EXPECT_FALSE(idleRef);

    // Reported on the main thread: at once.
    GameObject* again = pool->CreateObject("Spark");
    driver.Frames(2);
    pool->Recycle(again->GetComponent<VektaFramework::PoolObject>());
    Send(SDL_APP_LOWMEMORY);
    EXPECT_EQ(pool->IdleCount("Spark"), 0);
    Display::Close();
}

TEST_F(AppLifecycleTest, ThePlayerRecordIsOnDiskWhenTheBackgroundReportReturns) {
    auto* record = GameDataManager::Instance();
    ASSERT_NE(record->data, nullptr);
    record->data->bestScore = 4321;
    driver.Frame();
    std::thread system([] { Send(SDL_APP_WILLENTERBACKGROUND); });
    system.join();
    const auto text = Storage::ReadText("GameData");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("4321"), std::string::npos);
}

}  // namespace

/*
 * Pins down when sequences started on a component run, wait and stop, and what the world reports
 * about its next work. Runner's sequences write to a log, several with the frame number, and the
 * tests step the driver and compare that log. Frames are a fixed 0.1 s, so each wait comes to a
 * known number of frames. Time scale is changed in some tests to tell game-time waits from
 * real-time ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"

using namespace engine;

namespace {

struct Runner : Component {
    std::vector<std::string> log;
    bool flag = false;

    Co Child() {
        log.push_back("child-begin");
        co_await NextFrame();
        log.push_back("child-end@" + std::to_string(Time::frameCount()));
    }
    Co Main() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.5f);
        log.push_back("half@" + std::to_string(Time::frameCount()));
        co_await Child();
        log.push_back("after-child@" + std::to_string(Time::frameCount()));
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag@" + std::to_string(Time::frameCount()));
    }
    Co Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Co GameTime(float s) {
        co_await WaitForSeconds(s);
        log.push_back("game");
    }
    Co Loop() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    // The object is hidden from inside its own running sequence. The code goes on to the next wait
    // and must not come back from it, so "never" stays out of the log.
    Co StopsSelf() {
        log.push_back("a");
        gameObject()->SetActive(false);
        co_await NextFrame();
        log.push_back("never");
    }
};

struct CoroutineTest : ::testing::Test {
    // With 0.1 s a frame, a wait of 0.5 s ends on the fifth. The driver is declared first so that
    // it exists before the object is created.
    Driver driver{DriverOptions{.dt = 0.1f}};
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(CoroutineTest, RunsToFirstWaitAtOnceThenResumesOnWaits) {
    runner->StartCoroutine(runner->Main());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@0"}));
    driver.Frames(5);  // t = 0.5 at frame 5
    // One resume in frame 5 logs both "half@5" and "child-begin", since awaiting a child runs it
    // at once up to its own wait.
    EXPECT_EQ(runner->log.back(), "child-begin");
    EXPECT_EQ(runner->log[1], "half@5");
    driver.Frame();
    EXPECT_EQ(runner->log[3], "child-end@6");
    EXPECT_EQ(runner->log[4], "after-child@6");  // the parent continues in the same frame
    driver.Frames(3);
    // Frames 7 to 9 poll the condition and log nothing. The flag is set after frame 9, so frame 10
    // is the first to see it.
    EXPECT_EQ(runner->log.size(), 5u);
    runner->flag = true;
    driver.Frame();
    EXPECT_EQ(runner->log.back(), "flag@10");
    EXPECT_EQ(runner->RunningCoroutines(), 0);
}

TEST_F(CoroutineTest, RealTimeWaitRunsWhileGameTimeIsPaused) {
    runner->StartCoroutine(runner->Realtime(0.3f));
    runner->StartCoroutine(runner->GameTime(0.3f));
    // At scale 0 the five frames are 0.5 s of real time and no game time. The game wait therefore
    // still has its whole 0.3 s to go, which the three frames at scale 1 supply.
    Time::SetTimeScale(0);
    driver.Frames(5);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    driver.Frames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(CoroutineTest, HidingOrDestroyingTheOwnerStopsItsSequences) {
    runner->StartCoroutine(runner->Loop());
    runner->StartCoroutine(runner->Loop());
    driver.Frames(2);
    EXPECT_EQ(runner->RunningCoroutines(), 2);
    runner->gameObject()->SetActive(false);
    EXPECT_EQ(runner->RunningCoroutines(), 0);
    const auto n = runner->log.size();
    runner->gameObject()->SetActive(true);
    driver.Frames(2);
    EXPECT_EQ(runner->log.size(), n);  // not resumed by showing again

    auto h = runner->StartCoroutine(runner->Loop());
    runner->StartCoroutine(runner->Loop());
    runner->StopCoroutine(h);
    EXPECT_EQ(runner->RunningCoroutines(), 1);
    // A Ptr turns false once its object is gone, which the raw pointer cannot show. The
    // destruction is checked after a frame has run.
    Ptr<Runner> kept(runner);
    Object::Destroy(runner->gameObject());
    driver.Frame();
    EXPECT_FALSE(kept);
    EXPECT_EQ(World::CountCoroutines(runner), 0);  // gone from the scheduler, not only hidden
}

TEST_F(CoroutineTest, ASequenceThatHidesItsOwnObjectEndsSafely) {
    runner->StartCoroutine(runner->StopsSelf());
    driver.Frames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(runner->RunningCoroutines(), 0);
}

TEST_F(CoroutineTest, CannotStartOnHiddenObject) {
    runner->gameObject()->SetActive(false);
    // A handle of 0 means nothing was started. The empty log shows that calling Loop() alone runs
    // none of its body: the first "tick" needs a scheduler that accepts it.
    EXPECT_EQ(runner->StartCoroutine(runner->Loop()), 0u);
    EXPECT_TRUE(runner->log.empty());
}

// How soon the world next has work is what lets a still window rest between frames without
// making a countdown late or stalling a sequence that steps frame by frame (the launch screen
// counts 100 frames while its picture stands still).
TEST_F(CoroutineTest, TheWorldSaysHowSoonItNextHasWork) {
    driver.Frame();
    // Infinity stands for no work in sight. Otherwise the value is the real seconds to the nearest
    // work, and 0 means the very next frame.
    EXPECT_TRUE(std::isinf(World::nextWorkIn()));
    runner->flag = false;
    runner->StartCoroutine(runner->Main());  // waits 0.5 s of game time
    EXPECT_NEAR(World::nextWorkIn(), 0.5, 1e-3);
    runner->StartCoroutine(runner->GameTime(0.2f));
    EXPECT_NEAR(World::nextWorkIn(), 0.2, 1e-3);
    Time::SetTimeScale(0.5f);
    EXPECT_NEAR(World::nextWorkIn(), 0.4, 1e-3);  // game time runs at half speed
    Time::SetTimeScale(0);
    EXPECT_TRUE(std::isinf(World::nextWorkIn()));  // paused: game-time waits never come
    runner->StartCoroutine(runner->Realtime(0.3f));
    EXPECT_NEAR(World::nextWorkIn(), 0.3, 1e-3);
    Time::SetTimeScale(1);
    driver.Frame();  // 0.1 s later
    // No frame ran while paused, so the 0.2 s game wait had lost nothing; after this frame 0.1 s
    // of it is left, sooner than the real wait's 0.2 s.
    EXPECT_NEAR(World::nextWorkIn(), 0.1, 1e-3);
    driver.Frames(5);  // the timed waits are over; Main waits for a flag nobody has set
    ASSERT_EQ(runner->log.back(), "after-child@7");
    // A sequence waiting for a condition does not count as coming work, although it is still
    // alive.
    EXPECT_TRUE(std::isinf(World::nextWorkIn()));

    float v = 0;
    auto delayed = Tweens::To([&] { return v; }, [&](const float& x) { v = x; }, 1, 0.5f)->SetDelay(0.25f);
    EXPECT_NEAR(World::nextWorkIn(), 0.25, 1e-3);
    // Three frames are 0.3 s, past the 0.25 s delay but well inside the 0.5 s movement, so each
    // frame now has work to do.
    driver.Frames(3);  // moving now
    EXPECT_EQ(World::nextWorkIn(), 0);
    delayed->Kill();
    driver.Frame();
    EXPECT_TRUE(std::isinf(World::nextWorkIn()));

    auto loop = runner->StartCoroutine(runner->Loop());
    EXPECT_EQ(World::nextWorkIn(), 0);
    runner->StopCoroutine(loop);
    // Stopping the sequence counts at once, with no frame in between.
    EXPECT_TRUE(std::isinf(World::nextWorkIn()));

    SceneManager::RegisterScene(7, "Empty", [] {});
    auto op = SceneManager::LoadSceneAsync(7);
    op->allowSceneActivation = false;
    driver.Frames(3);
    EXPECT_EQ(World::nextWorkIn(), 0);  // a load waits for its activation
}

}  // namespace

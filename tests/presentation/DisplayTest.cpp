#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "engine/AppLifecycle.h"
#include "engine/Camera.h"
#include "engine/Coroutine.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"

using namespace engine;

namespace {

// Work that draws nothing new: counts frames, or waits out a timer.
struct UnseenWork : Component {
    int frames = 0;
    bool rang = false;
    Co CountFrames() {
        for (;;) {
            ++frames;
            co_await NextFrame();
        }
    }
    Co Timer(float s) {
        co_await WaitForSecondsRealtime(s);
        rang = true;
    }
};

// A real window (on SDL's dummy video driver in the test environment: a software renderer on the
// window's surface) showing one sprite.
class WindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        DriverOptions o;
        o.screenWidth = 270;
        o.screenHeight = 480;
        driver = std::make_unique<Driver>(o);
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        DisplayOptions d;
        d.width = 270;
        d.height = 480;
        if (!Display::Open(d)) GTEST_SKIP() << "no video driver opens a window here";
        ASSERT_TRUE(Display::hasWindow());
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::White();
        cam->orthographicSize = 6.4f;
        GameObject* go = GameObject::Create("cell");
        cell = go->AddComponent<SpriteRenderer>();
        cell->sprite = Sprite::Load("cell_blue");
    }
    void TearDown() override {
        Display::Close();
        driver.reset();
    }
    std::unique_ptr<Driver> driver;
    SpriteRenderer* cell = nullptr;
};

TEST_F(WindowDisplayTest, PresentsOnlyFramesWhosePictureChanged) {
    driver->Frames(4);
    EXPECT_EQ(Display::presentedFrames(), 1);
    EXPECT_EQ(Display::quietFrames(), 3);
    const DrawList* drawn = Display::backend()->lastFrame();
    ASSERT_NE(drawn, nullptr);
    EXPECT_FALSE(drawn->empty());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"moved",
         [&] {
             cell->transform()->SetPosition({0.5f, 0, 0});
         }},
        {"tinted",
         [&] {
             cell->color = Color{1, 0.5f, 0.5f, 1};
         }},
        {"another picture", [&] { cell->sprite = Sprite::Load("cell_red"); }},
        {"hidden", [&] { cell->SetEnabled(false); }},
    };
    long long presented = Display::presentedFrames();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        driver->Frame();
        EXPECT_EQ(Display::presentedFrames(), presented + 1);
        EXPECT_EQ(Display::quietFrames(), 0);
        driver->Frames(2);
        EXPECT_EQ(Display::presentedFrames(), presented + 1);
        presented = Display::presentedFrames();
    }
    // A quiet window rests; a change wakes it at once.
    EXPECT_TRUE(Display::Rest(2, 1));
    cell->SetEnabled(true);
    driver->Frame();
    EXPECT_FALSE(Display::Rest(2, 1));
}

// After a long stillness the rest grows, and an event still ends it at once and reaches the very
// next frame. Only loose bounds: a loaded machine makes waits longer, never shorter.
TEST_F(WindowDisplayTest, ALongStillnessRestsLongerUntilAnEventComes) {
    driver->Frames(4);
    ASSERT_GT(Display::quietFrames(), 2);
    auto waited = [](auto&& rest) {
        const Uint64 t0 = SDL_GetTicks64();
        EXPECT_TRUE(rest());
        return SDL_GetTicks64() - t0;
    };
    // Quiet for less than the long stretch: the short wait.
    EXPECT_LT(waited([] { return Display::Rest(2, 1, 10000, 60000); }), 5000u);
    // Quiet long enough: the long wait.
    EXPECT_GE(waited([] { return Display::Rest(2, 1, 300, 0); }), 250u);
    EXPECT_GT(Display::quietMs(), 0);
    // A pointer press ends even a very long wait, and the next frame reads it.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 10;
    SDL_PushEvent(&press);
    EXPECT_LT(waited([] { return Display::Rest(2, 1, 60000, 0); }), 30000u);
    driver->Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Display::quietFrames(), 0);
    EXPECT_EQ(Display::quietMs(), 0);
}

// A still picture is no reason to rest while a sequence steps frame by frame (the launch screen
// counts 100 frames before the game scene), and a rest ends when the nearest timer is due however
// long it may be otherwise (a countdown keeps its time).
TEST_F(WindowDisplayTest, RestsNeitherThroughFrameByFrameWorkNorPastATimer) {
    driver->Frames(4);
    ASSERT_GT(Display::quietFrames(), 2);
    auto* work = GameObject::Create("work")->AddComponent<UnseenWork>();
    const auto counting = work->StartCoroutine(work->CountFrames());
    driver->Frames(3);
    EXPECT_GT(Display::quietFrames(), 2);
    EXPECT_FALSE(Display::Rest(2, 60000, 60000, 0));
    work->StopCoroutine(counting);

    work->StartCoroutine(work->Timer(0.05f));
    const Uint64 t0 = SDL_GetTicks64();
    while (!work->rang && SDL_GetTicks64() - t0 < 30000) {
        Display::Rest(2, 60000, 60000, 0);
        driver->Frame(0.01f);
    }
    EXPECT_TRUE(work->rang);
    EXPECT_LT(SDL_GetTicks64() - t0, 30000u);
}

TEST_F(WindowDisplayTest, PictureOfAQuietWindowIsDrawnInFull) {
    driver->Frames(5);
    const auto file = std::filesystem::temp_directory_path() / ("display-test-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Display::SaveScreenshot(file.string()));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    ASSERT_NE(rgba, nullptr);
    auto at = [&](int x, int y) { return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    // White around, the blue cell in the middle.
    EXPECT_EQ(at(3, 3)[0], 255);
    const std::uint8_t* mid = at(135, 240);
    EXPECT_GT(mid[2], mid[0]);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}

struct PauseCounter : Component {
    int pauses = 0, resumes = 0;
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

void SendWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

TEST_F(WindowDisplayTest, AHiddenWindowPausesTheGameButNotBeforeItWasFirstShown) {
    auto* counter = GameObject::Create("counter")->AddComponent<PauseCounter>();
    // What a new window reports while it is being mapped.
    SendWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    SendWindowEvent(SDL_WINDOWEVENT_SHOWN);
    driver->Frames(2);
    EXPECT_EQ(counter->pauses, 0);
    EXPECT_FALSE(AppLifecycle::inBackground());

    SendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    driver->Frame();
    EXPECT_EQ(counter->pauses, 1);
    SendWindowEvent(SDL_WINDOWEVENT_RESTORED);
    driver->Frame();
    EXPECT_EQ(counter->resumes, 1);
    EXPECT_FALSE(AppLifecycle::inBackground());
}

}  // namespace

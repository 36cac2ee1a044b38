// Screen adaptation and the smoothed scene loading.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/adaptation/AdaptationManager.h"
#include "framework/loading/LoadingManager.h"

using namespace engine;
using namespace VektaFramework;

namespace {

// Checks how cameras, canvases, safe areas and sprites fit themselves to a screen, and how
// LoadingManager turns a scene load into even progress. The adaptation tests start a Driver,
// mostly at a chosen size, add the adapting components and read the values they set. The loading
// tests register scenes that each create one named object, count start, progress and end events
// frame by frame, and look for that object to learn whether the scene is active. Frames are
// stepped by hand, which makes exact counts possible.
struct ScreenCase {
    int w, h;
    float expectSize;
    float expectMatch;
};

TEST(AdaptationTest, CamerasKeepTheDesignViewAndCanvasesMatchTheRightSide) {
    // The design view is 7.2 by 12.8 units, a ratio of 0.5625 and an orthographic size of 6.4. At
    // 1280x2560 the ratio is 0.5, so keeping the width needs 7.2 / 0.5 = 14.4 units of height,
    // size 7.2. In landscape the short side over the long side counts: 1024 / 1280 = 0.8 exceeds
    // 0.5625 and enlarges the size to about 9.1, while 1080 / 2340 stays below it and leaves 6.4.
    const ScreenCase cases[] = {
        {1080, 2340, 7.2f / (1080.0f / 2340.0f) / 2, 0},  // tall phone: full width, more height (~7.8)
        {1080, 1920, 6.4f, 0},                            // the design's shape
        {1536, 2048, 6.4f, 1},                            // tablet: full height, more width
        {2340, 1080, 6.4f, -1},                           // wide landscape: the full design height
        {1280, 1024, 12.8f * (0.8f / 0.5625f) / 2, -1},   // near-square landscape: more height; canvas keeps its match
        {1280, 2560, 7.2f / 0.5f / 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        DriverOptions o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        Driver d(o);
        GameObject* cg = GameObject::Create("Cam");
        auto* cam = cg->AddComponent<Camera>();
        cg->AddComponent<AdaptationCamera2D>();
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        auto* ac = canvas->AddComponent<AdaptationCanvas>();
        (void)ac;
        // The test adds no scaler itself; it has to come with the components added above.
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution, (Vector2{720, 1280}));
        d.Frame();
        EXPECT_NEAR(cam->orthographicSize, c.expectSize, 1e-3);
        // A negative expectation marks the landscape cases, where the match must still be 0.
        if (c.expectMatch >= 0)
            EXPECT_EQ(scaler->matchWidthOrHeight, c.expectMatch);
        else
            EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    }
}

TEST(AdaptationTest, AScreenChangeNotifiesOnceInTheNextFrame) {
    Driver d;
    auto* m = AdaptationManager::Instance();
    EXPECT_FLOAT_EQ(m->defaultRatio, 0.5625f);
    int calls = 0;
    m->onScreenResize.Add(Delegate<void()>::Lambda([&] { ++calls; }));
    d.Frame();
    EXPECT_EQ(calls, 1);  // the first frame always measures
    d.Frames(3);
    EXPECT_EQ(calls, 1);
    // Changing the size does not notify by itself; the next frame notices the difference, so the
    // count stays at 1 until then.
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(calls, 1);
    d.Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(m->wideMode);
    d.Frames(3);
    EXPECT_EQ(calls, 2);
}

TEST(AdaptationTest, SafeAreaAnchorsFollowTheDeviceSafeArea) {
    DriverOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 2340;
    Driver d(o);
    // The safe area's top edge is 60 + 2160 = 2220, leaving 120 px of the 2340 above it. The
    // anchors are these edges divided by the screen size, about 0.026 and 0.949. No frame runs
    // before the checks, so the component must apply them as soon as it is added.
    Screen::SetSafeArea({0, 60, 1080, 2160});  // 60 px at the bottom, 120 px notch at the top
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* area = GameObject::CreateWith<RectTransform>("Safe", canvas->transform());
    area->AddComponent<SafeArea>();
    auto* rt = static_cast<RectTransform*>(area->transform());
    EXPECT_NEAR(rt->anchorMin().x, 0, 1e-6);
    EXPECT_NEAR(rt->anchorMin().y, 60.0f / 2340, 1e-6);
    EXPECT_NEAR(rt->anchorMax().x, 1, 1e-6);
    EXPECT_NEAR(rt->anchorMax().y, 2220.0f / 2340, 1e-6);
}

TEST(AdaptationTest, SpriteAdapterFitsAndRefittingKeepsTheScale) {
    Driver d;
    GameObject* cg = GameObject::Create("Cam");
    auto* cam = cg->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    GameObject* bg = GameObject::Create("Bg");
    auto* r = bg->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Make("bg", "", {0, 0, 360, 640}, 100);  // 3.6 x 6.4 units, the view's shape
    auto* fit = cg->AddComponent<SpriteAdapter>();
    fit->Members.push_back({r, EFillModel::WithHeight});
    fit->Fit();
    EXPECT_NEAR(bg->transform()->localScale().x, 2, 1e-4);  // 6.4 -> 12.8 units high
    d.Frames(3);
    // A fit that measured the already scaled sprite would find 12.8 units and fall back to a scale
    // of 1. Staying at 2 shows that the unscaled size is used.
    EXPECT_NEAR(bg->transform()->localScale().x, 2, 1e-4);
    fit->Members[0].Model = EFillModel::WithWidth;
    fit->Fit();
    EXPECT_NEAR(bg->transform()->localScale().x, 2, 1e-4);  // same shape: the same answer
}

// The driver member is constructed before the constructor body runs, so it exists when the scenes
// are registered.
class LoadingTest : public ::testing::Test {
protected:
    LoadingTest() {
        SceneManager::RegisterScene(0, "LoadA", [] { GameObject::Create("A"); });
        SceneManager::RegisterScene(1, "LoadB", [] { GameObject::Create("B"); });
    }
    Driver driver;
};

TEST_F(LoadingTest, ProgressRisesOnePointPerFrameAndTheSceneActivatesAt100) {
    std::vector<float> shown;
    int starts = 0, ends = 0;
    LoadingManager::LoadStartEvent().Add(Delegate<void()>::Lambda([&] { ++starts; }));
    LoadingManager::LoadEndEvent().Add(Delegate<void()>::Lambda([&] { ++ends; }));
    LoadingManager::LoadProcessEvent().Add(Delegate<void(float)>::Lambda([&](float p) { shown.push_back(p); }));
    auto* m = LoadingManager::Instance();
    driver.Frame();  // the manager's first frame subscribes it
    m->LoadScene(1);
    EXPECT_EQ(starts, 1);
    // Progress gains at most one point per frame, so 99 frames cannot reach 100 %. The five frames
    // after the check leave room for the last step and the activation.
    for (int i = 0; i < 99; ++i) driver.Frame();
    EXPECT_EQ(GameObject::Find("B"), nullptr);  // not activated before 100 %
    driver.Frames(5);
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_EQ(ends, 1);
    ASSERT_GE(shown.size(), 100u);
    // The slack over 0.01 absorbs float rounding while still catching a jump of two points.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i] - shown[i - 1], 0.0101f);
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
    // Every step from 0.01 to 1.00 is shown once, in order.
    std::vector<float> steps;
    // Zero may be reported before progress begins, so only positive values count as steps.
    for (float p : shown)
        if (p > 0) steps.push_back(p);
    ASSERT_EQ(steps.size(), 100u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], (i + 1) / 100.0f, 1e-6);
    // Another load of the same scene by other code also counts while the request is unchanged.
    SceneManager::LoadScene(1);
    driver.Frames(3);
    EXPECT_EQ(ends, 2);
}

TEST_F(LoadingTest, InvalidRequestsDoNothing) {
    int starts = 0;
    LoadingManager::LoadStartEvent().Add(Delegate<void()>::Lambda([&] { ++starts; }));
    auto* m = LoadingManager::Instance();
    m->LoadScene(-1);
    // Valid indices end at the count minus one, so the count itself is the first one out of range.
    // These three requests are refused before the start event fires, and _index keeps its -1.
    m->LoadScene(SceneManager::sceneCountInBuildSettings());
    m->LoadScene(std::string());
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(m->_index, -1);
    // A name not in the build: the load fails and the sequence ends instead of waiting forever.
    m->LoadScene("NoSuchScene");
    driver.Frames(3);
    EXPECT_EQ(m->RunningCoroutines(), 0);
}

}  // namespace

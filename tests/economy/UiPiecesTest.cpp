// The frame-rate display's arithmetic and colours, and the paging view's snapping.
#include <gtest/gtest.h>

#include "services/ui/FpsCounter.h"
#include "services/ui/PageSnap.h"

using VektaFramework::FpsCounter;
using VektaFramework::PageSnap;

TEST(FpsCounterTest, TheColourFollowsTheMeanFrameRate) {
    struct Case {
        float fps;
        engine::Color color;
    };
    const engine::Color red{1, 0, 0, 1}, yellow{1, 0.92f, 0.016f, 1}, green{0, 1, 0, 1};
    for (const Case& c : {Case{10, red}, Case{19.99f, red}, Case{20, yellow}, Case{22, yellow}, Case{24.9f, yellow},
                          Case{25, green}, Case{60, green}}) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(FpsCounter::ColorFor(c.fps), c.color);
    }
}

TEST(FpsCounterTest, TheValueIsTheMeanOfTheFrameRatesOfEachInterval) {
    FpsCounter fps(0.5f);
    // 0.25 s at 20 fps (5 frames) and 0.25 s at 40 fps (10 frames): the mean of the frames' rates
    // is (5 x 20 + 10 x 40) / 15 = 33.33, not the 30 frames per second of the interval.
    bool ready = false;
    for (int i = 0; i < 5; ++i) ready = fps.Frame(0.05f) || ready;
    EXPECT_FALSE(ready);
    for (int i = 0; i < 10 && !ready; ++i) ready = fps.Frame(0.025f);
    ASSERT_TRUE(ready);
    EXPECT_NEAR(fps.value(), 100.0f / 3, 0.01f);
    EXPECT_EQ(fps.Text(), "FPS:33.33");
    // The next interval starts afresh.
    for (int i = 0; i < 11 && !fps.Frame(1.0f / 22); ++i) {
    }
    EXPECT_NEAR(fps.value(), 22.0f, 0.01f);
    EXPECT_EQ(FpsCounter::ColorFor(fps.value()), (engine::Color{1, 0.92f, 0.016f, 1}));
    // A frame of no length does not make the value infinite.
    fps.Frame(0);
    for (int i = 0; i < 40 && !fps.Frame(0.0125f); ++i) {
    }
    EXPECT_LT(fps.value(), 81.0f);
}

TEST(PageSnapTest, AFlickMovesByItsSpeedAndASlowDragSnapsToTheNearestPage) {
    // Five pages over a content width of 2000 (500 per page step).
    struct Case {
        const char* what;
        float contentX, velocity;
        int page;
    };
    const Case cases[] = {
        {"slow drag just past page 1", -560, -10, 1},    {"slow drag short of half way", -240, 0, 0},
        {"slow drag past half way", -260, 0, 1},         {"quick flick left from page 1", -520, -3000, 2},
        {"very quick flick left", -520, -6000, 3},       {"quick flick right from page 3", -1480, 3000, 2},
        {"flick beyond the last page", -1900, -9000, 4}, {"flick beyond the first page", -100, 9000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int page = PageSnap::TargetPage(c.contentX, 2000, c.velocity, 5);
        EXPECT_EQ(page, c.page);
        EXPECT_FLOAT_EQ(PageSnap::TargetHorizontal(page, 5), static_cast<float>(c.page) / 4);
    }
}

TEST(PageSnapTest, DegenerateViewsStayOnTheFirstPage) {
    EXPECT_EQ(PageSnap::TargetPage(-300, 2000, -1000, 1), 0);
    EXPECT_EQ(PageSnap::TargetPage(-300, 0, -1000, 5), 0);
    EXPECT_EQ(PageSnap::TargetHorizontal(0, 1), 0.0f);
    EXPECT_EQ(PageSnap::Velocity(120, 0), 0.0f);
    EXPECT_FLOAT_EQ(PageSnap::Velocity(120, 0.5f), 240.0f);
    EXPECT_FLOAT_EQ(PageSnap::Step(1.0f / 60), 1.0f / 6);
    EXPECT_FLOAT_EQ(PageSnap::Step(0.5f), 1.0f);
}

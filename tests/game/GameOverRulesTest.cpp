/*
 * Checks the rules behind the end of a game: the grade, when to ask for a rating, and the score
 * that counts up. Grade and rating depend only on their arguments and are checked from tables. The
 * count-up is a coroutine that passes each text to a callback, so its tests start it on a host
 * component, drive frames and inspect the collected texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game_ui/CountUp.h"
#include "game_ui/GameOverRules.h"

using namespace engine;

TEST(GradeTest, FormulaAndLetters) {
    struct Case {
        int combo, cells, level;
        const char* letter;
    };
    // The cases fit x = (combo - 1) / 2, at most 6, plus (cells - 3) / 7, with the level being
    // half of x rounded down, at most 4. For 9 and 24 that is 4 + 3 = 7, so level 3. The division
    // keeps its fraction: 13 and 16 give about 7.86 and miss level 4.
    const Case cases[] = {
        {0, 0, 0, "d"},    // no removal at all
        {1, 3, 0, "d"},    // x = 0
        {5, 10, 1, "c"},   // x = 2 + 1
        {9, 24, 3, "a"},   // x = 4 + 3
        {13, 31, 4, "s"},  // x = 6 + 4, level 5 capped
        {7, 17, 2, "b"},   // x = 3 + 2 = 5, level 2
        {13, 17, 4, "s"},  // x = 6 + 2 = 8 exactly: "s" needs x >= 8
        {13, 16, 3, "a"},  // just below 8
        {40, 3, 3, "a"},   // the combo part stops at 6
    };
    for (const auto& c : cases) {
        const int level = GameOverRules::GradeLevel(c.combo, c.cells);
        EXPECT_EQ(level, c.level) << c.combo << "/" << c.cells;
        EXPECT_STREQ(GameOverRules::GradeLetter(level), c.letter) << c.combo << "/" << c.cells;
    }
}

TEST(RatingPromptTest, SecondGameThenDailyNeverOnFacebook) {
    DateTime today, yesterday, earlierToday;
    // Yesterday's time is only about twelve hours before today's noon, yet it counts as due. The
    // calendar date decides, not 24 elapsed hours.
    ASSERT_TRUE(DateTime::TryParse("2026/06/15 12:00:00", today));
    ASSERT_TRUE(DateTime::TryParse("2026/06/14 23:59:59", yesterday));
    ASSERT_TRUE(DateTime::TryParse("2026/06/15 00:00:01", earlierToday));
    // The minimum date marks a prompt that was never shown. With it, only round 2 is due; with a
    // real date, later rounds follow the daily rule.
    const DateTime never = DateTime::MinValue();
    struct Case {
        int platform;
        bool evaluated;
        int round;
        DateTime last;
        bool due;
    };
    const Case cases[] = {
        {1, false, 2, never, true},         {0, false, 2, never, true},  {2, false, 2, never, false},  // never on Facebook
        {1, true, 2, never, false},                                                                    // rated already
        {1, false, 1, never, false},        {1, false, 3, never, false},  // never offered and not the second game
        {1, false, 3, yesterday, true},                                   // once a day afterwards
        {1, false, 5, earlierToday, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameOverRules::RatingPromptDue(c.platform, c.evaluated, c.round, c.last, today), c.due)
            << c.platform << " " << c.evaluated << " " << c.round << " " << c.last.ToString();
}

namespace {
// Exists only to run coroutines, which need a component as their owner.
struct Host : Component {};
}  // namespace

class CountUpTest : public ::testing::Test {
protected:
    void TearDown() override { World::Reset(); }
    Driver driver;
};

TEST_F(CountUpTest, StepsOncePerIntervalUpToTheTarget) {
    std::vector<std::string> shown;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(CountUp::NumAdd([&](const std::string& t) { shown.push_back(t); }, 0, 5, 0.3f, 0.05f));
    driver.Seconds(1);
    ASSERT_FALSE(shown.empty());
    std::vector<std::string> distinct;
    // The same text may be reported on several steps, so repeats in a row are collapsed and just
    // the sequence of changes is compared.
    for (auto& s : shown)
        if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
    EXPECT_EQ(distinct, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(host->RunningCoroutines(), 0);
}

TEST_F(CountUpTest, ZeroTargetShowsZeroAtOnce) {
    std::vector<std::string> shown;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(CountUp::NumAdd([&](const std::string& t) { shown.push_back(t); }, 0, 0, 0.7f, 0.05f));
    // No frame has been driven yet. The text must come from the part of the coroutine that runs
    // inside StartCoroutine, before its first wait.
    EXPECT_EQ(shown, (std::vector<std::string>{"0"}));
}

TEST_F(CountUpTest, LargeTargetEndsOnTheTargetWithinItsDuration) {
    std::vector<std::string> shown;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(CountUp::NumAdd([&](const std::string& t) { shown.push_back(t); }, 0, 12345, 0.7f, 0.05f));
    // 0.6 s is short of the 0.7 s duration, so the target must not show yet. The next 0.3 s goes
    // past it.
    driver.Seconds(0.6f);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back(), "12345");
    driver.Seconds(0.3f);
    EXPECT_EQ(shown.back(), "12345");
    EXPECT_GT(shown.size(), 5u);
    // Compared as numbers, since as text "999" would sort after "1000". Equal neighbours are
    // allowed.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(std::stoll(shown[i - 1]), std::stoll(shown[i]));
}

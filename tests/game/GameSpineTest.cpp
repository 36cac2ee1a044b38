/*
 * Checks when an animation reports that it is complete. The fixture collects the names sent by the
 * complete event, and the tests start, replace, hide or clear animations while driving time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game_ui/GameSpine.h"

using namespace engine;

class GameSpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        spine = GameObject::Create("spine")->AddComponent<GameSpine>();
        // The handler captures the fixture, so the spine must be gone before the fixture is.
        // World::Reset in TearDown sees to that.
        spine->complete.Add(Event<std::string>::Handler::Lambda([this](std::string a) { done.push_back(a); }));
    }
    void TearDown() override { World::Reset(); }
    Driver driver;
    GameSpine* spine = nullptr;
    std::vector<std::string> done;
};

TEST_F(GameSpineTest, OneShotCompletesOnceAndRestoresItsScale) {
    spine->SetAnimation("good", false);
    // Stops 0.1 s before the end, then goes to 0.1 s after it, so both an early and a missing
    // event are noticed.
    driver.Seconds(GameSpine::DurationOf("good") - 0.1f);
    EXPECT_TRUE(done.empty());
    driver.Seconds(0.2f);
    EXPECT_EQ(done, (std::vector<std::string>{"good"}));
    driver.Seconds(2);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(spine->transform()->localScale(), Vector3::One());
    EXPECT_FALSE(spine->IsPlaying());
}

TEST_F(GameSpineTest, LoopingNeverCompletesAndANewAnimationReplacesTheOld) {
    spine->SetAnimation("s2", true);
    driver.Seconds(3);
    EXPECT_TRUE(done.empty());
    // The replaced loop must not report on being cut off: the list holds a1 alone.
    spine->SetAnimation("a1", false);
    driver.Seconds(1);
    EXPECT_EQ(done, (std::vector<std::string>{"a1"}));
}

TEST_F(GameSpineTest, StartedWhileHiddenPlaysWhenShown) {
    spine->gameObject()->SetActive(false);
    // Time spent hidden doesn't count. The animation waits and plays once the object is active.
    spine->SetAnimation("great", false);
    driver.Seconds(2);
    EXPECT_TRUE(done.empty());
    spine->gameObject()->SetActive(true);
    driver.Seconds(2);
    EXPECT_EQ(done, (std::vector<std::string>{"great"}));
}

TEST_F(GameSpineTest, ClearedTrackDoesNotComplete) {
    spine->SetAnimation("perfect", false);
    driver.Seconds(0.3f);
    spine->ClearTrack();
    driver.Seconds(2);
    EXPECT_TRUE(done.empty());
}

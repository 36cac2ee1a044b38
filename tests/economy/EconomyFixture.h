/*
 * Lets economy tests act as the player does, through the simulated plugin's sheets, and then look
 * at rewards, records and events. SetUp installs the simulator before it initialises the managers,
 * then clears the tips and links and sets the clock. The purchase and video helpers run a frame so
 * that the request is on screen, press the button and run two more frames for the result. A
 * derived fixture runs the base SetUp first and the base TearDown last.
 */
#pragma once
// A world with the desktop plugin installed behind the real platform, advert and analytics
// managers, a fresh player record and the shop catalogue, with a settable time-service clock.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app_ui/AppScreens.h"
#include "app_ui/AppTips.h"
#include "app_ui/EconomyLinks.h"
#include "app_ui/ShopData.h"
#include "engine/DateTime.h"
#include "engine/Driver.h"
#include "game_ui/GameServices.h"
#include "platform/AdManager.h"
#include "platform/PlatformManager.h"
#include "platform/TrackManager.h"
#include "platform/desktop/PluginSimulator.h"
#include "record/GameDataManager.h"
#include "services/time/TimeManager.h"

// Analytics events as parsed JSON arrays.
class RecordingTrack : public VektaFramework::TrackHelperBase {
public:
    std::vector<nlohmann::json> events;
    std::string AndroidClass() const override { return "test"; }
    void Track(const std::string& s) override { events.push_back(nlohmann::json::parse(s)); }
    void UserSet(const std::string&) override {}
    void UserAdd(const std::string&) override {}
    std::vector<nlohmann::json> Named(const std::string& eid) const {
        std::vector<nlohmann::json> out;
        // An event is an array of name and payload: ["buy", {"n": 1}] gives {"n": 1}, while a bare
        // ["buy"] gives null, so the result still has one entry per matching event.
        for (const auto& e : events)
            if (e.is_array() && !e.empty() && e[0] == eid) out.push_back(e.size() > 1 ? e[1] : nlohmann::json());
        return out;
    }
};

struct EconomyFixture : ::testing::Test {
    engine::Driver d;
    std::shared_ptr<VektaFramework::PluginSimulator> sim;
    // Shared with TrackManager, so a test can read the recorded events here while the manager goes
    // on adding to them.
    std::shared_ptr<RecordingTrack> track = std::make_shared<RecordingTrack>();
    engine::DateTime now{2026, 6, 15, 12, 0, 0};

    void SetUp() override {
        VektaFramework::PluginSimOptions o;
        o.readOptionsFile = false;
        o.videoSeconds = 2;
        sim = VektaFramework::PluginSimulator::Install(o);
        VektaFramework::PlatformManager::Instance()->Init();
        VektaFramework::AdManager::Instance()->Init();
        VektaFramework::TrackManager::Instance()->Init(track);
        AppTips::Clear();
        EconomyLinks::Clear();
        SetNow(now);
    }
    void TearDown() override {
        AppTips::Clear();
        EconomyLinks::Clear();
        recordHooks = {};
    }

    GameData& data() { return *GameDataManager::Instance()->data; }
    // Later counts from this copy, so both must change together: from 12:00:00, Later(90) sets
    // 12:01:30. Setting TimeManager directly would leave the copy behind.
    void SetNow(const engine::DateTime& t) {
        now = t;
        VektaFramework::TimeManager::SetNow(t);
    }
    void Later(double seconds) { SetNow(now + engine::TimeSpan::FromSeconds(seconds)); }

    // The player answers the store sheet.
    void Buy() {
        d.Frame();
        // A failed ASSERT leaves only this helper: nothing is pressed, and the calling test runs
        // on with the failure recorded.
        ASSERT_EQ(sim->screen().sheet, VektaFramework::PluginSimulator::Sheet::Store);
        sim->PressBuy();
        d.Frames(2);
    }
    void Cancel() {
        d.Frame();
        ASSERT_EQ(sim->screen().sheet, VektaFramework::PluginSimulator::Sheet::Store);
        sim->PressCancel();
        d.Frames(2);
    }
    // The player watches the video to its end, or closes it early.
    void Watch() {
        d.Frame();
        ASSERT_EQ(sim->screen().advertType, "Video");
        // With videoSeconds at 2 this waits 2.5 seconds, past the end; CloseEarly waits 0.5 and
        // closes inside the video.
        d.Seconds(sim->options().videoSeconds + 0.5f);
        sim->PressClose();
        d.Frames(2);
    }
    void CloseEarly() {
        d.Frame();
        ASSERT_EQ(sim->screen().advertType, "Video");
        d.Seconds(0.5f);
        sim->PressClose();
        d.Frames(2);
    }
    const std::vector<RewardItem>& LastReward() {
        // Static because a reference to it is returned. An empty list means that no reward has
        // been given yet.
        static const std::vector<RewardItem> none;
        const auto& h = EconomyLinks::RewardHistory();
        return h.empty() ? none : h.back();
    }
};

// The same with the app screens answering the game's popup requests, as in the game scene.
struct AppScreensFixture : EconomyFixture {
    void SetUp() override {
        EconomyFixture::SetUp();
        GameServices::Reset();
        AppScreens::Wire();
    }
    void TearDown() override {
        GameServices::Reset();
        EconomyFixture::TearDown();
    }
};

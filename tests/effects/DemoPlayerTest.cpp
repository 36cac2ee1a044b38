// The demo player plays game after game in the real scenes with the desktop plugin: it closes
// every advert as soon as it can be closed (a rewarded video once it was watched to its end),
// revives by video only while the day's videos last, and never gets a free offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/DemoMode.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "platform/desktop/PluginOverlay.h"
#include "platform/desktop/PluginSimulator.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"

using namespace engine;
using Sheet = VektaFramework::PluginSimulator::Sheet;

namespace {

TEST(DemoPlayerTest, PlaysPastTheAdvertsBetweenGamesAndKeepsToTheDailyVideos) {
    Driver driver;
    VektaFramework::PluginSimOptions o;
    o.readOptionsFile = false;
    auto sim = VektaFramework::PluginSimulator::Install(o);
    VektaFramework::PluginOverlay::Create(sim);  // its buttons take the presses, as in the game
    GameData* d = GameDataManager::Instance()->data.get();
    d->tutorialStep = 7;
    d->round = 2;  // interstitials come with every restart from the next game on
    SceneManager::LoadScene(0);
    ASSERT_TRUE(driver.RunUntil([] { return SceneManager::GetActiveScene().name == "Game" && GameField::inst; }, 400));
    GameLang::Set("English");  // the layout that counts the day's revival videos
    DemoMode::WatchPlugin();
    auto* player = GameObject::Create("DemoPlayer")->AddComponent<DemoPlayer>();
    player->thinkTime = 0;
    Ptr<DemoPlayer> keep = player;

    const int dayVideos = GameSetting::Instance()->dayVideoTimes;
    int interstitials = 0, videos = 0, lingering = 0, mostLingering = 0, mostVideosInADay = 0, refreshes = 0;
    std::string shownBefore;
    int nowRefreshesBefore = d->nowRefreshTimes;
    const int startRound = d->round;
    const bool played = driver.RunUntil(
        [&] {
            GameData* g = GameDataManager::Instance()->data.get();
            const auto& s = sim->screen();
            const std::string shown = s.sheet == Sheet::Advert ? s.advertType : std::string();
            if (shown != shownBefore && shown == "Interstitial") ++interstitials;
            if (shown != shownBefore && shown == "Video") ++videos;
            shownBefore = shown;
            // Frames an advert stays up after it could have been closed.
            const bool closable =
                s.sheet == Sheet::Advert && s.canClose && s.advertType != "Splash" && (s.advertType != "Video" || s.finished);
            lingering = closable ? lingering + 1 : 0;
            mostLingering = std::max(mostLingering, lingering);
            mostVideosInADay = std::max(mostVideosInADay, g->todayVideoTimes);
            if (g->nowRefreshTimes > nowRefreshesBefore) ++refreshes;
            nowRefreshesBefore = g->nowRefreshTimes;
            EXPECT_LE(g->nowRefreshTimes, GameSetting::Instance()->useRefreshTimes);
            return g->round >= startRound + 6;
        },
        400000);
    if (!played) {
        std::string open;
        for (auto& [name, p] : VektaFramework::PopupManager::Instance()->_dialogPool)
            if (p && p->gameObject()->activeInHierarchy()) open += " " + name;
        FAIL() << "the demo player stopped after " << d->round - startRound << " games and " << keep->moves
               << " moves; plugin screen " << static_cast<int>(sim->screen().sheet) << " " << sim->screen().advertType
               << ", popups open:" << open;
    }
    EXPECT_TRUE(GameLang::IsEnglish());
    EXPECT_GE(interstitials, 5) << "an interstitial comes with each restart";
    EXPECT_GE(videos, 1) << "it revived by video while it could";
    EXPECT_LE(mostVideosInADay, dayVideos);
    EXPECT_LE(videos, dayVideos) << "one day: no more revival videos than the day allows";
    // Closed at once: one frame to press, one to release.
    EXPECT_LE(mostLingering, 3);
    World::Reset();
    GameServices::Reset();
    gameHooks.demo.pluginSheet = {};
}

}  // namespace

// Each way of paying for something (money at the simulated store, a watched video, diamonds, the
// rating) is played in the real game scene in a child process, which is killed (SIGKILL) at the
// end of the very frame the goods arrived in. The next start must find everything the player had
// at that moment: the whole record in memory then is the record on disk now.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app_ui/PopupRules.h"
#include "app_ui/ShopData.h"
#include "app_ui/ShopPopup.h"
#include "app_ui/SmallPopups.h"
#include "board/GameField.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/RevivalPopup.h"
#include "platform/AdManager.h"
#include "platform/PlatformManager.h"
#include "platform/TrackManager.h"
#include "platform/desktop/PluginSimulator.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"
#include "support/TempFolder.h"

using VektaFramework::PluginSimulator;
using VektaFramework::PopupManager;

namespace {

struct PaidFlow {
    const char* name;
    const char* language;
    void (*setUp)(GameData& d);          // the record before the game starts
    void (*start)(engine::Driver& d);    // the player's presses, up to the store sheet or the video
    bool (*granted)(const GameData& d);  // the goods have arrived (in memory)
};

void Nothing(GameData&) {}
void TenDiamonds(GameData& g) { g.diamond = 10; }

ShopPopup* ShowShop(engine::Driver& d) {
    auto* shop = PopupManager::Instance()->Show<ShopPopup>();
    d.Frames(2);
    return shop;
}

template <class P>
P* ShowGamePopup(engine::Driver& d, const char* name) {
    GameField::inst->hooks.showPopup(name);
    d.Frame();
    return PopupManager::Instance()->Show<P>();
}

const PaidFlow kPaidFlows[] = {
    {"RemoveAds", "English", Nothing, [](engine::Driver& d) { ShowShop(d)->OnRemoveADClick(); },
     [](const GameData& g) { return g.isNoAd; }},
    {"StarterPack", "English", Nothing, [](engine::Driver& d) { ShowShop(d)->OnStarterPackClick(); },
     [](const GameData& g) { return g.isBuyStarterPack; }},
    {"DiamondPack", "English", Nothing, [](engine::Driver& d) { ShowShop(d)->OnDiamondItemClick(2); },
     [](const GameData& g) { return !g.rewardDiamondList.empty(); }},
    {"ShopFreeVideo", "English", Nothing, [](engine::Driver& d) { ShowShop(d)->OnDiamondFreeClick(); },
     [](const GameData& g) { return g.dayFreeTimes == 1; }},
    {"FreeDiamondVideo", "English", Nothing,
     [](engine::Driver& d) {
         PopupManager::Instance()->Show<FreeDiamondPopup>()->OnReceiveClick();
         d.Frame();
     },
     [](const GameData& g) { return g.diamond > 0; }},
    {"GameOverRemoveAds", "English", Nothing,
     [](engine::Driver& d) { ShowGamePopup<GameOverPopup>(d, "GameOverPopup")->OnNoAdClick(); },
     [](const GameData& g) { return g.isNoAd; }},
    {"RefreshesForDiamonds", "English", TenDiamonds,
     [](engine::Driver& d) {
         PopupManager::Instance()->Show<BuyItemPopup>()->OnDiamondClick();
         d.Frame();
     },
     [](const GameData& g) { return g.diamond < 10; }},
    {"RefreshesForAVideo", "Chinese", Nothing, [](engine::Driver&) { MainUI::inst->OnRefreshVideoClick(); },
     [](const GameData& g) { return g.refreshTimes > 0; }},
    {"RatingReward", "English", Nothing, [](engine::Driver&) { CommentRules::OnRateClick({}); },
     [](const GameData& g) { return g.isEvaluate; }},
    {"RevivalVideo", "English", Nothing,
     [](engine::Driver& d) { ShowGamePopup<RevivalPopup>(d, "RevivalPopup")->OnRestartClick(); },
     [](const GameData& g) { return g.todayVideoTimes == 1; }},
    {"RevivalDiamonds", "English", TenDiamonds,
     [](engine::Driver& d) { ShowGamePopup<RevivalPopup>(d, "RevivalPopup")->OnDiamondRestartClick(); },
     [](const GameData& g) { return g.diamond < 10; }},
};

void PrintTo(const PaidFlow& f, std::ostream* os) { *os << f.name; }

void Say(int fd, const std::string& line) {
    const std::string out = line + "\n";
    if (::write(fd, out.data(), out.size()) < 0) std::_Exit(3);
}

// The child: plays the flow, answers the store sheet with Buy and lets videos run to their end;
// at the end of the frame in which the goods arrived it reports the record it holds, then waits
// to be killed.
[[noreturn]] void PayAndWait(const std::string& dir, const PaidFlow& flow, int fd) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    engine::DriverOptions o;
    o.dataDir = dir;
    o.keepDataDir = true;
    engine::Driver d(o);
    VektaFramework::PluginSimOptions so;
    so.readOptionsFile = false;
    so.videoSeconds = 0.3f;
    auto sim = PluginSimulator::Install(so);
    VektaFramework::PlatformManager::Instance()->Init();
    VektaFramework::AdManager::Instance()->Init();
    VektaFramework::TrackManager::Instance()->Init();
    GameData& g = *GameDataManager::Instance()->data;
    g.tutorialStep = 7;
    flow.setUp(g);
    if (!GameDataManager::Instance()->Save()) {
        Say(fd, "ERR the record could not be written before the flow");
        std::_Exit(2);
    }
    GameLang::Set(flow.language);
    engine::SceneManager::LoadScene(1);
    d.Frames(3);
    if (!GameField::inst) {
        Say(fd, "ERR no game scene");
        std::_Exit(2);
    }
    flow.start(d);
    for (int frame = 0; frame < 600; ++frame) {
        if (sim->screen().sheet == PluginSimulator::Sheet::Store) sim->PressBuy();
        d.Frame();
        const GameData& now = *GameDataManager::Instance()->data;
        if (flow.granted(now)) {
            Say(fd, now.ToJsonText());
            for (;;) ::pause();
        }
    }
    Say(fd, "ERR the goods never arrived");
    std::_Exit(2);
}

// One line from the child, waiting at most a minute for it (a loaded machine is slow, a broken
// child is silent).
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) return "ERR no answer from the game process";
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) return line.empty() ? "ERR the game process ended" : line;
        if (c == '\n') return line;
        line += c;
    }
}

struct PurchaseKillTest : ::testing::TestWithParam<PaidFlow> {};

TEST_P(PurchaseKillTest, WhatArrivedIsOnDiskAtTheEndOfThatFrame) {
    const PaidFlow& flow = GetParam();
    const TempFolder scratch("tumblestack-paykill");
    ASSERT_FALSE(scratch.path().empty());
    const std::string dir = scratch.str();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        PayAndWait(dir, flow, fds[1]);
    }
    ::close(fds[1]);
    const std::string held = ReadLine(fds[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    ASSERT_NE(held.rfind("ERR", 0), 0u) << held;

    {
        engine::DriverOptions o;
        o.dataDir = dir;
        o.keepDataDir = true;
        engine::Driver d(o);
        const GameData& stored = *GameDataManager::Instance()->data;
        EXPECT_TRUE(flow.granted(stored)) << "the goods were lost with the process";
        EXPECT_EQ(stored.ToJsonText(), held) << "the record on disk is not the one the player had";
    }
    engine::World::Reset();
}

INSTANTIATE_TEST_SUITE_P(Flows, PurchaseKillTest, ::testing::ValuesIn(kPaidFlows),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

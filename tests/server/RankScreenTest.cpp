// The rank screen against the development game server over real HTTP: opened from the main
// screen's rank button with the pointer, it uploads the player's bests, lists both rankings with
// the player's own place, and says so plainly when there is no ranking to show.
#include "ServerFixture.h"

#include <algorithm>

#include "app_ui/AppScreens.h"
#include "app_ui/RankUI.h"
#include "board/GameField.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "record/GameDataManager.h"
#include "support/TapUi.h"

namespace {

using servertest::Json;

struct RankScreenTest : servertest::ServerFixture {
    void TearDown() override {
        GameServices::Reset();
        servertest::ServerFixture::TearDown();
    }
    GameData& Data() { return *GameDataManager::Instance()->data; }
    // Another player on the server with a name and both ranking values.
    void OtherPlayer(const std::string& name, int week, int total) {
        const Json login = Json::parse(server->Handle(R"({"action":"login","playerid":0})"));
        const int id = login["playerid"].get<int>();
        auto upload = [&](const char* member, const Json& value) {
            server->Handle(
                Json{{"action", "updatePlayerData"}, {"playerid", id}, {member, value.dump()}, {"token", login["token"]}}.dump());
        };
        upload("info", Json{{"nickname", name}});
        if (week > 0) upload("rankInfo", Json{{"week", week}});
        upload("rankInfo", Json{{"total", total}});
    }
    // The game scene in English (the rank button is there), logged in to the server if `online`.
    void StartGame(bool online) {
        GameLang::Set("English");
        Data().tutorialStep = 7;
        if (online) {
            Gxtech::GxHttpRequest::Init();
            ASSERT_TRUE(RunUntil([] { return Gxtech::GxDataManager::Instance()->data->playerId > 0; }));
            ASSERT_TRUE(Settle());
        }
        engine::SceneManager::LoadScene(1);
        AppScreens::Wire();
        driver->Seconds(1.5f);
        ASSERT_TRUE(GameField::inst);
        ASSERT_TRUE(MainUI::inst && MainUI::inst->rankBtn && MainUI::inst->rankBtn->activeInHierarchy());
    }
    RankUI* OpenFromTheButton() {
        TapUi(*driver, MainUI::inst->rankBtn.get());
        auto all = engine::World::FindObjectsOfType<RankUI>();
        return all.empty() ? nullptr : all.front();
    }
    static std::string Status(const RankUI::PageParts& p) {
        return p.status && p.status->gameObject()->activeInHierarchy() ? p.status->text : std::string();
    }
    std::vector<Json> RankUploads() const {
        std::vector<Json> out;
        for (const auto& r : RequestsOf("updatePlayerData")) {
            const Json b = Body(r);
            if (b.contains("rankInfo")) out.push_back(Json::parse(b["rankInfo"].get<std::string>()));
        }
        return out;
    }
};

TEST_F(RankScreenTest, TheRankButtonOpensBothRankingsWithThePlayersOwnPlace) {
    OtherPlayer("Ada", 500, 5000);
    OtherPlayer("Bo", 1200, 1200);
    OtherPlayer("Cy", 0, 300);
    OtherPlayer("Di", 800, 800);
    OtherPlayer("Ed", 100, 100);
    Data().bestScore = 2000;  // from an earlier week
    StartGame(true);
    // The player's bests on the server (the games' uploads with their runs: RunUploadTest and
    // RealRunTest): this week's 950, all-time 2000.
    server->SetRankValue(Gxtech::GxDataManager::Instance()->data->playerId, "week", 950);
    server->SetRankValue(Gxtech::GxDataManager::Instance()->data->playerId, "total", 2000);

    RankUI* rank = OpenFromTheButton();
    ASSERT_NE(rank, nullptr) << "the rank button opens the rank screen";
    EXPECT_EQ(Status(rank->weeklyParts), GameLang::Translate("loading"));
    ASSERT_TRUE(RunUntil([&] {
        return rank->logic.weekly.state != RankBoard::State::Loading && rank->logic.top.state != RankBoard::State::Loading;
    }));
    ASSERT_TRUE(Settle());

    // Weekly: Bo 1200, the player 950, Di 800, Ada 500, Ed 100 (Cy has no weekly score).
    const RankBoard& w = rank->logic.weekly;
    ASSERT_EQ(w.state, RankBoard::State::Ready);
    ASSERT_EQ(w.rows.size(), 5u);
    EXPECT_EQ(w.rows[0], (RankRow{"1", "Bo", "1200"}));
    EXPECT_EQ(w.rows[1].score, "950");
    EXPECT_EQ(w.rows[4], (RankRow{"5", "Ed", "100"}));
    EXPECT_TRUE(w.ranked);
    EXPECT_EQ(w.mine.rank, "2");
    EXPECT_EQ(Status(rank->weeklyParts), "");
    EXPECT_TRUE(rank->weeklyRank->activeSelf());
    // First, second and third on the medals (second place sits on the left), the rest in the list.
    EXPECT_EQ(rank->weeklyParts.medalNames[1]->text, "Bo  1200");
    EXPECT_EQ(rank->weeklyParts.medalNames[2]->text, "Di  800");
    EXPECT_EQ(rank->weeklyRankList->totalCount, 2);
    ASSERT_TRUE(rank->weeklyParts.mine && rank->weeklyParts.mine->gameObject()->activeInHierarchy());
    EXPECT_EQ(rank->weeklyParts.mine->rank->text, "2");
    EXPECT_EQ(rank->weeklyParts.mine->score->text, "950");

    // All time, through its tab: Ada 5000, the player 2000, Bo 1200, ...
    TapUi(*driver, rank->topTab->gameObject());
    EXPECT_TRUE(rank->topScore->activeSelf());
    const RankBoard& t = rank->logic.top;
    ASSERT_EQ(t.rows.size(), 6u);
    EXPECT_EQ(t.rows[0], (RankRow{"1", "Ada", "5000"}));
    EXPECT_EQ(t.mine.rank, "2");
    EXPECT_EQ(rank->topParts.mine->score->text, "2000");
    EXPECT_EQ(rank->topRankList->totalCount, 3);
}

TEST_F(RankScreenTest, WithoutAServerOrWithoutAnAnswerTheScreenSaysTheRankingCannotBeLoaded) {
    StartGame(false);
    Gxtech::GxHttpRequest::helper.reset();  // no game-server client at all
    RankUI* rank = OpenFromTheButton();

    ASSERT_NE(rank, nullptr);
    // Without a client there is nothing to wait for: the board is Offline as soon as the screen is
    // open, with no Loading in between.
    EXPECT_EQ(rank->logic.weekly.state, RankBoard::State::Offline);
    EXPECT_EQ(Status(rank->weeklyParts), GameLang::Translate("rankOffline"));
    EXPECT_FALSE(rank->weeklyParts.mine->gameObject()->activeInHierarchy());
    EXPECT_FALSE(rank->weeklyParts.medals[1]->activeInHierarchy());
    EXPECT_EQ(rank->weeklyRankList->totalCount, 0);
    rank->ClickClose();
    // OpenFromTheButton takes the first rank screen it finds, so the closed one gets a second to
    // go away before the next is opened.
    driver->Seconds(1.0f);

    // Logged in, then the server goes away: the requests fail and the page says so.
    Gxtech::GxHttpRequest::Init();
    ASSERT_TRUE(RunUntil([] { return Gxtech::GxDataManager::Instance()->data->playerId > 0; }));
    // The login requests must be done before the server stops; otherwise the failures seen below
    // could be theirs and not the ranking's.
    ASSERT_TRUE(Settle());
    // TearDown stops the server once more, so Stop has to bear being called twice.
    server->Stop();
    rank = OpenFromTheButton();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->logic.weekly.state, RankBoard::State::Loading);
    // The limit is raised from 20 to 60 seconds to leave room for requests that run into their
    // 10-second time-out. The wait ends as soon as the state changes.
    ASSERT_TRUE(RunUntil([&] { return rank->logic.weekly.state != RankBoard::State::Loading; }, 60));
    EXPECT_EQ(rank->logic.weekly.state, RankBoard::State::Offline);
    EXPECT_EQ(Status(rank->weeklyParts), GameLang::Translate("rankOffline"));
}

TEST_F(RankScreenTest, AnEmptyRankingInvitesThePlayerToPlayAndNoZeroIsUploaded) {
    StartGame(true);
    RankUI* rank = OpenFromTheButton();
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(RunUntil([&] { return rank->logic.weekly.state != RankBoard::State::Loading; }));
    // An empty list that was answered is Ready, not Offline; the two differ only in the message
    // the player sees.
    EXPECT_EQ(rank->logic.weekly.state, RankBoard::State::Ready);
    EXPECT_TRUE(rank->logic.weekly.rows.empty());
    EXPECT_EQ(Status(rank->weeklyParts), GameLang::Translate("rankEmpty"));
    EXPECT_FALSE(rank->logic.weekly.ranked);
    EXPECT_EQ(rank->weeklyParts.mine->playerName->text, GameLang::Translate("notRanked"));
    // The player has no score yet, and a best of zero is not sent, so no rankInfo may appear in
    // the log.
    EXPECT_TRUE(RankUploads().empty());
}

TEST_F(RankScreenTest, ThePlayersOwnRowOverlapsNeitherTheListNorTheRoundButtons) {
    StartGame(true);
    RankUI* rank = OpenFromTheButton();
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(RunUntil([&] { return rank->logic.weekly.state != RankBoard::State::Loading; }));
    struct Box {
        float x0, y0, x1, y1;
    };
    auto box = [](engine::Transform* t) {
        engine::Vector3 c[4];
        // The cast is valid only for interface elements, whose transform is a RectTransform.
        // Taking the minimum and maximum of all four corners makes the box independent of the
        // corner order.
        static_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
        Box b{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const auto& v : c) {
            b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
        }
        return b;
    };
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    auto overlap = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
    ASSERT_TRUE(rank->weeklyParts.mine->gameObject()->activeInHierarchy());
    const Box mine = box(rank->weeklyParts.mine->transform());
    // The round buttons of the panel and the list view of the weekly page, found by name.
    auto find = [rank](const std::string& name, const std::string& parent) -> engine::Transform* {
        for (auto* c : rank->gameObject()->GetComponentsInChildren<engine::RectTransform>(true))
            if (c->gameObject()->name() == name &&
                (parent.empty() || (c->parent() && c->parent()->gameObject()->name() == parent)))
                return c;
        return nullptr;
    };
    // Rule and Reward are found by name alone. View is also tied to its parent, so that the list
    // of the weekly page is the one measured.
    for (const auto& [name, parent] : {std::pair<std::string, std::string>{"Rule", ""}, {"Reward", ""}, {"View", "weeklyRank"}}) {
        engine::Transform* t = find(name, parent);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_FALSE(overlap(mine, box(t))) << name;
    }
}

TEST(RankWeekTest, TheWeeksBestStartsAgainOnMonday) {
    GameData d;
    using engine::DateTime;
    RankLogic::RecordScore(d, 300, DateTime(2026, 12, 23, 10, 0, 0));  // a Wednesday
    // The lower 200 leaves the best at 300, and the stored start stays at Monday the 21st,
    // midnight.
    RankLogic::RecordScore(d, 200, DateTime(2026, 12, 27, 23, 0, 0));  // Sunday, same week
    EXPECT_EQ(d.weekBestScore, 300);
    EXPECT_EQ(d.weekBestStart, DateTime(2026, 12, 21, 0, 0, 0).ToString());
    // One second into Monday the week's start no longer matches the stored one, so 120 replaces
    // 300 although it is lower.
    RankLogic::RecordScore(d, 120, DateTime(2026, 12, 28, 0, 0, 1));  // Monday: a new week
    EXPECT_EQ(d.weekBestScore, 120);
    EXPECT_EQ(d.weekBestStart, DateTime(2026, 12, 28, 0, 0, 0).ToString());
    // Still the week of the 28th, where a negative score must not change the best.
    RankLogic::RecordScore(d, -5, DateTime(2026, 12, 29, 0, 0, 0));
    EXPECT_EQ(d.weekBestScore, 120);
}

}  // namespace

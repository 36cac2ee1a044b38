// Refreshes for diamonds or a video, the free-diamond popup, the rating reward, the settings'
// rules, the rank tabs, and a long random run that keeps the diamonds accounted for.
#include "EconomyFixture.h"
#include "app_ui/AppHooks.h"

#include <random>

#include "app_ui/PopupRules.h"
#include "app_ui/RankLogic.h"
#include "app_ui/SettingRules.h"
#include "app_ui/ShopLogic.h"
#include "game_ui/Lang.h"
#include "record/GameSetting.h"
#include "services/audio/AudioManager.h"

namespace {

using RulesTest = EconomyFixture;

// Checks the economy's rules mostly without their popups: the tests call the rule classes
// directly, and lambdas put into recordHooks and appHooks count what the rules ask the screens to
// do. Videos and purchases open a sheet in the plugin simulator, which the test answers with
// Watch, CloseEarly, Buy or Cancel before it reads the outcome. Balances come from the shared
// player record through data(). The last test mixes many of these actions in one seeded run and
// compares the balance with its own ledger after every step.
TEST_F(RulesTest, RefreshesForDiamondsNeedEnoughDiamondsElseTheShopOpens) {
    int shops = 0, freePopups = 0, closes = 0;
    bool purchasable = true;
    recordHooks.showShopPopup = [&] { ++shops; };
    recordHooks.showFreeDiamondPopup = [&] { ++freePopups; };
    recordHooks.isPurchaseValid = [&] { return purchasable; };
    const int price = GameSetting::Instance()->RefreshDiamond;
    EXPECT_EQ(BuyItemRules::PriceText(), std::to_string(price));

    // One diamond short, the click is refused twice: with purchases possible it leads to the shop,
    // without them to the free-diamond popup. Neither takes a diamond nor runs the close callback.
    data().SetDiamond(price - 1);
    EXPECT_FALSE(BuyItemRules::OnDiamondClick([&] { ++closes; }));
    purchasable = false;
    EXPECT_FALSE(BuyItemRules::OnDiamondClick([&] { ++closes; }));
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(freePopups, 1);
    EXPECT_EQ(data().RefreshTimes(), 0);
    EXPECT_EQ(data().Diamond(), price - 1);

    // Exactly the price is enough: the balance falls to 0 and three refreshes come in.
    data().SetDiamond(price);
    EXPECT_TRUE(BuyItemRules::OnDiamondClick([&] { ++closes; }));
    EXPECT_EQ(data().Diamond(), 0);
    EXPECT_EQ(data().RefreshTimes(), 3);
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(track->Named("diamond_change").size(), 1u);
    EXPECT_EQ(track->Named("diamond_change")[0]["add_or_consume"], "consume");
}

TEST_F(RulesTest, ARefreshForAVideoNeedsTheVideoWatched) {
    int closes = 0;
    std::vector<int> added;
    // Records each grant instead of applying it, so the test sees both the amount asked for and
    // how often.
    appHooks.addRefreshTime = [&](int n) { added.push_back(n); };
    BuyItemRules::OnVideoClick([&] { ++closes; });
    CloseEarly();
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(closes, 0);
    BuyItemRules::OnVideoClick([&] { ++closes; });
    Watch();
    EXPECT_EQ(added, (std::vector<int>{1}));
    EXPECT_EQ(closes, 1);
}

TEST_F(RulesTest, TheVideoButtonOfRefreshesShowsUntilTheGameUsedItsVideos) {
    const int allowed = GameSetting::Instance()->useRefreshTimes;
    data().nowRefreshTimes = allowed - 1;
    EXPECT_TRUE(BuyItemRules::VideoButtonShown());
    data().nowRefreshTimes = allowed;
    EXPECT_FALSE(BuyItemRules::VideoButtonShown());
}

TEST_F(RulesTest, TheFreeDiamondPopupPaysEveryWatchedVideoWithoutALimit) {
    const int n = GameSetting::Instance()->FreeDiamond;
    EXPECT_EQ(FreeDiamondRules::CountText(), "x" + std::to_string(n));
    int closes = 0;
    // Six videos are started and five watched, so the balance must be 5 * n; the sixth, closed
    // early, neither pays nor closes the popup.
    for (int i = 0; i < 5; ++i) {
        FreeDiamondRules::OnReceiveClick([&] { ++closes; });
        Watch();
    }
    FreeDiamondRules::OnReceiveClick([&] { ++closes; });
    CloseEarly();
    EXPECT_EQ(data().Diamond(), 5 * n);
    EXPECT_EQ(closes, 5);
    EXPECT_EQ(LastReward(), (std::vector<RewardItem>{{"diamond", "x" + std::to_string(n)}}));
    EXPECT_EQ(track->Named("diamond_change").back()["situation"], "free_diamond");
}

TEST_F(RulesTest, RatingPaysItsRefreshesOnceAndAnnouncesTheChange) {
    int changes = 0;
    const decltype(VektaFramework::DataBase::DataChangedEvent)::Handler sub(&changes, 1,
                                                                            [&](VektaFramework::DataBase*) { ++changes; });
    VektaFramework::DataBase::DataChangedEvent.Add(sub);
    int thanks = 0, closes = 0;
    appHooks.showCommentReward = [&] { ++thanks; };
    // A build whose settings reward ratings (the store builds' do not).
    const bool shipped = GameSetting::Instance()->rewardRating;
    GameSetting::Instance()->rewardRating = true;
    const int reward = GameSetting::Instance()->Evaluate;
    EXPECT_EQ(CommentRules::RewardText(), "x" + std::to_string(reward));
    CommentRules::OnRateClick([&] { ++closes; });
    EXPECT_TRUE(data().isEvaluate);
    EXPECT_EQ(data().RefreshTimes(), reward);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(thanks, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sim->pagesOpened().size(), 1u);
    EXPECT_EQ(track->Named("comment").size(), 1u);
    // A second tap (a double tap on the button) pays nothing more.
    CommentRules::OnRateClick([&] { ++closes; });
    EXPECT_EQ(data().RefreshTimes(), reward);
    // The handler writes to a local of this test, so it has to leave the event before the test
    // returns. The checks above are all EXPECT, so a failed one still gets here.
    VektaFramework::DataBase::DataChangedEvent.Remove(sub);
    GameSetting::Instance()->rewardRating = shipped;
}

TEST_F(RulesTest, TheLanguageChangesOnlyForAKnownChoiceThatDiffers) {
    GameLang::Set("English");
    struct Case {
        int index;
        bool changes;
        const char* after;
    };
    // The rows run in order, each starting from the language the last one left: 2 is English and
    // changes nothing at first, 0 and 3 match no language, 1 switches to Chinese once, and 2 then
    // does change it back.
    const Case cases[] = {{2, false, "English"}, {0, false, "English"}, {3, false, "English"},
                          {1, true, "Chinese"},  {1, false, "Chinese"}, {2, true, "English"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SettingRules::SwitchLanguage(c.index), c.changes);
        EXPECT_EQ(GameLang::Current(), c.after);
    }
}

TEST_F(RulesTest, ASwitchedOffSoundGreysItsSliderAtOnceAndTheVolumeStillMoves) {
    auto* audio = VektaFramework::AudioManager::Instance();
    audio->SetIsSoundOn(true);
    audio->SetIsMusicOn(true);
    EXPECT_FALSE(SettingRules::SoundGrey() || SettingRules::MusicGrey());
    audio->SetIsSoundOn(false);
    EXPECT_TRUE(SettingRules::SoundGrey());
    EXPECT_FALSE(SettingRules::MusicGrey());
    audio->SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(audio->SoundVolume(), 0.3f);
    audio->SetIsMusicOn(false);
    EXPECT_TRUE(SettingRules::MusicGrey());
}

TEST_F(RulesTest, TheSettingsShowNoAdvertBeforeTheThirdFinishedGameOrWithoutABoard) {
    // Without a board even round 3 shows nothing, so enough finished games alone do not bring the
    // advert.
    for (int round : {0, 2, 3}) {
        data().round = round;
        EXPECT_FALSE(SettingRules::ShowAdvertOnOpen()) << round;  // no board in this world
    }
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, VektaFramework::PluginSimulator::Sheet::None);
}

TEST_F(RulesTest, TheVibrationRowShowsOnEveryPlatformButFacebook) {
    auto* s = GameSetting::Instance();
    for (auto [p, shown] : {std::pair{ReleasePlatform::China, true}, std::pair{ReleasePlatform::Google, true},
                            std::pair{ReleasePlatform::Facebook, false}}) {
        s->platform = p;
        EXPECT_EQ(SettingRules::ShowsVibrationRow(), shown);
    }
}

TEST_F(RulesTest, DeletingTheDataStartsAFreshPlayer) {
    data().SetDiamond(500);
    data().tutorialStep = 9;
    data().isNoAd = true;
    data().rewardDiamondList = {0, 1};
    SettingRules::DeleteUserData();
    EXPECT_EQ(data().Diamond(), 0);
    EXPECT_EQ(data().tutorialStep, 1);
    EXPECT_FALSE(data().isNoAd);
    EXPECT_TRUE(data().rewardDiamondList.empty());
}

// RankLogic gets both halves of a tab change, the toggle turned on and the one turned off, and
// acts only on the first kind. It also ignores a switch to the tab already open.
TEST(RankLogicTest, OpeningLandsOnTheWeeklyTabAndTheOpenTabIsNotReloaded) {
    RankLogic rank;
    std::vector<std::string> sounds, pages;
    rank.playClick = [&](const std::string& t) { sounds.push_back(t); };
    rank.showPage = [&](const std::string& t) { pages.push_back(t); };
    // First opening: the weekly toggle was off, turning it on raises the switch.
    rank.Shown(false);
    rank.OnTabSwitch(true, "weekly");
    rank.OnTabSwitch(false, "top");
    EXPECT_EQ(pages, (std::vector<std::string>{"weekly"}));
    rank.OnTabSwitch(false, "weekly");
    rank.OnTabSwitch(true, "top");
    EXPECT_EQ(pages, (std::vector<std::string>{"weekly", "top"}));
    // Pressing the open tab again: no sound, no reload.
    rank.OnTabSwitch(true, "top");
    EXPECT_EQ(sounds, (std::vector<std::string>{"weekly", "top"}));
    // Reopened with the weekly toggle still on (it raises no change): shown directly, silently.
    rank.Shown(true);
    EXPECT_EQ(pages.back(), "weekly");
    EXPECT_EQ(sounds.size(), 2u);
}

// A long random run of purchases, failures, videos watched and closed early, refreshes and
// revivals paid with diamonds and restarts: the diamonds held always equal what was granted minus
// what was spent.
TEST_F(RulesTest, DiamondsHeldAlwaysEqualGrantsMinusSpending) {
    // A fixed seed makes a failing step come back on each run, and SCOPED_TRACE names it.
    std::mt19937 rng(20261223);
    long long granted = 0, spent = 0;
    auto shop = std::make_shared<ShopLogic>();
    shop->Created();
    shop->Shown();
    shop->LaidOut();
    // Adds to the ledger whatever the action really paid, measured as the change in the balance.
    auto granting = [&](const std::function<void()>& act) {
        const int before = data().Diamond();
        act();
        granted += data().Diamond() - before;
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int kind = static_cast<int>(rng() % 9);
        switch (kind) {
            case 0:  // a pack bought or cancelled
            case 1: {
                const int i = static_cast<int>(rng() % 5);
                // The badge is read before the click, as the purchase may use it up: a pack of 100
                // pays 200 with the badge and 100 without.
                const bool doubled = shop->badge[static_cast<size_t>(i)];
                const int before = data().Diamond();
                shop->OnDiamondItemClick(i);
                if (kind == 0) {
                    granting([&] { Buy(); });
                    const int pack = ShopData::Instance()->Pack(i).DiamondCount;
                    ASSERT_EQ(data().Diamond() - before, doubled ? 2 * pack : pack);
                } else {
                    Cancel();
                    ASSERT_EQ(data().Diamond(), before);
                }
                break;
            }
            case 2:  // the starter pack (sold out after its first purchase)
                shop->OnStarterPackClick();
                // A sold-out pack may open no sheet, and there is then nothing to buy. So the step
                // goes on only when a sheet is up or the pack is still unsold, and buys only if
                // that sheet is the store's.
                if (sim->screen().sheet != VektaFramework::PluginSimulator::Sheet::None || !data().isBuyStarterPack) {
                    d.Frame();
                    if (sim->screen().sheet == VektaFramework::PluginSimulator::Sheet::Store) granting([&] { Buy(); });
                }
                break;
            case 3:  // a free video, watched or closed early
                shop->OnDiamondFreeClick();
                d.Frame();
                // The shop limits its free videos per day, so the click may open nothing; an
                // answer is given only when an advert is really showing.
                if (sim->screen().sheet == VektaFramework::PluginSimulator::Sheet::Advert) {
                    if (rng() % 2)
                        granting([&] { Watch(); });
                    else
                        CloseEarly();
                }
                break;
            case 4:  // the free-diamond popup's video
                // This popup has no daily limit, so an advert is expected each time and the sheet
                // is not checked first.
                FreeDiamondRules::OnReceiveClick({});
                if (rng() % 2)
                    granting([&] { Watch(); });
                else
                    CloseEarly();
                break;
            case 5: {  // refreshes or a revival paid with diamonds
                const int cost = rng() % 2 ? GameSetting::Instance()->RefreshDiamond : GameSetting::Instance()->RevivalDiamond;
                const int before = data().Diamond();
                // The ledger grows only on success. The check after it is all or nothing: with a
                // cost of 20, a balance of 20 loses 20 and a balance of 15 loses none.
                if (data().PurchasingDiamond(cost)) spent += cost;
                ASSERT_EQ(before - data().Diamond(), before >= cost ? cost : 0);
                break;
            }
            case 6:  // time passes, sometimes into the next day
                // Two draws in three pass 200 seconds, the third 30000, which is over eight hours,
                // so three of the long ones add up to more than a day. StopCD comes before Shown,
                // which opens the shop at the new time.
                Later(rng() % 3 ? 200.0 : 30000.0);
                shop->StopCD();
                shop->Shown();
                break;
            case 7:  // the shop closes and opens again (the record stays)
                shop = std::make_shared<ShopLogic>();
                shop->Created();
                shop->Shown();
                shop->LaidOut();
                break;
            case 8:  // the app restarts: the record is saved and read back
            {
                // The ledger lives outside the record, so a diamond lost in saving or loading
                // fails the balance check below. After SetData, data() reads the loaded record.
                ASSERT_TRUE(GameDataManager::Instance()->Save());
                auto loaded = std::dynamic_pointer_cast<GameData>(
                    VektaFramework::datastore::Load("GameData", [] { return std::make_shared<GameData>(); }));
                ASSERT_TRUE(loaded);
                GameDataManager::Instance()->SetData(loaded);
            } break;
        }
        ASSERT_EQ(data().Diamond(), granted - spent);
        ASSERT_GE(data().Diamond(), 0);
        ASSERT_LE(data().dayFreeTimes, ShopData::Instance()->Diamonds().VideoTimes);
    }
    // A run that neither paid nor spent would pass the balance check with 0 = 0, so both totals
    // must have moved.
    EXPECT_GT(granted, 0);
    EXPECT_GT(spent, 0);
}

}  // namespace

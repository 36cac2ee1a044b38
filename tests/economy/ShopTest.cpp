// The shop's rules through the desktop plugin: store purchases, free videos, sold-out states.
#include "EconomyFixture.h"

#include "app_ui/ShopLogic.h"
#include "platform/fbig/FbIgManager.h"

namespace {

// Each test begins with a shop already open on known numbers: three free videos a day, a cool-down
// of 300 s and 100 diamonds in pack 1. A test clicks through the shop's methods and then ends the
// store sheet or video with a helper of the fixture; the results are read from the record, the
// shop's display fields and the reported events.
struct ShopTest : EconomyFixture {
    std::shared_ptr<ShopLogic> shop;
    int countdownsStarted = 0;

    void SetUp() override {
        EconomyFixture::SetUp();
        // A reference into the shared shop data, so the writes below change what the shop reads.
        // They come after the base set-up and before Open, because the shop works out its free
        // videos while it opens.
        auto& ds = ShopData::Instance()->diamondShop.at(0);
        ds.VideoTimes = 3;
        ds.CDSecond = 300;
        ds.diamondList.at(1).DiamondCount = 100;
        Open();
    }
    // A new shop popup: created, shown and laid out.
    void Open() {
        // Replaces the popup but leaves the player's record alone, so calling this again in a test
        // plays closing and reopening the shop.
        shop = std::make_shared<ShopLogic>();
        // Set before the calls that open the shop, so a countdown started by them is counted too.
        // Nothing ticks by itself here; the tests call CdStep by hand, one call for each second
        // shown.
        shop->onStartCountdown = [this] { ++countdownsStarted; };
        shop->Created();
        shop->Shown();
        shop->LaidOut();
    }
    // The first reading of the shop's clock once it started.
    std::string ClockAfterStart() {
        // The first step writes the full time left without taking a second off: 300 s left reads
        // 05:00.
        shop->CdStep();
        return shop->freeCdText;
    }
};

TEST_F(ShopTest, APackDoublesOnItsFirstPurchaseOnly) {
    ASSERT_TRUE(shop->badge[1]);
    shop->OnDiamondItemClick(1);
    Buy();
    EXPECT_EQ(data().Diamond(), 200);
    EXPECT_FALSE(shop->badge[1]);
    EXPECT_EQ(LastReward(), (std::vector<RewardItem>{{"diamond", "x200"}}));
    shop->OnDiamondItemClick(1);
    Buy();
    // The second purchase adds the plain 100 to the 200 of the doubled first one.
    EXPECT_EQ(data().Diamond(), 300);
    EXPECT_EQ(LastReward(), (std::vector<RewardItem>{{"diamond", "x100"}}));
    const auto buys = track->Named("buy");
    ASSERT_EQ(buys.size(), 2u);
    // Packs are indexed from 0 but their store names count from 1, so pack 1 is reported as
    // diamond_2.
    EXPECT_EQ(buys[0]["item"], "diamond_2");
    EXPECT_EQ(buys[0]["is_double"], true);
    EXPECT_EQ(buys[1]["is_double"], false);
    // Two purchases leave one entry: the list holds the packs whose doubling is used up, not each
    // purchase.
    EXPECT_EQ(data().rewardDiamondList, (std::vector<std::int32_t>{1}));
    // The badge stays off for the next shop, the other packs keep theirs.
    Open();
    EXPECT_FALSE(shop->badge[1]);
    EXPECT_TRUE(shop->badge[0] && shop->badge[2] && shop->badge[3] && shop->badge[4]);
}

TEST_F(ShopTest, AnyPackRemovesAdverts) {
    for (int i = 0; i < ShopData::kShownPacks; ++i) {
        SCOPED_TRACE(i);
        // The pack bought in the previous round has set this flag; left on, the new shop would
        // open with the advert removal sold out and the check below would fail.
        data().isNoAd = false;
        Open();
        ASSERT_FALSE(shop->removeAdSoldOut);
        shop->OnDiamondItemClick(i);
        Buy();
        EXPECT_TRUE(data().IsNoAd());
        EXPECT_TRUE(shop->removeAdSoldOut);
    }
}

TEST_F(ShopTest, AFailedPurchaseChangesNothing) {
    data().SetDiamond(7);
    // Comparing the whole record as text catches a change in any saved field, not just in the
    // diamonds. The 7 diamonds make a lost balance visible as well.
    const std::string before = data().ToJsonText();
    const std::vector<std::function<void()>> clicks = {
        [this] { shop->OnStarterPackClick(); }, [this] { shop->OnRemoveADClick(); }, [this] { shop->OnDiamondItemClick(0); },
        [this] { shop->OnDiamondItemClick(4); }};
    for (const auto& click : clicks) {
        click();
        Cancel();
    }
    EXPECT_EQ(data().ToJsonText(), before);
    EXPECT_TRUE(EconomyLinks::RewardHistory().empty());
    EXPECT_TRUE(track->Named("buy").empty());
    EXPECT_FALSE(shop->starterSoldOut || shop->removeAdSoldOut);
    EXPECT_TRUE(shop->badge[0]);
}

TEST_F(ShopTest, TheStarterPackGrantsEverythingOnceAndSellsOutBothItems) {
    // Starts from 2 so that the pack must add its refreshes rather than overwrite the count.
    data().SetRefreshTimes(2);
    shop->OnStarterPackClick();
    Buy();
    const HotShop& hot = ShopData::Instance()->Hot();
    EXPECT_EQ(data().Diamond(), hot.Diamond);
    EXPECT_EQ(data().RefreshTimes(), 2 + hot.Refresh);
    EXPECT_TRUE(data().isBuyStarterPack && data().IsNoAd());
    EXPECT_TRUE(shop->starterSoldOut && shop->removeAdSoldOut);
    // The order of the items is part of the check, and the advert removal carries no count.
    EXPECT_EQ(LastReward(), (std::vector<RewardItem>{{"removeAD", ""},
                                                     {"diamond", "x" + std::to_string(hot.Diamond)},
                                                     {"refresh", "x" + std::to_string(hot.Refresh)}}));
    // Both one-time items now only say so, and no purchase starts.
    shop->OnStarterPackClick();
    shop->OnRemoveADClick();
    // Gives a purchase sheet a frame to appear, so that its absence below means something.
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, VektaFramework::PluginSimulator::Sheet::None);
    EXPECT_EQ(AppTips::History(), (std::vector<std::string>{"Already Sold Out!", "Already Sold Out!"}));
    // Sold out in every later shop too.
    Open();
    EXPECT_TRUE(shop->starterSoldOut && shop->removeAdSoldOut);
}

TEST_F(ShopTest, TheAdvertRemovalSellsOutOnlyItself) {
    shop->OnRemoveADClick();
    Buy();
    EXPECT_TRUE(data().IsNoAd());
    EXPECT_TRUE(shop->removeAdSoldOut);
    // The link between the two items runs one way: the starter pack also sells out the advert
    // removal, but buying the removal leaves the starter pack on sale.
    EXPECT_FALSE(shop->starterSoldOut);
    EXPECT_EQ(data().Diamond(), 0);
    EXPECT_EQ(LastReward(), (std::vector<RewardItem>{{"removeAD", ""}}));
}

TEST_F(ShopTest, GoodsArriveEvenWhenTheShopClosedDuringThePurchase) {
    shop->OnDiamondItemClick(0);
    // Drops the test's hold on the shop while the store sheet is still pending. The purchase must
    // then credit the record without the popup, including the doubling of a first purchase.
    shop.reset();
    Buy();
    EXPECT_EQ(data().Diamond(), 2 * ShopData::Instance()->Pack(0).DiamondCount);
}

TEST_F(ShopTest, FreeVideosCountDownAcrossClosingAndADayChange) {
    const int each = ShopData::Instance()->Diamonds().DiamondCount;
    EXPECT_EQ(shop->freeTimes, 3);
    EXPECT_TRUE(shop->freeVideoShown);
    EXPECT_FALSE(shop->freeCdShown);

    shop->OnDiamondFreeClick();
    Watch();
    EXPECT_EQ(data().Diamond(), each);
    EXPECT_EQ(shop->freeTimes, 2);
    EXPECT_EQ(ShopLogic::TimesLabel(shop->freeTimes), "2 times");
    EXPECT_FALSE(shop->freeVideoShown);
    EXPECT_TRUE(shop->freeCdShown);
    EXPECT_EQ(ClockAfterStart(), "05:00");

    // During the cool-down the button only tells why.
    shop->OnDiamondFreeClick();
    EXPECT_EQ(AppTips::History().back(), "cdLimitTips");

    // Closed, reopened two minutes later: the clock resumes from the stored time.
    shop->StopCD();
    // 120 s of the 300 s cool-down have passed, which leaves 180 s, or 03:00.
    Later(120);
    Open();
    EXPECT_TRUE(shop->freeCdShown);
    EXPECT_FALSE(shop->freeVideoShown);
    EXPECT_EQ(ClockAfterStart(), "03:00");
    // The step in ClockAfterStart showed 180, so 179 more bring it to 1, each returning true. The
    // next one reaches 0, returns false and brings the video button back.
    for (int i = 0; i < 179; ++i) ASSERT_TRUE(shop->CdStep());
    EXPECT_EQ(shop->freeCdText, "00:01");
    EXPECT_FALSE(shop->CdStep());
    EXPECT_EQ(shop->freeCdText, "00:00");
    EXPECT_TRUE(shop->freeVideoShown);
    EXPECT_FALSE(shop->freeCdShown);

    // Stepping the countdown does not move the test's clock, which stands only 120 s after the
    // first video. These 180 s complete the 300 s, so the click is accepted.
    Later(180);
    shop->OnDiamondFreeClick();
    Watch();
    Later(301);
    Open();
    shop->OnDiamondFreeClick();
    Watch();
    EXPECT_EQ(data().Diamond(), 3 * each);
    EXPECT_EQ(shop->freeTimes, 0);
    EXPECT_TRUE(shop->freeSoldOut);
    EXPECT_FALSE(shop->freeVideoShown || shop->freeCdShown);

    // Sold out for the rest of the day, even after the cool-down.
    Later(3600);
    Open();
    EXPECT_TRUE(shop->freeSoldOut);
    shop->OnDiamondFreeClick();
    EXPECT_EQ(AppTips::History().back(), "dailyTimesLimitTips");
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, VektaFramework::PluginSimulator::Sheet::None);

    // The next day the allowance is back.
    SetNow(engine::DateTime(2026, 6, 16, 0, 0, 5));
    Open();
    EXPECT_EQ(shop->freeTimes, 3);
    EXPECT_FALSE(shop->freeSoldOut);
    EXPECT_TRUE(shop->freeVideoShown);
    EXPECT_EQ(data().dayFreeTimes, 0);
}

TEST_F(ShopTest, AVideoClosedEarlyGrantsNothing) {
    const std::string before = data().ToJsonText();
    shop->OnDiamondFreeClick();
    CloseEarly();
    EXPECT_EQ(data().ToJsonText(), before);
    EXPECT_EQ(shop->freeTimes, 3);
    EXPECT_TRUE(shop->freeVideoShown);
    EXPECT_TRUE(EconomyLinks::RewardHistory().empty());
}

TEST_F(ShopTest, MoreVideosInTheRecordThanAllowedCountAsNoneLeft) {
    // Dated to the current day, otherwise opening the shop would take it for a new day and clear
    // the count set next.
    data().SetLastOpenShopDate(now);
    data().dayFreeTimes = 5;
    Open();
    // 3 allowed minus 5 used would be -2; the shop must show 0 and treat it as sold out.
    EXPECT_EQ(shop->freeTimes, 0);
    EXPECT_TRUE(shop->freeSoldOut);
    EXPECT_FALSE(shop->freeVideoShown || shop->freeCdShown);
    shop->OnDiamondFreeClick();
    EXPECT_EQ(AppTips::History().back(), "dailyTimesLimitTips");
}

TEST_F(ShopTest, ARewardTimeAheadOfTheClockWaitsAtMostOneCoolDown) {
    data().SetLastRewardFreeTime(now + engine::TimeSpan::FromHours(5));
    Open();
    // Counted plainly, a reward time five hours ahead would mean a wait of 18000 + 300 s. The wait
    // is capped at one cool-down, so a clock set back cannot block the videos for hours.
    EXPECT_EQ(shop->CdSecondsLeft(), 300);
}

TEST_F(ShopTest, PricesComeFromTheStoreCatalogueOrKeepTheSceneText) {
    EXPECT_EQ(shop->PriceOf("diamond_2").value_or("scene"), "$4.99");
    EXPECT_EQ(shop->PriceOf("starter_pack").value_or("scene"), "$1.99");
    // An unknown product yields an empty optional rather than an empty text, which lets the caller
    // keep the price already in the scene.
    EXPECT_EQ(shop->PriceOf("no_such_product").value_or("scene"), "scene");
}

TEST_F(ShopTest, EachShowingReportsTheShopAndResetsTheDayOnce) {
    data().SetLastOpenShopDate(engine::DateTime(2026, 6, 14));
    data().dayFreeTimes = 2;
    // The set-up has already opened one shop and reported it, so the test counts from here.
    const size_t reportsBefore = track->Named("shop_trigger").size();
    Open();
    EXPECT_EQ(data().dayFreeTimes, 0);
    // Equal to midnight of the current day: the date is stored without the time.
    EXPECT_EQ(data().LastOpenShopDate(), engine::DateTime(2026, 6, 15));
    shop->Shown();
    // One report from Open and one from the direct call to Shown, although both fall on the same
    // day.
    EXPECT_EQ(track->Named("shop_trigger").size(), reportsBefore + 2);
    EXPECT_EQ(data().dayFreeTimes, 0);
}

}  // namespace

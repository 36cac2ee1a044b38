// What the player pays for, in the real game scene through the desktop plugin: the advert removal
// (bought alone, with the starter pack, with any diamond pack or from the game-over tally) takes
// every advert away but the rewarded videos; refreshes are not sold when the game cannot use
// them; the main screen's counters follow the record whoever changed it.
#include "EconomyFixture.h"

#include "app_ui/AppUi.h"
#include "app_ui/PopupRules.h"
#include "app_ui/RewardPopup.h"
#include "app_ui/SettingPopup.h"
#include "app_ui/ShopData.h"
#include "app_ui/ShopPopup.h"
#include "app_ui/SmallPopups.h"
#include "board/GameField.h"
#include "board/GameLifecycle.h"
#include "engine/JavaBridge.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "framework/popup/PopupManager.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/Tips.h"
#include "platform/ADSetting.h"
#include "record/GameSetting.h"
#include "support/TapUi.h"

using VektaFramework::PluginSimulator;
using VektaFramework::PopupManager;

namespace {

struct PaidGoodsFixture : EconomyFixture {
    void SetUp() override {
        EconomyFixture::SetUp();
        GameServices::Reset();
        data().tutorialStep = 7;
        GameLang::Set("English");
    }
    void TearDown() override {
        GameServices::Reset();
        EconomyFixture::TearDown();
    }
    GameField* StartGame() {
        engine::SceneManager::LoadScene(1);
        d.Frames(3);
        return GameField::inst.get();
    }
    static bool Shown(const engine::Ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    bool PopupUp(const std::string& name) {
        auto& pool = PopupManager::Instance()->_dialogPool;
        auto it = pool.find(name);
        return it != pool.end() && it->second && it->second->gameObject()->activeInHierarchy();
    }
    void CloseAll() {
        for (auto& [name, p] : PopupManager::Instance()->_dialogPool)
            if (p && p->gameObject()->activeInHierarchy() && name != "ClickEffect" && name != "Tips") p->ClickClose();
        d.Frames(30);
    }
    bool AdvertUp() const { return sim->screen().sheet == PluginSimulator::Sheet::Advert; }
    // The text of the tip on screen ("" when none shows).
    std::string TipShown() {
        auto& pool = PopupManager::Instance()->_dialogPool;
        auto it = pool.find("Tips");
        if (it == pool.end() || !it->second || !it->second->gameObject()->activeInHierarchy()) return {};
        auto* tip = dynamic_cast<Tips*>(it->second.get());
        return tip && tip->isShowing && tip->tipsText ? tip->tipsText->text : std::string();
    }
    void TipGone() { d.Seconds(Tips::kDefaultDuration + 0.5f); }
};

// ---- the advert removal ----

struct Purchase {
    const char* name;
    void (*buy)(PaidGoodsFixture& t);
};

void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }

ShopPopup* OpenShop(PaidGoodsFixture& t) {
    auto* shop = PopupManager::Instance()->Show<ShopPopup>();
    t.d.Frames(2);
    return shop;
}

const Purchase kRemovingPurchases[] = {
    {"RemoveAds",
     [](PaidGoodsFixture& t) {
         OpenShop(t)->OnRemoveADClick();
         t.Buy();
     }},
    {"StarterPack",
     [](PaidGoodsFixture& t) {
         OpenShop(t)->OnStarterPackClick();
         t.Buy();
     }},
    {"DiamondPack",
     [](PaidGoodsFixture& t) {
         OpenShop(t)->OnDiamondItemClick(3);
         t.Buy();
     }},
    {"GameOverButton",
     [](PaidGoodsFixture& t) {
         GameField::inst->hooks.showPopup("GameOverPopup");
         t.d.Frame();
         auto* over = PopupManager::Instance()->Show<GameOverPopup>();
         ASSERT_TRUE(PaidGoodsFixture::Shown(over->noAdBtn));
         over->OnNoAdClick();
         t.Buy();
         // Owned now: the button goes at once, not at the next tally.
         EXPECT_FALSE(PaidGoodsFixture::Shown(over->noAdBtn));
     }},
};

struct AdvertRemovalTest : PaidGoodsFixture, ::testing::WithParamInterface<Purchase> {};

TEST_P(AdvertRemovalTest, NoBannerInterstitialOrSplashAfterwardsButVideosStay) {
    data().round = 5;  // adverts are due in every place that shows them
    ASSERT_TRUE(StartGame());
    d.Frame();
    ASSERT_TRUE(sim->screen().bannerShown);
    ASSERT_FALSE(AdvertUp());

    GetParam().buy(*this);
    ASSERT_TRUE(data().IsNoAd());
    EXPECT_FALSE(sim->screen().bannerShown) << "the banner stays after the purchase";
    CloseAll();

    // Opening the settings.
    ASSERT_TRUE(GameServices::OpenPopup("SettingPopup"));
    d.Frame();
    EXPECT_FALSE(AdvertUp()) << "interstitial on opening the settings";
    CloseAll();
    // Idle on the board.
    GameLifecycle::inst->ResetCheckClickTime();
    d.Seconds(static_cast<float>(ADSetting::Instance()->noActionTime) + 2.0f);
    EXPECT_FALSE(AdvertUp()) << "interstitial after idling";
    // A new game after the tally.
    GameLifecycle::inst->Restart();
    d.Frame();
    EXPECT_FALSE(AdvertUp()) << "interstitial between games";
    // Back to the app after a while.
    for (int i = 0; i < 2; ++i) {
        d.Pause();
        d.AdvanceClock(std::chrono::seconds(30));
        d.Resume();
        d.Frame();
    }
    EXPECT_FALSE(AdvertUp()) << "hot splash on return";
    // The next start of the game screen.
    ASSERT_TRUE(StartGame());
    EXPECT_FALSE(sim->screen().bannerShown);

    // Rewarded videos are asked for by the player and stay.
    int paid = 0;
    VektaFramework::AdManager::Instance()->ShowVideo("AddRefresh", [&paid] { ++paid; });
    Watch();
    EXPECT_EQ(paid, 1);
}

INSTANTIATE_TEST_SUITE_P(Purchases, AdvertRemovalTest, ::testing::ValuesIn(kRemovingPurchases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PaidGoodsFixture, TheGameOverTallyNeverSellsTheAdvertRemovalTwice) {
    ASSERT_TRUE(StartGame());
    OpenShop(*this)->OnDiamondItemClick(0);  // removes adverts too
    Buy();
    CloseAll();
    GameField::inst->hooks.showPopup("GameOverPopup");
    d.Frame();
    auto* over = PopupManager::Instance()->Show<GameOverPopup>();
    EXPECT_FALSE(Shown(over->noAdBtn));
    // Even a press that reaches it starts no purchase.
    over->OnNoAdClick();
    d.Frame();
    EXPECT_EQ(sim->screen().sheet, PluginSimulator::Sheet::None);
}

// ---- purchases that do not go through ----

struct NotMadeCase {
    const char* language;
    bool cancel;  // the player cancels at the store; otherwise the store fails
    bool fromGameOver;
};

void PrintTo(const NotMadeCase& c, std::ostream* os) {
    *os << c.language << (c.cancel ? " cancel" : " fail") << (c.fromGameOver ? " game over" : " shop");
}

struct PurchaseNotMadeTest : PaidGoodsFixture, ::testing::WithParamInterface<NotMadeCase> {};

TEST_P(PurchaseNotMadeTest, ThePlayerIsToldAndNothingChanges) {
    const NotMadeCase c = GetParam();
    GameLang::Set(c.language);
    ASSERT_TRUE(StartGame());
    gameHooks.isPurchaseValid = [] { return true; };
    std::string product;
    if (c.fromGameOver) {
        GameField::inst->hooks.showPopup("GameOverPopup");
        d.Frame();
        PopupManager::Instance()->Show<GameOverPopup>()->OnNoAdClick();
        product = ShopData::Instance()->Hot().ad_id;
    } else {
        OpenShop(*this)->OnDiamondItemClick(1);
        product = ShopData::Instance()->Pack(1).id;
    }
    d.Frame();
    ASSERT_EQ(sim->screen().sheet, PluginSimulator::Sheet::Store);
    const std::string before = data().ToJsonText();
    if (c.cancel) {
        sim->PressCancel();
    } else {
        // The store gives up on its own (no connection, a declined card).
        engine::PluginMessages::Post("PlatformManager", "OnBillingFailed", product);
    }
    d.Frames(2);
    EXPECT_EQ(TipShown(), GameLang::Translate(c.cancel ? "purchaseCancelled" : "purchaseFailed"));
    EXPECT_NE(TipShown(), c.cancel ? "purchaseCancelled" : "purchaseFailed");  // a text, not the term
    EXPECT_EQ(data().ToJsonText(), before);
    EXPECT_TRUE(EconomyLinks::RewardHistory().empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PurchaseNotMadeTest,
                         ::testing::Values(NotMadeCase{"English", true, false}, NotMadeCase{"English", false, false},
                                           NotMadeCase{"Chinese", true, false}, NotMadeCase{"Chinese", false, false},
                                           NotMadeCase{"English", true, true}, NotMadeCase{"English", false, true}));

TEST_F(PaidGoodsFixture, ADoubleTapOnAProductStillGrantsWhatWasPaidFor) {
    ASSERT_TRUE(StartGame());
    ShopPopup* shop = OpenShop(*this);
    shop->OnRemoveADClick();
    shop->OnRemoveADClick();  // the store sheet is not up yet: a second purchase starts, and fails
    d.Frames(2);
    ASSERT_EQ(sim->screen().sheet, PluginSimulator::Sheet::Store);
    EXPECT_EQ(TipShown(), GameLang::Translate("purchaseFailed"));
    sim->PressBuy();
    d.Frames(2);
    EXPECT_TRUE(data().IsNoAd()) << "paid at the store, not granted";
    EXPECT_TRUE(shop->logic->removeAdSoldOut);
}

// ---- refreshes ----

// At the game's limit diamonds still buy refreshes (the popup says they are for the next game and
// offers no video); held refreshes are not used and the tip says they keep. Below the limit the
// popup says how many a game may use. The domestic layout shows no video for refreshes the game
// cannot use.
struct RefreshLimitTest : PaidGoodsFixture, ::testing::WithParamInterface<ReleasePlatform> {
    ReleasePlatform kept = GameSetting::Instance()->platform;
    void TearDown() override {
        GameSetting::Instance()->platform = kept;
        PaidGoodsFixture::TearDown();
    }
    // The refresh button (or the "more refreshes" button in its place when none are held).
    void TapRefresh() {
        MainUI* ui = MainUI::inst.get();
        TapUi(d, Shown(ui->refreshVideoBtn) ? ui->refreshVideoBtn.get() : ui->refreshIcon->transform()->parent()->gameObject());
        d.Frames(2);
    }
    BuyItemPopup* BuyPopup() {
        auto& pool = PopupManager::Instance()->_dialogPool;
        auto it = pool.find("BuyItemPopup");
        return it != pool.end() && it->second && it->second->gameObject()->activeInHierarchy()
                   ? dynamic_cast<BuyItemPopup*>(it->second.get())
                   : nullptr;
    }
};

TEST_P(RefreshLimitTest, AtTheGamesLimitDiamondsBuyRefreshesForTheNextGameAndHeldOnesWait) {
    GameSetting::Instance()->platform = GetParam();
    const bool international = GetParam() != ReleasePlatform::China;
    ASSERT_TRUE(StartGame());
    d.Seconds(2.0f);  // the start lines are in
    const int limit = GameSetting::Instance()->useRefreshTimes;
    const std::string perGame = GameLang::Translate("refreshPerGame");
    const std::string nextGame = GameLang::Translate("refreshNextGame");
    auto withLimit = [limit](std::string text) { return text.replace(text.find("{0}"), 3, std::to_string(limit)); };
    data().SetDiamond(50);

    // Below the limit, none held: the popup says how many a game may use (or a video is shown).
    data().nowRefreshTimes = limit - 1;
    data().SetRefreshTimes(0);
    d.Frame();
    TapRefresh();
    if (international) {
        ASSERT_TRUE(BuyPopup());
        EXPECT_EQ(BuyPopup()->note->text, withLimit(perGame));
        EXPECT_TRUE(Shown(BuyPopup()->videoBtn));
        CloseAll();
    } else {
        EXPECT_TRUE(AdvertUp());
        sim->PressClose();
        d.Frames(2);
        CloseAll();
    }

    // At the limit, none held.
    data().nowRefreshTimes = limit;
    const auto offer = data().blockGroupList;
    TipGone();
    TapRefresh();
    if (international) {
        BuyItemPopup* buy = BuyPopup();
        ASSERT_TRUE(buy) << "the buy popup opens at the limit";
        EXPECT_EQ(buy->note->text, withLimit(nextGame));
        EXPECT_FALSE(Shown(buy->videoBtn));
        TapUi(d, AppUi::Child(buy->gameObject(), "Panel/Diamond"));
        d.Frames(2);
        EXPECT_EQ(data().Diamond(), 50 - GameSetting::Instance()->RefreshDiamond);
        EXPECT_EQ(data().RefreshTimes(), 3);
        CloseAll();
    } else {
        EXPECT_EQ(TipShown(), GameLang::Translate("propLimitTips"));
        EXPECT_FALSE(AdvertUp()) << "a video was started for refreshes that cannot be used";
        data().SetRefreshTimes(3);
    }
    EXPECT_EQ(data().nowRefreshTimes, limit);
    EXPECT_EQ(data().blockGroupList, offer);

    // At the limit with refreshes held: none is used, the tip says they keep.
    TipGone();
    TapRefresh();
    EXPECT_EQ(TipShown(), GameLang::Translate("propLimitTips"));
    EXPECT_FALSE(BuyPopup());
    EXPECT_EQ(data().RefreshTimes(), 3);
    EXPECT_EQ(data().blockGroupList, offer);

    // The next game may use them.
    GameLifecycle::inst->Restart();
    d.Seconds(2.0f);
    const auto fresh = data().blockGroupList;
    TapRefresh();
    EXPECT_EQ(data().RefreshTimes(), 2);
    EXPECT_NE(data().blockGroupList, fresh);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RefreshLimitTest, ::testing::Values(ReleasePlatform::Google, ReleasePlatform::China),
                         [](const auto& p) { return std::string(ReleasePlatformName(p.param)); });

TEST_F(PaidGoodsFixture, EveryNewGameHasItsFullAllowanceOfRefreshes) {
    const int limit = GameSetting::Instance()->useRefreshTimes;
    // The last game used them all and the app was closed on its tally: nothing to resume.
    data().round = 4;
    data().SetRefreshTimes(5);
    data().nowRefreshTimes = limit;
    ASSERT_TRUE(StartGame());
    ASSERT_FALSE(GameLifecycle::inst->resumed());
    EXPECT_EQ(data().nowRefreshTimes, 0);
    d.Seconds(2.0f);
    MainUI::inst->RefreshBlockGroup();
    EXPECT_EQ(data().RefreshTimes(), 4);
    EXPECT_EQ(data().nowRefreshTimes, 1);

    // A resumed game keeps the count it had.
    d.Seconds(2.0f);
    GameField::inst->SaveData();  // as the end of a step does
    d.Frame();
    ASSERT_FALSE(data().HasNoGameToResume());
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(GameLifecycle::inst->resumed());
    EXPECT_EQ(data().nowRefreshTimes, 1);
}

TEST_F(PaidGoodsFixture, TheRefreshCounterFollowsTheRecordAfterEveryReward) {
    ASSERT_TRUE(StartGame());
    MainUI* ui = MainUI::inst.get();
    data().SetRefreshTimes(0);
    d.Frame();
    ASSERT_EQ(ui->refreshTimesText->text, "0");
    ASSERT_TRUE(Shown(ui->refreshVideoBtn));

    // The rating reward, in a build whose settings pay one.
    const bool shipped = GameSetting::Instance()->rewardRating;
    GameSetting::Instance()->rewardRating = true;
    CommentRules::OnRateClick({});
    d.Frame();
    EXPECT_EQ(ui->refreshTimesText->text, std::to_string(data().RefreshTimes()));
    EXPECT_EQ(data().RefreshTimes(), GameSetting::Instance()->Evaluate);
    EXPECT_FALSE(Shown(ui->refreshVideoBtn));
    CloseAll();

    // The starter pack.
    OpenShop(*this)->OnStarterPackClick();
    Buy();
    EXPECT_EQ(ui->refreshTimesText->text, std::to_string(data().RefreshTimes()));
    EXPECT_EQ(data().RefreshTimes(), GameSetting::Instance()->Evaluate + ShopData::Instance()->Hot().Refresh);
    GameSetting::Instance()->rewardRating = shipped;
}

// ---- counts near their top ----

TEST_F(PaidGoodsFixture, GrantsNearTheTopOfACountStopThereInsteadOfWrappingRound) {
    ASSERT_TRUE(StartGame());
    const int top = GameData::kMaxCount;
    data().SetDiamond(2'147'483'600);
    data().SetRefreshTimes(top - 1);
    auto* shop = OpenShop(*this);
    ASSERT_TRUE(shop);
    // The first purchase of the 60 pack gives 120.
    TapUi(d, shop->diamondList.at(0).get());
    Buy();
    EXPECT_EQ(data().Diamond(), top);
    CloseAll();  // the reward shown over the shop
    // The starter pack's diamonds and refreshes.
    shop = OpenShop(*this);
    TapUi(d, shop->starterPack.get());
    Buy();
    EXPECT_EQ(data().Diamond(), top);
    EXPECT_EQ(data().RefreshTimes(), top);
    // The rating reward.
    CommentRules::OnRateClick({});
    EXPECT_EQ(data().RefreshTimes(), top);
}

// ---- what the shop says ----

// The shop says what each item gives and what the player already has: an owned item says
// "owned" (not "sold out"), the starter pack stops listing the advert removal once it is owned,
// the packs' heading explains the "+N" badges while any pack still doubles, and a removal bought
// at the tally while the shop was closed shows there as owned.
TEST_F(PaidGoodsFixture, TheShopSaysWhatEachItemGivesAndWhatThePlayerHas) {
    ASSERT_TRUE(StartGame());
    auto words = [](engine::GameObject* item, const std::string& path) {
        auto* child = AppUi::Child(item, path);
        auto* text = child ? child->GetComponent<engine::Text>() : nullptr;
        return text && child->activeInHierarchy() ? text->text : std::string("<hidden>");
    };
    auto* shop = OpenShop(*this);
    ASSERT_TRUE(shop);
    EXPECT_TRUE(Shown(engine::Ptr<engine::GameObject>(AppUi::Child(shop->starterPack.get(), "mask/NoAdIcon"))));
    EXPECT_EQ(shop->diamondTips->GetComponent<engine::Text>()->text, GameLang::Translate("diamondPacksDouble"));

    // Any pack removes adverts: the starter pack no longer lists it, the removal says it is owned.
    TapUi(d, shop->diamondList.at(2).get());
    Buy();
    CloseAll();
    shop = OpenShop(*this);
    EXPECT_FALSE(Shown(engine::Ptr<engine::GameObject>(AppUi::Child(shop->starterPack.get(), "mask/NoAdIcon"))));
    EXPECT_EQ(words(shop->removeAD.get(), "mask/SoldOut"), GameLang::Translate("owned"));
    EXPECT_EQ(words(shop->removeAD.get(), "mask/Cost"), "<hidden>");
    CloseAll();

    // Every pack bought once: no badge left to explain; free videos used up: more tomorrow.
    engine::World::Reset();  // a new shop popup, laid out afresh
    GameServices::Reset();
    SetUp();
    ASSERT_TRUE(StartGame());
    data().rewardDiamondList = {0, 1, 2, 3, 4};
    data().dayFreeTimes = ShopData::Instance()->Diamonds().VideoTimes;
    data().SetLastOpenShopDate(now);
    shop = OpenShop(*this);
    EXPECT_EQ(shop->diamondTips->GetComponent<engine::Text>()->text, GameLang::Translate("diamondPacks"));
    EXPECT_EQ(words(shop->diamondFree.get(), "mask/SoldOut"), GameLang::Translate("freeTomorrow"));
    CloseAll();

    // Bought at the tally while the shop was closed: the shop knows.
    data().isNoAd = false;
    shop = OpenShop(*this);
    EXPECT_NE(words(shop->removeAD.get(), "mask/Cost"), "<hidden>");
    CloseAll();
    data().SetIsNoAd(true);
    shop = OpenShop(*this);
    EXPECT_EQ(words(shop->removeAD.get(), "mask/SoldOut"), GameLang::Translate("owned"));
}

}  // namespace

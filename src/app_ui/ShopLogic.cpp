/*
 * Keeps the shop's display state in step with the player record and turns clicks into purchases,
 * videos and grants. Created, Shown and LaidOut copy the record into the state, and Changed then
 * tells the listener to redraw. A click handler checks the record, starts a purchase or video and
 * returns; the goods arrive later in a callback that writes the record first and then updates the
 * shop through a weak pointer. GrantPurchase reaches the same grant methods with an empty pointer,
 * so they must not rely on a living shop.
 */
#include "app_ui/ShopLogic.h"

#include "game_ui/Lang.h"

#include <algorithm>
#include <cmath>

#include "app_ui/AppTips.h"
#include "app_ui/ShopData.h"
#include "engine/Log.h"
#include "game_ui/GameServices.h"
#include "game_ui/ValueUtils.h"
#include "platform/AdManager.h"
#include "platform/PlatformManager.h"
#include "platform/TrackHelper.h"
#include "platform/fbig/FbIgManager.h"
#include "record/GameDataManager.h"
#include "services/time/TimeManager.h"

using VektaFramework::TimeManager;

GameData& ShopLogic::Data() { return *GameDataManager::Instance()->data; }

// The hook may be unset, as it can be when Created runs before the shop has attached its listener;
// the change is then just not announced.
void ShopLogic::Changed() const {
    if (onChanged) onChanged();
}

void ShopLogic::Created() {
    purchaseList.clear();
    if (auto list = FbIg::FbIgManager::Instance()->GetPurchaseCatalogs()) purchaseList = *list;
    starterSoldOut = Data().isBuyStarterPack;
    removeAdSoldOut = Data().isNoAd;
    Changed();
}

void ShopLogic::Shown() {
    TrackHelper::ShopTrigger();
    GameData& d = Data();
    // What the player owns may have changed while the shop was closed (the tally's advert removal).
    starterSoldOut = d.isBuyStarterPack;
    removeAdSoldOut = d.isNoAd;
    const engine::DateTime today = TimeManager::Today();
    // Compares whole days: the first showing on a later day gives the full allowance back. If the
    // clock was moved to an earlier day, the count stays as it is.
    if (d.LastOpenShopDate().Date() < today) {
        d.dayFreeTimes = 0;
        d.SetLastOpenShopDate(today);
    }
    // A record holding more videos than the allowance (the allowance was lowered) counts as none
    // left, not as a negative number that never reaches zero.
    freeTimes = std::max(0, ShopData::Instance()->Diamonds().VideoTimes - d.dayFreeTimes);
    // With 5 videos a day and 2 watched, 3 are left; with none left both flags below become false.
    // While some are left, the cool-down branch picks exactly one of the video button and the
    // clock.
    freeSoldOut = freeTimes == 0;
    freeVideoShown = !freeSoldOut;
    freeCdShown = !freeSoldOut;
    if (freeTimes > 0) {
        if (InCooldown()) {
            freeVideoShown = false;
            freeCdShown = true;
            StartCD();
        } else {
            freeVideoShown = true;
            freeCdShown = false;
        }
    }
    Changed();
}

void ShopLogic::LaidOut() {
    const auto& bought = Data().rewardDiamondList;
    for (int i = 0; i < ShopData::kShownPacks; ++i)
        badge[static_cast<size_t>(i)] = std::find(bought.begin(), bought.end(), i) == bought.end();
    Changed();
}

// Works from the stored time on each call, so the wait goes on while the shop is closed. MinValue
// stands for no reward taken yet and means no wait.
int ShopLogic::CdSecondsLeft() const {
    const GameData& d = Data();
    const engine::DateTime last = d.LastRewardFreeTime();
    if (last == engine::DateTime::MinValue()) return 0;
    const int cd = ShopData::Instance()->Diamonds().CDSecond;
    const double since = (TimeManager::Now() - last).TotalSeconds();
    // Elapsed time is rounded down, so the wait is never cut short by a fraction: with a cool-down
    // of 60 and 12.7 seconds gone, 48 are left. If the stored time is 30 seconds ahead, 60 + 30 is
    // capped to 60.
    const long long whole = static_cast<long long>(std::floor(since));
    if (whole >= cd) return 0;
    // A reward time ahead of the clock (the clock was set back) waits at most one cool-down.
    return static_cast<int>(std::min<long long>(cd, cd - whole));
}

void ShopLogic::StartCD() {
    // The count and the running flag are set before the hook is called, because the clock it
    // starts reads both in CdStep.
    cdLeft = CdSecondsLeft();
    cdRunning = true;
    if (onStartCountdown) onStartCountdown();
}

// Shows the count before lowering it. From cdLeft 2 the calls show 2, 1 and 0, and the third
// brings the button back; with a one-second wait after each true result, that takes two seconds.
bool ShopLogic::CdStep() {
    if (!cdRunning) return false;
    freeCdText = ValueUtils::ToTimeMinSec(std::max(0, cdLeft));
    if (cdLeft <= 0) {
        freeVideoShown = true;
        freeCdShown = false;
        cdRunning = false;
        Changed();
        return false;
    }
    --cdLeft;
    Changed();
    return true;
}

// No match gives nullopt rather than an empty text, so the caller can leave its placeholder price
// in place.
std::optional<std::string> ShopLogic::PriceOf(const std::string& productId) const {
    for (const auto& c : purchaseList)
        if (c.productID == productId) return c.price;
    return std::nullopt;
}

std::string ShopLogic::TimesLabel(int n) {
    std::string text = GameLang::Translate("timesLabel");
    const auto at = text.find("{0}");
    // A translation without the placeholder still shows the number: 5 and "times" give "5 times".
    // Otherwise the first "{0}", three characters long, is replaced.
    if (at == std::string::npos) return std::to_string(n) + " " + text;
    return text.replace(at, 3, std::to_string(n));
}

namespace {
// Nothing changes; the player is told whether the purchase was cancelled or failed.
void PurchaseFailed(const std::string&) {
    engine::Log::Info("购买失败");
    AppTips::ShowTerm(GameServices::PurchaseNotMadeTerm(VektaFramework::PlatformManager::Instance()->LastBillingCancelled()));
}
}  // namespace

void ShopLogic::OnStarterPackClick() {
    if (Data().isBuyStarterPack) {
        AppTips::ShowText(GameLang::Translate("alreadySoldOut"), 2.5f);
        return;
    }
    // Copied, not referenced, because the grant runs in a later callback and must give what was on
    // offer at the click. An empty id means the catalogue has nothing to sell here.
    const HotShop hot = ShopData::Instance()->Hot();
    if (hot.id.empty()) return;
    // A weak pointer lets the shop be destroyed while the store is still working; the grant then
    // changes the record alone.
    std::weak_ptr<ShopLogic> self = weak_from_this();
    VektaFramework::PlatformManager::Instance()->DoBilling(
        hot.id, [self, hot](const std::string&) { GrantStarterPack(hot, self); }, PurchaseFailed);
}

void ShopLogic::OnRemoveADClick() {
    if (Data().isNoAd) {
        AppTips::ShowText(GameLang::Translate("alreadySoldOut"), 2.5f);
        return;
    }
    const HotShop hot = ShopData::Instance()->Hot();
    if (hot.ad_id.empty()) return;
    std::weak_ptr<ShopLogic> self = weak_from_this();
    VektaFramework::PlatformManager::Instance()->DoBilling(
        hot.ad_id, [self, hot](const std::string&) { GrantAdRemoval(hot, self); }, PurchaseFailed);
}

void ShopLogic::OnDiamondFreeClick() {
    if (freeTimes <= 0) {
        AppTips::ShowIndex(AppTips::kDailyTimesLimit);
        return;
    }
    // Worked out afresh from the record and the clock, so the answer does not depend on whether
    // the visible countdown is running.
    if (InCooldown()) {
        AppTips::ShowIndex(AppTips::kCdLimit);
        return;
    }
    const int count = ShopData::Instance()->Diamonds().DiamondCount;
    std::weak_ptr<ShopLogic> self = weak_from_this();
    VektaFramework::AdManager::Instance()->ShowVideo("ShopFree", [self, count] {
        GameData& d = Data();
        d.AddDiamonds(count);
        TrackHelper::DiamondChange(count, "add", "free");
        // Must be stored before StartCD below, which derives the seconds left from this time; with
        // the old time the countdown would be wrong.
        d.SetLastRewardFreeTime(TimeManager::Now());
        d.dayFreeTimes = GameData::AddCount(d.dayFreeTimes, 1);
        if (auto s = self.lock()) {
            s->freeTimes = std::max(0, s->freeTimes - 1);
            // The cool-down matters only while another video is left today; after the last one the
            // item shows as sold out instead.
            if (s->freeTimes != 0) {
                s->freeVideoShown = false;
                s->freeCdShown = true;
                s->StartCD();
            } else {
                s->freeSoldOut = true;
                s->freeVideoShown = false;
                s->freeCdShown = false;
            }
            s->Changed();
        }
        EconomyLinks::ShowReward({{"diamond", TimesText(count)}});
    });
}

void ShopLogic::OnDiamondItemClick(int index) {
    // The index is also used for the badge array in GrantPack, so it is checked here. An index in
    // range whose pack is missing from the catalogue ends at the empty id below.
    if (index < 0 || index >= ShopData::kShownPacks) {
        engine::Log::Error("ShopPopup: no diamond pack " + std::to_string(index));
        return;
    }
    const DiamondList pack = ShopData::Instance()->Pack(index);
    if (pack.id.empty()) return;
    std::weak_ptr<ShopLogic> self = weak_from_this();
    VektaFramework::PlatformManager::Instance()->DoBilling(
        pack.id, [self, pack, index](const std::string&) { GrantPack(pack, index, self); }, PurchaseFailed);
}

void ShopLogic::GrantStarterPack(const HotShop& hot, const std::weak_ptr<ShopLogic>& self) {
    GameData& d = Data();
    TrackHelper::Buy(hot.Cost, "starter_pack", false);
    TrackHelper::Pay(hot.Cost);
    // The starter pack includes the advert removal, which is why both items become sold out below.
    if (!d.isNoAd) d.SetIsNoAd(true);
    d.AddDiamonds(hot.Diamond);
    TrackHelper::DiamondChange(hot.Diamond, "add", "starter_pack");
    d.AddRefreshTimes(hot.Refresh);
    d.isBuyStarterPack = true;
    if (auto s = self.lock()) {
        s->starterSoldOut = true;
        s->removeAdSoldOut = true;
        s->Changed();
    }
    EconomyLinks::ShowReward({{"removeAD", ""}, {"diamond", TimesText(hot.Diamond)}, {"refresh", TimesText(hot.Refresh)}});
}

void ShopLogic::GrantAdRemoval(const HotShop& hot, const std::weak_ptr<ShopLogic>& self) {
    TrackHelper::Buy(hot.ADCost, "ad_remove", false);
    TrackHelper::Pay(hot.ADCost);
    Data().SetIsNoAd(true);
    if (auto s = self.lock()) {
        s->removeAdSoldOut = true;
        s->Changed();
    }
    EconomyLinks::ShowReward({{"removeAD", ""}});
}

void ShopLogic::GrantPack(const DiamondList& pack, int index, const std::weak_ptr<ShopLogic>& self) {
    GameData& d = Data();
    auto& bought = d.rewardDiamondList;
    // Looked up before the index is added to the list, or no purchase would count as the first. A
    // pack of 100 gives 200 the first time and 100 afterwards.
    const bool doubled = std::find(bought.begin(), bought.end(), index) == bought.end();
    // The first purchase of a pack gives it twice (the sum saturates like every count).
    const int n = GameData::AddCount(pack.DiamondCount, doubled ? pack.DiamondCount : 0);
    if (doubled) bought.push_back(index);
    d.AddDiamonds(n);
    TrackHelper::DiamondChange(n, "add", "buy");
    // The record stores the index from 0, while the tracking name counts from 1: index 0 is sent
    // as "diamond_1".
    TrackHelper::Buy(pack.Cost, "diamond_" + std::to_string(index + 1), doubled);
    TrackHelper::Pay(pack.Cost);
    // Buying any diamond pack also removes the adverts, so the advert removal item becomes sold
    // out too.
    if (!d.isNoAd) d.SetIsNoAd(true);
    if (auto s = self.lock()) {
        if (doubled) s->badge[static_cast<size_t>(index)] = false;
        s->removeAdSoldOut = true;
        s->Changed();
    }
    EconomyLinks::ShowReward({{"diamond", TimesText(n)}});
}

bool ShopLogic::GrantPurchase(const std::string& productId) {
    // An item absent from the catalogue has an empty id too; without this check an empty product
    // id would match it and be granted.
    if (productId.empty()) return false;
    const HotShop hot = ShopData::Instance()->Hot();
    if (productId == hot.id) {
        // The empty weak pointer means that no shop state is updated; the sold-out flags are read
        // from the record again at the next Shown.
        GrantStarterPack(hot, {});
        return true;
    }
    if (productId == hot.ad_id) {
        GrantAdRemoval(hot, {});
        return true;
    }
    for (int i = 0; i < ShopData::kShownPacks; ++i) {
        const DiamondList pack = ShopData::Instance()->Pack(i);
        if (productId != pack.id) continue;
        GrantPack(pack, i, {});
        return true;
    }
    engine::Log::Error("shop: a purchase of the unknown product \"" + productId + "\"; nothing to grant");
    return false;
}

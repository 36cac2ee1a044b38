#pragma once
// The shop's rules over the player record, apart from its widgets: what is sold out, which packs
// still carry the first-purchase bonus, the free diamonds by video with their daily allowance and
// cool-down, the store purchases and what they grant. ShopPopup shows this state.
//
// Goods are granted only in the purchase's (or the video's) success callback, on the record, even
// when the shop has been closed meanwhile; the shop's own state follows when it still exists.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_ui/EconomyLinks.h"
#include "platform/fbig/FbIgSetting.h"

class GameData;
class ShopData;
struct HotShop;
struct DiamondList;

class ShopLogic : public std::enable_shared_from_this<ShopLogic> {
public:
    // State shown by the shop.
    bool starterSoldOut = false;
    bool removeAdSoldOut = false;
    bool freeSoldOut = false;     // the free item's "SoldOut"
    bool freeVideoShown = true;   // its watch-video button
    bool freeCdShown = false;     // its cool-down clock
    std::string freeCdText;       // "mm:ss"
    int freeTimes = 0;            // free videos left today
    std::array<bool, 5> badge{};  // first-purchase bonus badge of each pack
    std::vector<FbIg::PurchaseCatalog> purchaseList;

    // Raised after any change of the state above.
    std::function<void()> onChanged;
    // Asks the shop to run its cool-down clock (StartCD, then CdStep once a second).
    std::function<void()> onStartCountdown;

    // When the shop is created: the store catalogue and the sold-out states of the record.
    void Created();
    // Each time the shop is shown: analytics, the daily reset, free videos left, the cool-down.
    void Shown();
    // Before its first frame: the first-purchase badges.
    void LaidOut();

    // Seconds left of the free-video cool-down (0 when none runs), from the record's time of the
    // last free reward and the time service's clock.
    int CdSecondsLeft() const;
    bool InCooldown() const { return CdSecondsLeft() > 0; }
    // Starts the cool-down clock from the stored time.
    void StartCD();
    // One tick of the clock: shows the time left; at zero shows the video button again and returns
    // false (the clock ends), else counts down one second and returns true.
    bool CdStep();
    // The clock is stopped (the shop closed).
    void StopCD() { cdRunning = false; }
    bool CdRunning() const { return cdRunning; }

    // The store's price text of `productId`, none when the catalogue has no entry.
    std::optional<std::string> PriceOf(const std::string& productId) const;
    // "<n> times".
    // "N times" in the current language.
    static std::string TimesLabel(int n);

    void OnStarterPackClick();
    void OnRemoveADClick();
    void OnDiamondFreeClick();
    void OnDiamondItemClick(int index);

    // Grants what a store purchase of `productId` gives, as the shop's purchase would, for a
    // purchase no shop is waiting for (one the store reports again at start); false for a product
    // the shop does not sell.
    static bool GrantPurchase(const std::string& productId);

private:
    static void GrantStarterPack(const HotShop& hot, const std::weak_ptr<ShopLogic>& self);
    static void GrantAdRemoval(const HotShop& hot, const std::weak_ptr<ShopLogic>& self);
    static void GrantPack(const DiamondList& pack, int index, const std::weak_ptr<ShopLogic>& self);
    static GameData& Data();
    void Changed() const;
    bool cdRunning = false;
    int cdLeft = 0;
};

#pragma once
// What the player record asks of the layers above it: analytics of its diamonds and advert
// removal, the store's verdict on purchases, and the shop popups it opens when diamonds run short.
// There is one set, `recordHooks`: the app screens' wiring fills the popups
// (app_ui/AppScreens.cpp, at every game scene); tests fill the rest to watch. Each hook runs on
// the game thread from the record's setters and must not change the record. Empty hooks: the
// analytics go to TrackHelper, the purchase verdict to PlatformDataHelper, and no popup opens.
#include <functional>

struct RecordHooks {
    std::function<void(int increase)> diamondTotal;  // diamonds gained (TrackHelper.DiamondTotal)
    std::function<void(int total)> diamond;          // the new diamond count (TrackHelper.Diamond)
    std::function<void(bool removed)> isRemoveAd;    // the advert removal bought (TrackHelper.IsRemoveAd)
    std::function<bool()> isPurchaseValid;           // PlatformDataHelper.IsPurchaseValid
    std::function<void()> showShopPopup;             // diamonds ran short and the shop can sell
    std::function<void()> showFreeDiamondPopup;      // diamonds ran short and it cannot
};

inline RecordHooks recordHooks;

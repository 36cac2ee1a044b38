#pragma once
// The shop's catalogue (settings asset "ShopData"): the starter pack and the advert removal, the
// free diamonds by video with their daily allowance and cool-down, and the diamond packs. Only the
// first entry of each list is used; the shop shows the first five packs.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"

struct HotShop {
    std::string id;            // store product id of the starter pack
    std::int32_t Diamond = 0;  // diamonds in the starter pack
    std::int32_t Refresh = 0;  // refreshes in the starter pack
    float Cost = 0;            // its price, for analytics
    std::string ad_id;         // store product id of the advert removal
    float ADCost = 0;          // its price, for analytics
};

struct DiamondList {
    std::string id;                 // store product id
    std::int32_t DiamondCount = 0;  // diamonds in the pack
    float Cost = 0;                 // price, for analytics
};

struct DiamondShop {
    std::int32_t DiamondCount = 0;  // diamonds per free video
    std::int32_t VideoTimes = 0;    // free videos per day
    std::int32_t CDSecond = 0;      // seconds between two free videos
    std::vector<DiamondList> diamondList;
};

class ShopData : public VektaFramework::ScriptableSingleton<ShopData> {
public:
    // Number of packs the shop shows.
    static constexpr int kShownPacks = 5;

    std::vector<HotShop> hotShop;
    std::vector<DiamondShop> diamondShop;

    void FromJson(const nlohmann::json& j) override;

    // Entry 0 of each list; an empty record when the asset has none (logged once per call site by
    // the reader).
    const HotShop& Hot() const;
    const DiamondShop& Diamonds() const;
    // Pack `index` of the diamond shop; an empty pack (no id, no diamonds) when out of range.
    const DiamondList& Pack(int index) const;
};

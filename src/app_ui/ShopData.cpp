/*
 * Fills the shop catalogue from JSON and hands out its entries by reference. FromJson rebuilds
 * both lists through ReadList, and the accessors answer a missing entry with a shared empty
 * record, so callers test for an empty id rather than for null. The references point into the
 * lists, so a later FromJson invalidates them; a caller that needs an entry in a later callback
 * must copy it.
 */
#include "app_ui/ShopData.h"

#include "engine/JsonFields.h"
#include "engine/Log.h"

namespace {

// A missing key is silently accepted as an empty list, while a member of the wrong type is logged;
// neither stops the load.
template <class F>
void ReadList(const nlohmann::json& j, const char* key, const std::string& context, F&& readOne) {
    if (!j.is_object() || !j.contains(key)) return;
    const auto& list = j[key];
    if (!list.is_array()) {
        engine::Log::Error(context + ": member \"" + key + "\" is not a list; keeping it empty");
        return;
    }
    for (const auto& e : list) readOne(e);
}

}  // namespace

void ShopData::FromJson(const nlohmann::json& j) {
    const std::string ctx = name();
    // Cleared first so that loading again replaces the entries instead of appending to them.
    hotShop.clear();
    diamondShop.clear();
    ReadList(j, "hotShop", ctx, [&](const nlohmann::json& e) {
        HotShop h;
        engine::ReadField(e, "id", h.id, ctx);
        engine::ReadField(e, "Diamond", h.Diamond, ctx);
        engine::ReadField(e, "Refresh", h.Refresh, ctx);
        engine::ReadField(e, "Cost", h.Cost, ctx);
        engine::ReadField(e, "ad_id", h.ad_id, ctx);
        engine::ReadField(e, "ADCost", h.ADCost, ctx);
        hotShop.push_back(std::move(h));
    });
    ReadList(j, "diamondShop", ctx, [&](const nlohmann::json& e) {
        DiamondShop d;
        engine::ReadField(e, "DiamondCount", d.DiamondCount, ctx);
        engine::ReadField(e, "VideoTimes", d.VideoTimes, ctx);
        engine::ReadField(e, "CDSecond", d.CDSecond, ctx);
        ReadList(e, "diamondList", ctx, [&](const nlohmann::json& p) {
            DiamondList pack;
            engine::ReadField(p, "id", pack.id, ctx);
            engine::ReadField(p, "DiamondCount", pack.DiamondCount, ctx);
            engine::ReadField(p, "Cost", pack.Cost, ctx);
            d.diamondList.push_back(std::move(pack));
        });
        diamondShop.push_back(std::move(d));
    });
}

const HotShop& ShopData::Hot() const {
    static const HotShop none;
    if (hotShop.empty()) {
        engine::Log::Error(name() + ": no starter pack entry");
        return none;
    }
    return hotShop.front();
}

const DiamondShop& ShopData::Diamonds() const {
    static const DiamondShop none;
    if (diamondShop.empty()) {
        engine::Log::Error(name() + ": no diamond shop entry");
        return none;
    }
    return diamondShop.front();
}

const DiamondList& ShopData::Pack(int index) const {
    static const DiamondList none;
    // With no shop entry Diamonds() gives an empty list, so each index counts as out of range;
    // with three packs, index 2 is the last valid one.
    const auto& list = Diamonds().diamondList;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Error(name() + ": no diamond pack " + std::to_string(index));
        return none;
    }
    return list[static_cast<size_t>(index)];
}

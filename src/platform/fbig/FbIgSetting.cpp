#include "platform/fbig/FbIgSetting.h"

#include <nlohmann/json.hpp>

#include "engine/JsonFields.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace FbIg {

namespace {
// The loaded settings, forgotten when the world resets.
std::shared_ptr<FbIgSetting>& Inst() {
    static std::shared_ptr<FbIgSetting> inst;
    static const bool hooked = (engine::World::OnReset([] { inst.reset(); }), true);
    (void)hooked;
    return inst;
}

// A missing or null member leaves the output untouched without a log line. A number is accepted as
// its JSON text, so a price of 12 becomes "12".
template <class J>
void ReadText(const J& j, const char* key, std::string& out, const std::string& context) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_string())
        out = it->template get<std::string>();
    else if (it->is_number())
        out = it->dump();
    else
        engine::Log::Error(context + ": member \"" + key + "\" is not a text; left empty");
}
}  // namespace

template <class J>
PurchaseCatalog ReadPurchaseCatalog(const J& j, const std::string& context) {
    PurchaseCatalog c;
    // The caller still gets an entry, so a list of three with one bad element keeps three, the bad
    // one blank at its own index.
    if (!j.is_object()) {
        engine::Log::Error(context + ": a catalogue entry is not an object; left empty");
        return c;
    }
    ReadText(j, "productID", c.productID, context);
    ReadText(j, "title", c.title, context);
    ReadText(j, "description", c.description, context);
    ReadText(j, "price", c.price, context);
    ReadText(j, "priceCurrencyCode", c.priceCurrencyCode, context);
    if (auto it = j.find("priceAmount"); it != j.end() && !it->is_null()) {
        if (it->is_number())
            c.priceAmount = it->template get<float>();
        else
            engine::Log::Error(context + ": \"priceAmount\" is not a number; 0 used");
    }
    return c;
}
// The template's body is visible only in this file, so other files link against these two
// instantiations; a further JSON type needs its own line here.
template PurchaseCatalog ReadPurchaseCatalog<nlohmann::json>(const nlohmann::json&, const std::string&);
template PurchaseCatalog ReadPurchaseCatalog<nlohmann::ordered_json>(const nlohmann::ordered_json&, const std::string&);

FbIgSetting* FbIgSetting::Instance() { return InstanceShared().get(); }

std::shared_ptr<FbIgSetting> FbIgSetting::InstanceShared() {
    auto& inst = Inst();
    if (!inst) {
        inst = engine::Resources::Load<FbIgSetting>(kResourcePath);
        // The default object is cached as well, so a missing asset is looked up once until the
        // next reset, not on every call.
        if (!inst) {
            inst = std::make_shared<FbIgSetting>();
            inst->SetName(kResourcePath);
        }
    }
    return inst;
}

void FbIgSetting::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return;
    if (auto it = j.find("adUnit"); it != j.end() && it->is_object()) {
        engine::ReadField(*it, "bannerId", adUnit.bannerId, name());
        engine::ReadField(*it, "interstitialId", adUnit.interstitialId, name());
        engine::ReadField(*it, "rewardInterstitialId", adUnit.rewardInterstitialId, name());
        engine::ReadField(*it, "rewardVideoId", adUnit.rewardVideoId, name());
    }
    if (auto it = j.find("catalogs"); it != j.end() && it->is_array()) {
        // Entries are appended, so this relies on the list still being empty when the asset is
        // read.
        for (const auto& e : *it) catalogs.push_back(ReadPurchaseCatalog(e, name()));
    }
    TS_READ(j, leaderboardNames);
}

}  // namespace FbIg

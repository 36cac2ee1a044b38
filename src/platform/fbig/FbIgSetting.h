#pragma once
// Settings of the Facebook Instant Games module, read from the built-in resource "FbIgSetting".
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/ScriptableObject.h"

namespace FbIg {

struct AdUnit {
    std::string bannerId;
    std::string interstitialId;
    std::string rewardInterstitialId;
    std::string rewardVideoId;
};

struct PurchaseCatalog {
    std::string productID;
    std::string title;
    std::string description;
    std::string price;  // display price
    float priceAmount = 0;
    std::string priceCurrencyCode;
    bool operator==(const PurchaseCatalog&) const = default;
};

class FbIgSetting : public engine::ScriptableObject {
public:
    static constexpr const char* kResourcePath = "FbIgSetting";
    // Loaded from the resources on first use; defaults when the asset is missing.
    static FbIgSetting* Instance();
    static std::shared_ptr<FbIgSetting> InstanceShared();

    void FromJson(const nlohmann::json& j) override;

    AdUnit adUnit;
    std::vector<PurchaseCatalog> catalogs;
    std::vector<std::string> leaderboardNames;
};

// One catalogue entry from a JSON object; members that are missing or of the wrong kind keep
// their defaults (logged).
template <class J>
PurchaseCatalog ReadPurchaseCatalog(const J& j, const std::string& context);

}  // namespace FbIg

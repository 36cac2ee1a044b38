#pragma once
// Advert tuning (settings asset "ADSetting" of the resource catalogue).
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "framework/core/Singleton.h"

class ADSetting : public VektaFramework::ScriptableSingleton<ADSetting> {
public:
    void FromJson(const nlohmann::json& j) override;
    // Seconds without a tap before the board shows an interstitial advert.
    int noActionTime = 30;
    std::vector<int> scoreList;
};

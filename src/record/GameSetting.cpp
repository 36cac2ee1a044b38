/*
 * Fills the tuning values from the settings JSON and turns the release platform into its name and
 * back. The platform is read apart from the other fields because it has two accepted forms; a
 * value that fits neither is logged and the earlier platform stays.
 */
#include "record/GameSetting.h"

#include "engine/JsonFields.h"
#include "engine/Log.h"

const char* ReleasePlatformName(ReleasePlatform p) {
    switch (p) {
        case ReleasePlatform::China: return "China";
        case ReleasePlatform::Google: return "Google";
        case ReleasePlatform::Facebook: return "Facebook";
    }
    // Reached only by a value outside the three enumerators, which a cast can produce.
    return "Google";
}

void GameSetting::FromJson(const nlohmann::json& j) {
    TS_READ(j, initialRefreshTimes);
    TS_READ(j, RefreshTimes);
    TS_READ(j, useRefreshTimes);
    TS_READ(j, ReviveTimes);
    TS_READ(j, Evaluate);
    TS_READ(j, rewardRating);
    TS_READ(j, dayVideoTimes);
    TS_READ(j, RevivalDiamond);
    TS_READ(j, RefreshDiamond);
    TS_READ(j, FreeDiamond);
    TS_READ(j, blockMoveCurve);
    TS_READ(j, moveDelayTime);
    TS_READ(j, addNewLineDelay);
    TS_READ(j, blockMoveA);
    TS_READ(j, blockMoveB);
    // The platform may be written as its number or its name.
    if (j.is_object() && j.contains("platform")) {
        const auto& p = j["platform"];
        bool ok = false;
        if (p.is_number_integer()) {
            const auto n = p.get<long long>();
            // The range is tested before the cast: 2 becomes Facebook, while 3 or -1 leaves both
            // ok and platform unchanged.
            if (n >= 0 && n <= 2) {
                platform = static_cast<ReleasePlatform>(n);
                ok = true;
            }
        } else if (p.is_string()) {
            for (auto c : {ReleasePlatform::China, ReleasePlatform::Google, ReleasePlatform::Facebook}) {
                // The match is exact, so "Google" is accepted and "google" is not.
                if (p.get<std::string>() == ReleasePlatformName(c)) {
                    platform = c;
                    ok = true;
                }
            }
        }
        if (!ok)
            engine::Log::Error(name() + ": \"platform\" is not China, Google or Facebook; keeping " +
                               ReleasePlatformName(platform));
    }
}

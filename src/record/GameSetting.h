#pragma once
// The game's read-only tuning values: prices in diamonds, allowances per game and per day, the
// timings of cell movement and the release platform. Loaded once from the settings asset
// "GameSetting"; without an asset the constructor defaults apply.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/AnimationCurve.h"
#include "framework/core/Singleton.h"

enum class ReleasePlatform : std::int32_t { China = 0, Google = 1, Facebook = 2 };

class GameSetting : public VektaFramework::ScriptableSingleton<GameSetting> {
public:
    std::int32_t initialRefreshTimes = 2;  // refreshes given to a brand-new player
    std::int32_t RefreshTimes = 2;         // refreshes granted by one rewarded video
    std::int32_t useRefreshTimes = 2;      // refreshes allowed per game
    std::int32_t ReviveTimes = 2;          // revivals allowed per game
    std::int32_t Evaluate = 3;             // refreshes granted for rating the app
    // Whether rating the app pays those refreshes. The stores' policies (Google Play, the Chinese
    // stores) forbid rewarding ratings: off unless a build's settings turn it on for a channel
    // that allows it; the prompt itself stays.
    bool rewardRating = false;
    std::int32_t dayVideoTimes = 3;                                             // revival videos allowed per day
    std::int32_t RevivalDiamond = 2;                                            // diamond price of a revival
    std::int32_t RefreshDiamond = 2;                                            // diamond price of three refreshes
    std::int32_t FreeDiamond = 10;                                              // diamonds of the free-diamond reward
    engine::AnimationCurve blockMoveCurve = engine::AnimationCurve::EaseOut();  // easing of every move up
    float moveDelayTime = 0.05f;                                                // seconds before float-up moves start
    float addNewLineDelay = 0.15f;                                              // pause before a new line when cells were removed
    float blockMoveA = 0.03f;  // seconds per row of a rising piece / float-up wait
    float blockMoveB = 0.1f;   // fixed part of those durations
    ReleasePlatform platform = ReleasePlatform::Google;

    void FromJson(const nlohmann::json& j) override;
};

// "China", "Google", "Facebook".
const char* ReleasePlatformName(ReleasePlatform p);

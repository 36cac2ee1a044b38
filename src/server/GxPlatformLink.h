#pragma once
// The device data the game-server client reads and writes: the channel, the player's nickname
// and picture from the social login, and the three remote settings it hands to the plugin.
//
// Until the platform layer provides its manager, the device data live here in memory (the
// desktop has no plugin anyway); tests set them with DeviceData().
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Event.h"

namespace Gxtech {

struct GxPlatformLink {
    // "default" when the device data has no channel.
    static std::string GetChannel();
    // Empty when missing.
    static std::string GetNickname();
    static std::string GetAvatarUrl();
    // Writes one device-data key (a number or a text).
    static void SetData(const std::string& key, const nlohmann::ordered_json& val);
    // Raised when the device data changed.
    static engine::Event<>& UpdateDataEvent();

    // The in-memory device data (an object keyed by the UDataKey names).
    static nlohmann::ordered_json& DeviceData();
};

}  // namespace Gxtech

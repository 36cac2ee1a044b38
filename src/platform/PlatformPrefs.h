#pragma once
// The stored preferences the platform services keep (the last pause moment of the advert manager).
#include <optional>
#include <string>

namespace VektaFramework {

class PlatformPrefs {
public:
    static std::optional<std::string> GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
};

}  // namespace VektaFramework

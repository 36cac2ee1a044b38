#pragma once
// Typed readers of the plugin's device data with fixed defaults for a missing key (or a value of
// the wrong kind, which is also logged).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/UDataKey.h"

namespace VektaFramework {

enum class CurrencyCode : std::int32_t { CNY = 0, USD = 1, HKD = 2, JPY = 3 };

class CurrencyHelper {
public:
    static std::string GetCurrencySymbol(CurrencyCode code);
    // The code whose name is exactly `name`; none for any other text.
    static std::optional<CurrencyCode> FromName(const std::string& name);
};

class PlatformDataHelper {
public:
    static std::string GetPid();                      // "000"
    static std::string GetChannel();                  // "default"
    static std::optional<std::string> GetNickname();  // none
    static std::string GetAvatarUrl();                // ""
    static CurrencyCode GetCurrencyCode();            // CNY
    static bool IsRedVersion();                       // true
    static bool IsShowPrivacy();                      // true
    static std::int32_t GetOpenAdLevel();             // 1
    static bool IsNeedIdentity();                     // true
    static bool IsDebug();                            // true
    static bool IsPurchaseValid();                    // false
};

}  // namespace VektaFramework

/*
 * Gives the device-data keys one compile-time spelling; the desktop simulator writes the same
 * texts as literals in LoadDeviceData, so a text changed here has to change there too.
 */
#pragma once
// Member keys of the plugin's device-data object; each text equals its name.
namespace VektaFramework {

// The simulator sets no default for kRealName, kNativePress, kAdConfig and kPurchaseCatalog, so
// they can be absent from its data.
struct UDataKey {
    static constexpr const char* kPid = "kPid";
    static constexpr const char* kChannel = "kChannel";
    static constexpr const char* kNickname = "kNickname";
    static constexpr const char* kAvatarUrl = "kAvatarUrl";
    static constexpr const char* kCurrencyCode = "kCurrencyCode";
    static constexpr const char* kIsRedVersion = "kIsRedVersion";
    static constexpr const char* kIsShowPrivacy = "kIsShowPrivacy";
    static constexpr const char* kIsNeedIdentity = "kIsNeedIdentity";
    static constexpr const char* kAdLevel = "kAdLevel";
    static constexpr const char* kRealName = "kRealName";
    static constexpr const char* kNativePress = "kNativePress";
    static constexpr const char* kAdConfig = "kAdConfig";
    static constexpr const char* kIsDebug = "kIsDebug";
    static constexpr const char* kPurchaseValid = "kPurchaseValid";
    static constexpr const char* kPurchaseCatalog = "kPurchaseCatalog";
};

}  // namespace VektaFramework

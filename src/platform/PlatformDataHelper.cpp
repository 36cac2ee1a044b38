/*
 * Reads single members of the device data through PlatformManager::GetData and converts them with
 * PlatformText. StoredText and Bool hold the shared path: a missing key gives the default
 * silently, while a value of the wrong kind is logged first. The reload flag decides whether the
 * plugin is asked again or the manager's cached copy is enough.
 */
#include "platform/PlatformDataHelper.h"

#include "engine/Log.h"
#include "platform/PlatformManager.h"
#include "platform/PlatformText.h"

namespace VektaFramework {

std::string CurrencyHelper::GetCurrencySymbol(CurrencyCode code) {
    switch (code) {
        case CurrencyCode::USD: return "$";
        case CurrencyCode::HKD: return "HK$";
        case CurrencyCode::JPY: return "J\xEF\xBF\xA5";  // J + fullwidth yen sign
        // Covers CNY and also any number outside the enum.
        default: return "\xEF\xBF\xA5";                  // fullwidth yen sign
    }
}

std::optional<CurrencyCode> CurrencyHelper::FromName(const std::string& name) {
    if (name == "CNY") return CurrencyCode::CNY;
    if (name == "USD") return CurrencyCode::USD;
    if (name == "HKD") return CurrencyCode::HKD;
    if (name == "JPY") return CurrencyCode::JPY;
    return std::nullopt;
}

namespace {

void WrongKind(const char* key, const char* wanted) {
    engine::Log::Error(std::string("device data: \"") + key + "\" is not " + wanted + "; using the default");
}

// None means either a missing key or an object or array. Numbers and booleans are accepted as
// text, so a stored 12 reads as "12". An empty string counts as a value, so the caller's default
// does not replace it.
std::optional<std::string> StoredText(const char* key, bool reload) {
    auto v = PlatformManager::Instance()->GetData(key, reload);
    if (!v) return std::nullopt;
    if (v->is_object() || v->is_array()) {
        WrongKind(key, "a text");
        return std::nullopt;
    }
    return PlatformText::ToText(*v);
}

bool Bool(const char* key, bool reload, bool fallback) {
    auto v = PlatformManager::Instance()->GetData(key, reload);
    if (!v) return fallback;
    bool b = fallback;
    if (!PlatformText::ToBool(*v, b)) {
        WrongKind(key, "a boolean");
        return fallback;
    }
    return b;
}

}  // namespace

std::string PlatformDataHelper::GetPid() { return StoredText(UDataKey::kPid, false).value_or("000"); }
std::string PlatformDataHelper::GetChannel() { return StoredText(UDataKey::kChannel, false).value_or("default"); }
// Reloads on each call, as do the avatar address and IsPurchaseValid; the other readers here
// accept cached data.
std::optional<std::string> PlatformDataHelper::GetNickname() { return StoredText(UDataKey::kNickname, true); }
std::string PlatformDataHelper::GetAvatarUrl() { return StoredText(UDataKey::kAvatarUrl, true).value_or(""); }

CurrencyCode PlatformDataHelper::GetCurrencyCode() {
    auto t = StoredText(UDataKey::kCurrencyCode, false);
    if (!t) return CurrencyCode::CNY;
    // A name that is not matched exactly, such as "usd", ends as CNY without a log line.
    return CurrencyHelper::FromName(*t).value_or(CurrencyCode::CNY);
}

bool PlatformDataHelper::IsRedVersion() { return Bool(UDataKey::kIsRedVersion, false, true); }
bool PlatformDataHelper::IsShowPrivacy() { return Bool(UDataKey::kIsShowPrivacy, false, true); }
bool PlatformDataHelper::IsNeedIdentity() { return Bool(UDataKey::kIsNeedIdentity, false, true); }
bool PlatformDataHelper::IsDebug() { return Bool(UDataKey::kIsDebug, false, true); }
// Unlike the flags above, this one falls back to false, so a purchase counts as valid only when
// the data says so.
bool PlatformDataHelper::IsPurchaseValid() { return Bool(UDataKey::kPurchaseValid, true, false); }

std::int32_t PlatformDataHelper::GetOpenAdLevel() {
    auto v = PlatformManager::Instance()->GetData(UDataKey::kAdLevel, false);
    if (!v) return 1;
    std::int32_t level = 1;
    // Accepts 3, 3.0 and " 3 " alike; 2.5 is logged and gives 1.
    if (!PlatformText::ToInt32(*v, level)) {
        WrongKind(UDataKey::kAdLevel, "a 32-bit integer");
        return 1;
    }
    return level;
}

}  // namespace VektaFramework

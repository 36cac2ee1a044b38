#pragma once
// The display language, and the layout of the screens. The layout follows the release platform,
// never the language: the international layout (diamonds, the shop, the rank screen, revivals
// with diamonds) on Google, Facebook and the page, the domestic one (rewarded videos give props)
// on China; a player who switches the language keeps what they bought and where to spend it.
#include <string>

namespace GameLang {
std::string Current();
bool Set(const std::string& language);
inline bool IsEnglish() { return Current() == "English"; }
// The international layout: every release platform but China (GameSetting.platform).
bool IsInternationalLayout();
// The stored preference that keeps the language the player chose in the settings.
inline constexpr const char* kChosenLanguageKey = "language";
// The language the player chose in the settings, or empty when none (or no known one) is stored.
std::string Chosen();
// The current-language text of a term (the term itself when it has no text).
std::string Translate(const std::string& term);
}  // namespace GameLang

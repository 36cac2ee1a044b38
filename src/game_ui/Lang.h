#pragma once
// The display language as the screens test it: "English" selects the international layout
// (diamonds and shop), any other language the domestic one (rewarded videos give props).
#include <string>

namespace GameLang {
std::string Current();
bool Set(const std::string& language);
inline bool IsEnglish() { return Current() == "English"; }
// The stored preference that keeps the language the player chose in the settings.
inline constexpr const char* kChosenLanguageKey = "language";
// The language the player chose in the settings, or empty when none (or no known one) is stored.
std::string Chosen();
// The current-language text of a term (the term itself when it has no text).
std::string Translate(const std::string& term);
}  // namespace GameLang

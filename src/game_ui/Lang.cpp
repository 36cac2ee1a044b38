/*
 * Answers language queries and switches through the engine's localization when its header exists
 * at build time, and otherwise through a string held in memory.
 */
#include "game_ui/Lang.h"

#include "engine/Prefs.h"
#include "record/GameSetting.h"

#if __has_include("engine/Localization.h")
#include "engine/Localization.h"
#define TS_HAS_LOCALIZATION 1
#endif

namespace GameLang {

bool IsInternationalLayout() { return GameSetting::Instance()->platform != ReleasePlatform::China; }

std::string Chosen() {
    // The match is exact, so a stored "english" or "French" gives an empty result.
    const std::string kept = engine::Prefs::GetString(kChosenLanguageKey);
    return kept == "English" || kept == "Chinese" ? kept : std::string();
}

#ifdef TS_HAS_LOCALIZATION
std::string Current() { return engine::Localization::CurrentLanguage(); }
bool Set(const std::string& language) { return engine::Localization::SetCurrentLanguage(language); }
std::string Translate(const std::string& term) { return engine::Localization::GetTranslation(term); }
#else
namespace {
std::string& Lang() {
    // Built on first use and not saved, so each run starts in English.
    static std::string l = "English";
    return l;
}
}  // namespace
std::string Current() { return Lang(); }
bool Set(const std::string& language) {
    // An unknown name leaves the current language unchanged.
    if (language != "English" && language != "Chinese") return false;
    Lang() = language;
    return true;
}
std::string Translate(const std::string& term) { return term; }
#endif

}  // namespace GameLang

/*
 * Logs each requested tip and then passes it to the matching callback, if one is set.
 */
#include "app_ui/AppTips.h"

#include "game_ui/Lang.h"

namespace {
std::vector<std::string>& Log() {
    static std::vector<std::string> l;
    return l;
}
}  // namespace

std::string AppTips::Term(int index) {
    static const char* const terms[] = {"propLimitTips", "cdLimitTips", "dailyTimesLimitTips"};
    // An index outside 0..2 gives "", which ShowIndex still logs before passing the index on.
    if (index < 0 || index > 2) return {};
    return terms[index];
}

void AppTips::ShowIndex(int index) {
    Log().push_back(Term(index));
    if (showIndex) showIndex(index);
}

void AppTips::ShowText(const std::string& text, float seconds) {
    Log().push_back(text);
    if (showText) showText(text, seconds);
}

void AppTips::ShowTerm(const std::string& term, float seconds) {
    // The untranslated term is logged, so the history reads the same in each language.
    Log().push_back(term);
    if (showText) showText(GameLang::Translate(term), seconds);
}

const std::vector<std::string>& AppTips::History() { return Log(); }
void AppTips::Clear() { Log().clear(); }

/*
 * Writes each tip to one in-memory log first, then passes it to the game's tip hook if that is
 * set, so the log grows even when nothing can be shown.
 */
#include "app_ui/AppTips.h"

#include "app_ui/AppHooks.h"
#include "game_ui/Lang.h"

namespace {
std::vector<std::string>& Log() {
    static std::vector<std::string> l;
    return l;
}
}  // namespace

std::string AppTips::Term(int index) {
    static const char* const terms[] = {"propLimitTips", "cdLimitTips", "dailyTimesLimitTips"};
    if (index < 0 || index > 2) return {};
    return terms[index];
}

void AppTips::ShowIndex(int index) {
    Log().push_back(Term(index));
    if (appHooks.showTipIndex) appHooks.showTipIndex(index);
}

void AppTips::ShowText(const std::string& text, float seconds) {
    Log().push_back(text);
    if (appHooks.showTipText) appHooks.showTipText(text, seconds);
}

void AppTips::ShowTerm(const std::string& term, float seconds) {
    Log().push_back(term);
    if (appHooks.showTipText) appHooks.showTipText(GameLang::Translate(term), seconds);
}

// This is the live log, not a copy, so a later tip or Clear changes what a held reference sees.
const std::vector<std::string>& AppTips::History() { return Log(); }
void AppTips::Clear() { Log().clear(); }

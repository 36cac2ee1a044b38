#include "game_ui/Tips.h"

#include "framework/ui/GameTips.h"
#include "game_ui/Lang.h"

const std::vector<std::string>& Tips::tipsTerms() {
    static const std::vector<std::string> terms = {"propLimitTips", "cdLimitTips", "dailyTimesLimitTips"};
    return terms;
}

void Tips::Show(int index) {
    const auto& terms = tipsTerms();
    if (index < 0 || index >= static_cast<int>(terms.size())) return;
    ShowText(GameLang::Translate(terms[static_cast<size_t>(index)]), 2.5f);
}

void Tips::ShowText(const std::string& tip, float) { VektaFramework::GameTips::PopTips(tip); }

#pragma once
// Short text tips: 0 "propLimitTips" (refresh limit of the game reached), 1 "cdLimitTips" (free
// video still cooling down), 2 "dailyTimesLimitTips" (no free video left today). Shown as a toast
// for 2.5 s in the current language; a new tip replaces the one showing.
#include <string>
#include <vector>

class Tips {
public:
    static const std::vector<std::string>& tipsTerms();
    static void Show(int index);
    static void ShowText(const std::string& tip, float showDuration);
};

#include "app_ui/RankLogic.h"

void RankLogic::Shown(bool weeklyAlreadyOn) {
    nowSelectTab.clear();
    if (weeklyAlreadyOn && showPage) showPage("weekly");
}

void RankLogic::OnTabSwitch(bool isSelect, const std::string& tab) {
    if (tab == nowSelectTab) return;
    nowSelectTab = tab;
    if (!isSelect) return;
    if (tab != "weekly" && tab != "top") return;
    if (playClick) playClick(tab);
    if (showPage) showPage(tab);
}

RankRow RankLogic::Row(int i) { return {std::to_string(i + 4), "player", "99999"}; }

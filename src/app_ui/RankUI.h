#pragma once
// The rank screen: a weekly and an all-time tab, each a recycling list of placeholder player rows
// (ranks 4 to 50). It reads no ranking data; its reward and rule buttons do nothing.
#include <string>

#include "app_ui/RankLogic.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

// One row of a rank list.
class playerInfoItem : public engine::Component {
public:
    engine::Ptr<engine::Text> rank;
    engine::Ptr<engine::Text> playerName;
    engine::Ptr<engine::Text> score;
    void SetInfo(const std::string& sRank, const std::string& sPlayerName, const std::string& sScore);
};

class RankUI : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Toggle> weeklyTab;
    engine::Ptr<engine::Toggle> topTab;
    engine::Ptr<engine::GameObject> weeklyRank;
    engine::Ptr<engine::GameObject> topScore;
    engine::Ptr<engine::RecyclingList> weeklyRankList;
    engine::Ptr<engine::RecyclingList> topRankList;
    RankLogic logic;
    // Times each list was reloaded (checks).
    int weeklyLoads = 0, topLoads = 0;

    const std::string& nowSelectTab() const { return logic.nowSelectTab; }
    void OnTabSwitch(bool isSelect, const std::string& tab) { logic.OnTabSwitch(isSelect, tab); }
    void ShowWeekly();
    void ShowTop();
    void OnRewardClick() {}
    void OnRuleClick() {}

    static void BuildTemplate(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnEnableProc() override;

private:
    void Show(bool weekly);
};

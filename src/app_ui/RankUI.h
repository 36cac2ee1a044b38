#pragma once
// The rank screen: a weekly and an all-time tab, each with the first three places on medals, a
// recycling list of the places after them and the player's own place at the bottom, filled from
// the game server's ranking. While the ranking is on its way the page says so; without a server,
// or when the request fails, it says that the ranking cannot be loaded; an empty ranking invites
// the player to play. Its reward and rule buttons do nothing.
#include <array>
#include <functional>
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
    // The row's template ("playerInfoItem").
    static void BuildTemplate(engine::GameObject* root);
};

class RankUI : public VektaFramework::PopupBase {
public:
    engine::Ptr<engine::Toggle> weeklyTab;
    engine::Ptr<engine::Toggle> topTab;
    engine::Ptr<engine::Toggle> dailyTab;
    engine::Ptr<engine::GameObject> weeklyRank;
    engine::Ptr<engine::GameObject> topScore;
    engine::Ptr<engine::GameObject> dailyRank;
    engine::Ptr<engine::RecyclingList> weeklyRankList;
    engine::Ptr<engine::RecyclingList> topRankList;
    engine::Ptr<engine::RecyclingList> dailyRankList;
    // Per page: the message in place of the list, the player's own row, the medal names (second,
    // first, third place from the left), and the button that plays the first place's game.
    struct PageParts {
        engine::Ptr<engine::Text> status;
        engine::Ptr<playerInfoItem> mine;
        std::array<engine::Ptr<engine::Text>, 3> medalNames;
        std::array<engine::Ptr<engine::GameObject>, 3> medals;
        engine::Ptr<engine::GameObject> watch;
    };
    PageParts weeklyParts, topParts, dailyParts;
    RankLogic logic;
    // Times each list was reloaded (checks).
    int weeklyLoads = 0, topLoads = 0, dailyLoads = 0;
    // Watching the first place's game of a ranking goes through appHooks.watchTop; while it is
    // empty the watch buttons stay hidden.

    const std::string& nowSelectTab() const { return logic.nowSelectTab; }
    void OnTabSwitch(bool isSelect, const std::string& tab) { logic.OnTabSwitch(isSelect, tab); }
    void ShowWeekly();
    void ShowTop();
    void ShowDaily();
    // The watch button of a tab's page.
    void OnWatchClick(const std::string& tab);
    void OnRewardClick() {}
    void OnRuleClick() {}

    static void BuildTemplate(engine::GameObject* root);

    void OnDestroy() override;

protected:
    void AwakeProc() override;
    void OnEnableProc() override;

private:
    void Show(const std::string& tab);
    PageParts& Parts(const std::string& tab) { return tab == "top" ? topParts : tab == "daily" ? dailyParts : weeklyParts; }
    void OnRankData(const nlohmann::ordered_json& answer, const std::string& rankName, bool onlyMe);
    void OnRankFailed(const std::string& rankName, bool onlyMe);
    void Refresh(const std::string& rankName);
};

#pragma once
// Shows what was just granted: a row of icons with counts ("x60"). The first child of
// `rewardContent` is only the item template: it is copied, never filled in.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app_ui/EconomyLinks.h"
#include "engine/Object.h"
#include "framework/popup/PopupBase.h"

class RewardPopup : public VektaFramework::PopupBase {
public:
    static constexpr const char* kTemplate = "RewardPopup";
    static constexpr const char* kItemTemplate = "RewardItem";

    engine::Ptr<engine::GameObject> rewardContent;
    // Sprites named <prefix>_<key>.
    std::vector<std::string> iconList;
    std::map<std::string, std::string> dicImg;

    void ShowReward(const std::vector<std::pair<std::string, std::string>>& iconObjs);
    void ShowReward(const std::vector<RewardItem>& items);
    // The items shown now (copies after the template), for tests.
    std::vector<engine::GameObject*> Shown() const;

    static void BuildTemplate(engine::GameObject* root);
    static void BuildItem(engine::GameObject* root);

protected:
    void AwakeProc() override;
};

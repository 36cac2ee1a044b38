#pragma once
// The store: the starter pack, the advert removal, five diamond packs (the first purchase of each
// doubles) and free diamonds by video with a daily allowance and a cool-down clock. The rules live
// in ShopLogic; this popup shows them.
//
//   if (auto* shop = PopupManager::Instance()->Show<ShopPopup>()) shop->revivalActive = resume;
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_ui/ShopLogic.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "framework/popup/PopupBase.h"

class ShopPopup : public VektaFramework::PopupBase {
public:
    static constexpr const char* kTemplate = "ShopPopup";
    static constexpr const char* kItemTemplate = "ShopDiamondItem";

    engine::Ptr<engine::GameObject> starterPack;
    engine::Ptr<engine::GameObject> removeAD;
    engine::Ptr<engine::GameObject> diamondTips;
    engine::Ptr<engine::GameObject> diamondFree;
    engine::Ptr<engine::GameObject> diamondItem;
    engine::Ptr<engine::GameObject> diamondFreeVideo;
    engine::Ptr<engine::Text> diamondFreeCD;
    engine::Ptr<engine::Text> freeTimesText;
    std::vector<std::string> diamondImgList;  // pack icons by size (entries 1 to 3 are used)
    std::function<void()> revivalActive;
    engine::CoroutineHandle timeSequence = 0;
    std::vector<engine::Ptr<engine::GameObject>> diamondList;

    std::shared_ptr<ShopLogic> logic = std::make_shared<ShopLogic>();

    void OnStarterPackClick() { logic->OnStarterPackClick(); }
    void OnRemoveADClick() { logic->OnRemoveADClick(); }
    void OnDiamondFreeClick() { logic->OnDiamondFreeClick(); }
    void OnDiamondItemClick(int index) { logic->OnDiamondItemClick(index); }
    void Close() override;
    static void SetText(engine::GameObject* obj, const std::string& txtName, const std::string& txt);

    // Builds the popup's template.
    static void BuildTemplate(engine::GameObject* root);
    static void BuildItem(engine::GameObject* root);

protected:
    void AwakeProc() override;
    void OnEnableProc() override;
    void StartProc() override;
    void OnDisableProc() override;

private:
    // Shows the logic's state on the widgets.
    void Apply();
    // The texts that depend on the language, written again (a language change while open).
    void Relabel();
    void SetPrice(engine::GameObject* item, const std::string& productId);
    engine::Co StartCD();
    bool laidOut_ = false;
};

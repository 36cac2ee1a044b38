/*
 * Builds a popup that shows granted rewards as a centred row of icons with texts. BuildTemplate
 * lays out the dialog and puts one inactive item under the content rect, AwakeProc turns the
 * sprite names into a lookup by key, and ShowReward clones the inactive item for each reward.
 * Removal, cloning and Shown all rely on child 0 of the content staying that template.
 */
#include "app_ui/RewardPopup.h"

#include "app_ui/AppUi.h"
#include "engine/Prefabs.h"
#include "engine/ui/Graphic.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"

using namespace engine;

namespace {
constexpr float kItemWidth = 170;
}  // namespace

// ShowReward finds the children by the names "img" and "count", so a rename here has to be made
// there too.
void RewardPopup::BuildItem(GameObject* root) {
    auto* rt = static_cast<RectTransform*>(root->transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({kItemWidth, 200});
    AppUi::Shine("glow", root->transform(), {0.5f, 1}, {0, -70}, {170, 170});
    Ui::Image("img", root->transform(), "icon_diamond", {0.5f, 1}, {0, -70}, {100, 100}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("count", root->transform(), "", 36, {0.5f, 0}, {0, 30}, {kItemWidth, 48}, Ui::kInk);
}

void RewardPopup::BuildTemplate(GameObject* root) {
    auto* popup = root->AddComponent<RewardPopup>();
    popup->iconList = {"icon_diamond", "icon_refresh", "icon_removeAD"};
    RectTransform* panel = AppUi::Dialog(root, {620, 560}, "reward");
    auto* content = Ui::Rect("rewardContent", panel, {0.5f, 0.5f}, {0, 10}, {560, 220});
    GameObject* item = Prefabs::Instantiate(kItemTemplate, content);
    item->SetActive(false);
    popup->rewardContent = content->gameObject();
    auto* ok = Ui::Button("Claim", panel, "btn_green", {0.5f, 0}, {0, 90}, {280, 96}, Ui::Fit::Sliced);
    Ui::FittedLabel("Text", ok->transform(), "claim", 38, {0.5f, 0.5f}, {0, 4}, {260, 80});
    AppUi::OnClick(ok->gameObject(), "", [popup] { popup->ClickClose(); });
    AppUi::OnClick(panel->gameObject(), "Close", [popup] { popup->ClickClose(); });
}

// The key is the part between the first and second underscore: "icon_diamond" is stored under
// "diamond", and a name such as "a_b_c" would be stored under "b". Names without an underscore are
// skipped, and a repeated key keeps the last sprite.
void RewardPopup::AwakeProc() {
    for (const std::string& name : iconList) {
        const auto cut = name.find('_');
        if (cut == std::string::npos) continue;
        const auto end = name.find('_', cut + 1);
        dicImg[name.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1)] = name;
    }
}

void RewardPopup::ShowReward(const std::vector<RewardItem>& items) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(items.size());
    for (const auto& i : items) pairs.emplace_back(i.icon, i.text);
    ShowReward(pairs);
}

void RewardPopup::ShowReward(const std::vector<std::pair<std::string, std::string>>& iconObjs) {
    if (!rewardContent || rewardContent->transform()->childCount() == 0) return;
    Transform* content = rewardContent->transform();
    // Removed at once (not at the end of the frame), so two calls in a row never show both sets.
    for (int i = content->childCount() - 1; i >= 1; --i) {
        // Going from the last child down keeps the remaining indices valid while children are
        // detached; stopping at 1 spares the template.
        GameObject* old = content->GetChild(i)->gameObject();
        old->SetActive(false);
        old->transform()->SetParent(nullptr);
        GameObject::Destroy(old);
    }
    GameObject* first = content->GetChild(0)->gameObject();
    const float n = static_cast<float>(iconObjs.size());
    int k = 0;
    for (const auto& [key, text] : iconObjs) {
        GameObject* copy = engine::Instantiate(first, content, false);
        copy->SetName("item_" + key);
        // Centres the row on x = 0 with a step of 186 (170 wide plus a gap of 16): three items
        // land at -186, 0 and 186, two at -93 and 93.
        static_cast<RectTransform*>(copy->transform())
            ->SetAnchoredPosition({(static_cast<float>(k) - (n - 1) / 2) * (kItemWidth + 16), 0});
        // A key that dicImg lacks leaves the copy with the template's own sprite.
        if (auto* img = AppUi::Child(copy, "img") ? AppUi::Child(copy, "img")->GetComponent<Image>() : nullptr) {
            auto it = dicImg.find(key);
            if (it != dicImg.end()) img->SetSprite(it->second);
        }
        AppUi::SetText(copy, "count", text);
        copy->SetActive(true);
        ++k;
    }
}

std::vector<GameObject*> RewardPopup::Shown() const {
    std::vector<GameObject*> out;
    if (!rewardContent) return out;
    Transform* content = rewardContent->transform();
    for (int i = 1; i < content->childCount(); ++i) out.push_back(content->GetChild(i)->gameObject());
    return out;
}

#include "app_ui/AppUi.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "framework/popup/PopupBase.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"
#include "services/ui/SkeletonAutoPlay.h"

namespace AppUi {

using namespace engine;

RectTransform* Shine(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = Ui::Rect(name, parent, anchor, pos, size);
    auto* spine = rt->gameObject()->AddComponent<SkeletonGraphic>();
    spine->sprite = Sprite::Load("fx_rays");
    spine->startingAnimation = "looping";
    spine->startingLoop = true;
    spine->raycastTarget = false;
    rt->gameObject()->AddComponent<VektaFramework::SkeletonGraphicAutoPlay>();
    return rt;
}

RectTransform* Dialog(GameObject* root, Vector2 panelSize, const std::string& title) {
    // The popup manager dims the game behind the topmost dialog (and keeps touches from it).
    if (auto* popup = root->GetComponent<VektaFramework::PopupBase>())
        popup->backdrop = true;
    else
        engine::Log::Error("AppUi::Dialog: " + root->name() + " has no popup component yet; no backdrop");
    // A little above the centre: the banner advert takes the bottom of the screen.
    auto* panel = Ui::Image("Panel", root->transform(), "popup_panel", {0.5f, 0.5f}, {0, 36}, panelSize, Ui::Fit::Sliced);
    panel->raycastTarget = true;
    Transform* p = panel->transform();
    // The screen is at least 1280 units high: a taller panel shrinks so that its ribbon stays on
    // the screen and its bottom clears the banner.
    constexpr float kMaxPanelHeight = 1092;
    if (panelSize.y > kMaxPanelHeight) {
        const float k = kMaxPanelHeight / panelSize.y;
        p->SetLocalScale({k, k, 1});
    }
    Ui::Image("Ribbon", p, "title_ribbon", {0.5f, 1}, {0, 0}, {460, 100}, Ui::Fit::KeepAspect);
    // Long titles (a question, a translated phrase) get a smaller font so they stay on the ribbon.
    const std::string shown = GameLang::Translate(title);
    const int titleSize = shown.size() > 28 ? 26 : shown.size() > 14 ? 30 : 40;
    Ui::FittedLabel("Title", p, title, titleSize, {0.5f, 1}, {0, 6}, {380, 64});
    Ui::Button("Close", p, "btn_close", {1, 1}, {-18, -18}, {76, 76}, Ui::Fit::Sliced);
    return static_cast<RectTransform*>(p);
}

GameObject* Child(GameObject* go, const std::string& path) {
    if (!go) return nullptr;
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void SetActive(GameObject* go, const std::string& path, bool on) {
    if (GameObject* c = Child(go, path)) c->SetActive(on);
}

void SetText(GameObject* go, const std::string& path, const std::string& text) {
    GameObject* c = Child(go, path);
    if (!c) return;
    if (auto* t = c->GetComponent<Text>()) t->text = text;
}

void OnClick(GameObject* go, const std::string& path, std::function<void()> f) {
    GameObject* c = path.empty() ? go : Child(go, path);
    if (!c) return;
    auto* b = c->GetComponent<engine::Button>();
    if (!b) return;
    b->onClick.Clear();
    b->onClick.Add(engine::Event<>::Handler::Lambda(std::move(f)));
}

}  // namespace AppUi

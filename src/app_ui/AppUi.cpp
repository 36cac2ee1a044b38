#include "app_ui/AppUi.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "framework/popup/PopupBase.h"
#include "game_ui/GameServices.h"
#include "game_ui/Lang.h"
#include "services/ui/SkeletonAutoPlay.h"

namespace AppUi {

using namespace engine;

RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Fill(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->FillParent();
    return rt;
}

engine::Image* Image(const std::string& name, Transform* parent, const std::string& art, Vector2 anchor, Vector2 pos,
                     Vector2 size, bool sliced) {
    auto* img = Rect(name, parent, anchor, pos, size)->gameObject()->AddComponent<engine::Image>();
    img->SetSprite(art);
    img->type = sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    img->preserveAspect = !sliced;
    img->raycastTarget = false;
    return img;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize, Vector2 anchor, Vector2 pos,
            Vector2 size, Color color, TextAnchor align, bool bold) {
    auto* t = Rect(name, parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->raycastTarget = false;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = std::max(10, fontSize / 2);
    t->resizeTextMaxSize = fontSize;
    // Light letters (white, gold) get a deep navy rim, so they keep a contrast of 4.5 : 1 and more
    // on any button colour, badge or sky behind them.
    if (0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.6f) {
        t->outlineColor = engine::Color::FromBytes(27, 36, 80);
        t->outlineWidth = std::clamp(static_cast<float>(fontSize) * 0.09f, 2.0f, 4.0f);
    }
    // A term of the localization tables shows its translation, also after a language change.
    if (!text.empty() && engine::Localization::HasTerm(text)) t->gameObject()->AddComponent<engine::Localize>()->SetTerm(text);
    return t;
}

engine::Button* Button(const std::string& name, Transform* parent, const std::string& art, Vector2 anchor, Vector2 pos,
                       Vector2 size) {
    auto* img = Image(name, parent, art, anchor, pos, size, true);
    img->raycastTarget = true;
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = img;
    // Every button of the app screens answers a tap with the click sound.
    b->onClick.Add(engine::Event<>::Handler::Lambda([] { GameServices::PlaySound("button_click"); }));
    return b;
}

RectTransform* Shine(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = Rect(name, parent, anchor, pos, size);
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
    auto* panel = Image("Panel", root->transform(), "popup_panel", {0.5f, 0.5f}, {0, 36}, panelSize, true);
    panel->raycastTarget = true;
    Transform* p = panel->transform();
    // The screen is at least 1280 units high: a taller panel shrinks so that its ribbon stays on
    // the screen and its bottom clears the banner.
    constexpr float kMaxPanelHeight = 1092;
    if (panelSize.y > kMaxPanelHeight) {
        const float k = kMaxPanelHeight / panelSize.y;
        p->SetLocalScale({k, k, 1});
    }
    Image("Ribbon", p, "title_ribbon", {0.5f, 1}, {0, 0}, {460, 100});
    // Long titles (a question, a translated phrase) get a smaller font so they stay on the ribbon.
    const std::string shown = GameLang::Translate(title);
    const int titleSize = shown.size() > 28 ? 26 : shown.size() > 14 ? 30 : 40;
    Label("Title", p, title, titleSize, {0.5f, 1}, {0, 6}, {380, 64});
    Button("Close", p, "btn_close", {1, 1}, {-18, -18}, {76, 76});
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

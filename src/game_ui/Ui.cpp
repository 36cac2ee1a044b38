/*
 * Builds the objects of a screen: each builder creates a game object with a RectTransform under
 * the given parent, adds a component where one is needed and hands back a pointer to it.
 * Everything rests on the rectangle: pictures and both kinds of text start from Rect, and a button
 * starts from a picture. Pictures and texts are built with pointer input off, and Button turns it
 * on again for its own picture, so an icon or caption laid over a button does not take its taps.
 */
#include "game_ui/Ui.h"

#include <algorithm>

#include "engine/Localization.h"
#include "game_ui/GameServices.h"

namespace Ui {

engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                            engine::Vector2 size) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    // Both anchor corners get the same point, so the size stays as given when the parent grows or
    // shrinks; only the position follows the parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

engine::RectTransform* Fill(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->FillParent();
    return rt;
}

engine::Image* Image(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                     engine::Vector2 pos, engine::Vector2 size, engine::Color tint) {
    return Image(name, parent, art, anchor, pos, size, Fit::Stretch, tint);
}

engine::Image* Image(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                     engine::Vector2 pos, engine::Vector2 size, Fit fit, engine::Color tint) {
    auto* rt = Rect(name, parent, anchor, pos, size);
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    // An empty name sets no sprite; the tint and the type below still apply.
    if (!art.empty()) img->SetSprite(art);
    img->color = tint;
    // Stretch and KeepAspect are both Simple images; the aspect flag on the next line tells them
    // apart.
    img->type = fit == Fit::Sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    img->preserveAspect = fit == Fit::KeepAspect;
    img->raycastTarget = false;
    return img;
}

namespace {

// The common part of Label and FittedLabel; each adds its own handling of a text that is longer
// than its box.
engine::Text* Text(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                   engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                   engine::TextAnchor align, bool bold) {
    auto* rt = Rect(name, parent, anchor, pos, size);
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->raycastTarget = false;
    // Light letters (white, gold) get a deep navy rim, so they keep a contrast of 4.5 : 1 and more
    // on any button colour, badge or sky behind them.
    if (0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.6f) {
        // The test above weighs the colour's luminance: white comes to 1.0 and kGold to about
        // 0.84, so both get the rim, while kInk (about 0.24) and kGrey (about 0.39) stay without
        // it.
        t->outlineColor = kNavy;
        // Size 22 gives 1.98 and is raised to 2, size 30 gives 2.7, and size 60 gives 5.4 and is
        // cut to 4.
        t->outlineWidth = std::clamp(static_cast<float>(fontSize) * 0.09f, 2.0f, 4.0f);
    }
    return t;
}

}  // namespace

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                    engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                    engine::TextAnchor align, bool bold) {
    auto* t = Text(name, parent, text, fontSize, anchor, pos, size, color, align, bold);
    t->horizontalOverflow = true;
    return t;
}

engine::Text* FittedLabel(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                          engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                          engine::TextAnchor align, bool bold) {
    auto* t = Text(name, parent, text, fontSize, anchor, pos, size, color, align, bold);
    t->resizeTextForBestFit = true;
    // A size of 30 may shrink to 15; a size of 16 stops at 10 and not at 8.
    t->resizeTextMinSize = std::max(10, fontSize / 2);
    t->resizeTextMaxSize = fontSize;
    // Only a text that is a known term now gets the component. A text passed in empty gets none,
    // so a caller may write `text` later without a translation replacing it.
    if (!text.empty() && engine::Localization::HasTerm(text)) t->gameObject()->AddComponent<engine::Localize>()->SetTerm(text);
    return t;
}

engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, std::function<void()> onClick) {
    return Button(name, parent, art, anchor, pos, size, Fit::Stretch, std::move(onClick));
}

engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, Fit fit, std::function<void()> onClick) {
    auto* img = Image(name, parent, art, anchor, pos, size, fit);
    img->raycastTarget = true;
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    b->targetGraphic = img;
    // Every button answers a tap with the click sound.
    b->onClick.Add(engine::Event<>::Handler::Lambda([] { GameServices::PlaySound("button_click"); }));
    // An empty function is never added, so such a button only makes its sound.
    if (onClick) b->onClick.Add(engine::Event<>::Handler::Lambda(std::move(onClick)));
    return b;
}

}  // namespace Ui

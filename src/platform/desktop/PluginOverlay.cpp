#include "platform/desktop/PluginOverlay.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/desktop/PluginSimulator.h"

namespace VektaFramework {

using namespace engine;

namespace {

// The cast is unchecked, so pass only objects created with a RectTransform, as At and Filling do.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A child placed at a rectangle in canvas units (screen pixels), origin bottom left.
GameObject* At(const std::string& name, Transform* parent, Rect r) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = Rt(go);
    // With both anchors on the parent's lower left corner the size delta is the full size, and
    // with the pivot there too the anchored position is the child's own lower left corner. The
    // rectangle is relative to the parent, so nested ones start again at 0, 0.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    return go;
}

GameObject* Filling(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Rt(go)->FillParent();
    return go;
}

// takesPointer decides whether the image catches presses. The poster passes false, so a press on
// it still reaches the advert behind it.
Image* Fill(GameObject* go, Color c, bool takesPointer) {
    auto* img = go->AddComponent<Image>();
    img->color = c;
    img->raycastTarget = takesPointer;
    return img;
}

Text* Label(GameObject* go, int size, Color c, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    // A label must not catch the press meant for the button it sits on, such as the "X" or "Buy".
    t->raycastTarget = false;
    return t;
}

// The object also needs a graphic that takes the pointer; callers add it first with Fill(...,
// true).
Button* Press(GameObject* go, std::function<void()> onClick) {
    auto* b = go->AddComponent<Button>();
    b->onClick += Delegate<void()>::Lambda(std::move(onClick));
    return b;
}

}  // namespace

PluginOverlay* PluginOverlay::Create(const std::shared_ptr<PluginSimulator>& sim) {
    GameObject* go = GameObject::CreateWith<RectTransform>("PluginOverlay");
    SceneManager::DontDestroyOnLoad(go);
    auto* overlay = go->AddComponent<PluginOverlay>();
    overlay->sim_ = sim;
    sim->SetHandlesPointer(false);  // the overlay's buttons take the presses now
    overlay->Build();
    overlay->Refresh();
    return overlay;
}

void PluginOverlay::Build() {
    const int w = Screen::width(), h = Screen::height();
    builtWidth_ = w;
    builtHeight_ = h;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const int big = std::max(24, h / 22), mid = std::max(18, h / 40), small = std::max(14, h / 60);
    if (!GetComponent<Canvas>()) {
        auto* canvas = gameObject()->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceOverlay;
        canvas->sortingOrder = kSortingOrder;
        gameObject()->AddComponent<CanvasScaler>();  // one canvas unit per pixel
        gameObject()->AddComponent<GraphicRaycaster>();
    }
    Transform* root = transform();
    auto sim = [this] { return sim_.lock(); };

    // The full-screen advert: its body is the advert (a press clicks it), the close button sits
    // in the upper right corner.
    advert_ = Filling("Advert", root);
    Fill(advert_.get(), Color(0.13f, 0.16f, 0.32f, 1), true);
    Press(advert_.get(), [sim] {
        if (auto s = sim()) s->PressAdvert();
    });
    auto* poster = At("Poster", advert_->transform(), {fw * 0.1f, fh * 0.35f, fw * 0.8f, fh * 0.3f});
    Fill(poster, Color(0.95f, 0.55f, 0.2f, 1), false);
    advertTitle_ = Label(At("Title", advert_->transform(), {0, fh * 0.72f, fw, fh * 0.08f}), big, Color::White());
    advertInfo_ = Label(At("Info", poster->transform(), {0, 0, fw * 0.8f, fh * 0.3f}), mid, Color(0.1f, 0.1f, 0.15f, 1));
    countdown_ = Label(At("Countdown", advert_->transform(), {0, fh * 0.2f, fw, fh * 0.1f}), big, Color::White());
    const Rect cr = PluginSimulator::CloseButtonRect(w, h);
    auto* close = At("Close", advert_->transform(), cr);
    closeImage_ = Fill(close, Color(0.85f, 0.85f, 0.85f, 1), true);
    Press(close, [sim] {
        if (auto s = sim()) s->PressClose();
    });
    closeLabel_ = Label(At("X", close->transform(), {0, 0, cr.width, cr.height}), mid, Color(0.1f, 0.1f, 0.1f, 1));
    closeLabel_->text = "X";

    // The banner: a strip at the bottom of the window.
    const Rect br = PluginSimulator::BannerRect(w, h);
    banner_ = At("Banner", root, br);
    Fill(banner_.get(), Color(0.98f, 0.82f, 0.25f, 1), true);
    Label(At("Text", banner_->transform(), {0, 0, br.width, br.height}), small, Color(0.2f, 0.15f, 0.05f, 1))->text =
        "Simulated banner advert";

    // The store sheet: a dimmed game behind a panel with the product and Buy / Cancel.
    store_ = Filling("Store", root);
    Fill(store_.get(), Color(0, 0, 0, 0.6f), true);
    auto* sheet = At("Sheet", store_->transform(), {0, 0, fw, fh * 0.42f});
    Fill(sheet, Color(0.97f, 0.97f, 0.97f, 1), true);
    Label(At("Title", sheet->transform(), {0, fh * 0.33f, fw, fh * 0.06f}), big, Color(0.1f, 0.1f, 0.1f, 1))->text =
        "Simulated store";
    productText_ = Label(At("Product", sheet->transform(), {0, fh * 0.22f, fw, fh * 0.08f}), mid, Color(0.2f, 0.2f, 0.2f, 1));
    const Rect buy = PluginSimulator::BuyButtonRect(w, h), cancel = PluginSimulator::CancelButtonRect(w, h);
    auto* buyGo = At("Buy", store_->transform(), buy);
    Fill(buyGo, Color(0.2f, 0.65f, 0.3f, 1), true);
    Press(buyGo, [sim] {
        if (auto s = sim()) s->PressBuy();
    });
    Label(At("Text", buyGo->transform(), {0, 0, buy.width, buy.height}), mid, Color::White())->text = "Buy";
    auto* cancelGo = At("Cancel", store_->transform(), cancel);
    Fill(cancelGo, Color(0.7f, 0.7f, 0.72f, 1), true);
    Press(cancelGo, [sim] {
        if (auto s = sim()) s->PressCancel();
    });
    Label(At("Text", cancelGo->transform(), {0, 0, cancel.width, cancel.height}), mid, Color(0.15f, 0.15f, 0.15f, 1))->text =
        "Cancel";

    // Toasts in the middle of the screen. A vibration is felt, not seen: nothing is drawn for it
    // (a bar over the game's top row looked like a broken part of the screen); the simulator
    // counts it and the log names it.
    toast_ = At("Toast", root, {fw * 0.1f, fh * 0.45f, fw * 0.8f, fh * 0.06f});
    Fill(toast_.get(), Color(0.1f, 0.1f, 0.1f, 0.85f), false);
    toastText_ = Label(At("Text", toast_->transform(), {0, 0, fw * 0.8f, fh * 0.06f}), mid, Color::White());
}

void PluginOverlay::Rebuild() {
    // The old screens go at the end of this frame, before it is drawn.
    Transform* root = transform();
    // Runs backwards so that the remaining indices stay valid even if a child leaves the list.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        GameObject* child = root->GetChild(i)->gameObject();
        // Destroy takes effect later, so old and new screens exist side by side for a moment;
        // deactivating the old ones takes them out of use at once.
        child->SetActive(false);
        Object::Destroy(child);
    }
    Build();
}

void PluginOverlay::LateUpdate() {
    // Laid out in pixels: a resized window needs the screens laid out again (a banner of the
    // old width, a close button where the simulator no longer looks for it).
    if (Screen::width() != builtWidth_ || Screen::height() != builtHeight_) Rebuild();
    // Has to come after a possible Rebuild, whose new screens still need their texts and
    // visibility.
    Refresh();
}

void PluginOverlay::Refresh() {
    auto sim = sim_.lock();
    if (!sim || !advert_) return;
    const auto& s = sim->screen();
    const bool advert = s.sheet == PluginSimulator::Sheet::Advert;
    advert_->SetActive(advert);
    if (advert) {
        advertTitle_->text = "Simulated advert: " + s.advertType;
        advertInfo_->text = s.situation.empty() ? s.advertType : s.advertType + "\n" + s.situation;
        const int left = static_cast<int>(std::ceil(s.remaining));
        if (s.advertType == "Video")
            countdown_->text = s.finished ? "Reward earned - close the advert" : "Reward in " + std::to_string(left) + " s";
        else if (s.finished || s.canClose)
            countdown_->text = s.advertType == "Splash" ? "" : "You can close the advert";
        else
            countdown_->text = "Close in " + std::to_string(left) + " s";
        closeImage_->color = s.canClose ? Color(0.92f, 0.92f, 0.92f, 1) : Color(0.45f, 0.45f, 0.5f, 1);
    }
    banner_->SetActive(s.bannerShown);
    const bool store = s.sheet == PluginSimulator::Sheet::Store;
    store_->SetActive(store);
    if (store) productText_->text = "Product: " + s.productId;
    toast_->SetActive(!s.toasts.empty());
    if (!s.toasts.empty()) toastText_->text = s.toasts.back();
}

}  // namespace VektaFramework

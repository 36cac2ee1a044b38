/*
 * Builds the shop's widgets and keeps them matching the state held by ShopLogic. BuildTemplate and
 * BuildItem lay out named children, StartProc fills in catalogue texts, prices and click handlers,
 * and Apply redraws what can change whenever the logic reports a change. Widgets are found by
 * paths such as "mask/Cost", so the names used in building and in lookup must agree. The cool-down
 * clock is a coroutine that ticks the logic; hiding or closing the shop stops it, and the next
 * showing starts it again from the stored time.
 */
#include "app_ui/ShopPopup.h"

#include <algorithm>

#include "engine/Localization.h"

#include "app_ui/AppUi.h"
#include "app_ui/ShopData.h"
#include "engine/Prefabs.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"

using namespace engine;

namespace {
using AppUi::T;

// A card with its "mask" (the item's contents), its price label "mask/Cost" on a pill and its
// "mask/SoldOut" label, which says why the item is not for sale (`soldOutTerm`: owned, or none
// left today). The whole card is the item's button.
RectTransform* Card(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, bool priced,
                    const std::string& soldOutTerm) {
    auto* b = Ui::Button(name, parent, "card", {0.5f, 1}, pos, size, Ui::Fit::Sliced);
    Transform* mask = Ui::Fill("mask", b->transform());
    if (priced) {
        // Sized from the card's width, so a card 620 wide gets a pill of 434. The label is made
        // after the pill so that it is drawn over it.
        Ui::Image("CostBg", mask, "btn_green", {0.5f, 0}, {0, 44}, {size.x * 0.7f, 64}, Ui::Fit::Sliced);
        Ui::FittedLabel("Cost", mask, "--", 30, {0.5f, 0}, {0, 44}, {size.x * 0.66f, 50});
    }
    // Takes nearly the same place as the price, so the two must not be visible together; Apply
    // switches between them.
    auto* sold = Ui::FittedLabel("SoldOut", mask, T(soldOutTerm), 30, {0.5f, 0}, {0, 46}, {size.x * 0.8f, 56}, Ui::kGrey);
    sold->gameObject()->SetActive(false);
    return static_cast<RectTransform*>(b->transform());
}
}  // namespace

void ShopPopup::BuildItem(GameObject* root) {
    auto* rt = static_cast<RectTransform*>(root->transform());
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    // StartProc places the packs 212 apart in a row and 250 between rows, so this size leaves gaps
    // of 16 and 14. A larger card needs new places there.
    rt->SetSizeDelta({196, 236});
    auto* img = root->AddComponent<Image>();
    img->SetSprite("card");
    img->type = Image::Type::Sliced;
    root->AddComponent<Button>()->targetGraphic = img;
    Transform* mask = Ui::Fill("mask", root->transform());
    // Room for the count at every text size: the pack's picture above it, the price pill below.
    Ui::Image("DiamondIcon", mask, "diamond_pack_1", {0.5f, 1}, {0, -64}, {88, 88}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("RewardCount", mask, "0", 34, {0.5f, 1}, {0, -136}, {180, 40}, Ui::kInk);
    Ui::Image("CostBg", mask, "btn_green", {0.5f, 0}, {0, 40}, {160, 60}, Ui::Fit::Sliced);
    Ui::FittedLabel("Cost", mask, "--", 28, {0.5f, 0}, {0, 40}, {150, 46});
    // Visible as built; Apply shows or hides it by the logic's badge state once StartProc has laid
    // the packs out.
    auto* badge = Ui::Image("ExtraBgImage", mask, "btn_red", {1, 1}, {-52, -24}, {104, 42}, Ui::Fit::Sliced);
    Ui::FittedLabel("Count", badge->transform(), "0", 22, {0.5f, 0.5f}, {0, 1}, {96, 32});
}

void ShopPopup::BuildTemplate(GameObject* root) {
    auto* shop = root->AddComponent<ShopPopup>();
    // StartProc picks pack pictures from this list by position, using entries 1 to 3, so the order
    // matters.
    shop->diamondImgList = {"icon_diamond", "diamond_pack_1", "diamond_pack_2", "diamond_pack_3"};
    // A little lower than the other dialogs: the tall panel's title ribbon stays on 9:16 screens.
    RectTransform* panel = AppUi::Dialog(root, {680, 1140}, T("shop"));
    panel->SetAnchoredPosition({0, 8});
    Transform* p = panel;
    AppUi::OnClick(panel->gameObject(), "Close", [shop] { shop->ClickClose(); });

    // Starter pack.
    RectTransform* starter = Card("starterPack", p, {0, -200}, {620, 200}, true, "owned");
    Transform* sm = starter->Find("mask");
    Ui::FittedLabel("Name", sm, T("starterPack"), 30, {0, 1}, {150, -30}, {280, 40}, Ui::kInk, TextAnchor::MiddleLeft);
    Ui::Image("NoAdIcon", sm, "icon_removeAD", {0.5f, 0.5f}, {-200, 12}, {72, 72}, Ui::Fit::KeepAspect);
    Ui::Image("DiamondIconS", sm, "icon_diamond", {0.5f, 0.5f}, {-60, 12}, {64, 64}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("DiamondCount", sm, "x0", 30, {0.5f, 0.5f}, {20, 12}, {100, 44}, Ui::kInk);
    Ui::Image("RefreshIcon", sm, "icon_refresh", {0.5f, 0.5f}, {110, 12}, {64, 64}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("RefreshCount", sm, "x0", 30, {0.5f, 0.5f}, {190, 12}, {100, 44}, Ui::kInk);
    // Card's price pill would be 434 wide here; it is made smaller and moved down to leave room
    // for the row of icons and counts above it.
    Transform* costBg = sm->Find("CostBg");
    static_cast<RectTransform*>(costBg)->SetAnchoredPosition({0, 34});
    static_cast<RectTransform*>(costBg)->SetSizeDelta({260, 56});
    auto* cost = static_cast<RectTransform*>(sm->Find("Cost"));
    cost->SetAnchoredPosition({0, 34});
    cost->SetSizeDelta({240, 46});
    auto* sold = static_cast<RectTransform*>(sm->Find("SoldOut"));
    sold->SetAnchoredPosition({0, 36});
    shop->starterPack = starter->gameObject();

    // Advert removal and free diamonds, side by side.
    RectTransform* noAd = Card("removeAD", p, {-157, -430}, {306, 230}, true, "owned");
    Transform* nm = noAd->Find("mask");
    Ui::Image("Icon", nm, "icon_removeAD", {0.5f, 1}, {0, -64}, {88, 88}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("Name", nm, T("removeAds"), 28, {0.5f, 1}, {0, -132}, {280, 40}, Ui::kInk);
    shop->removeAD = noAd->gameObject();

    // Built without a price because it is paid for by watching a video; Apply therefore switches
    // its sold-out label alone and looks for no price widgets.
    RectTransform* free = Card("diamondFree", p, {157, -430}, {306, 230}, false, "freeTomorrow");
    Transform* fm = free->Find("mask");
    Ui::Image("Icon", fm, "icon_diamond", {0.5f, 1}, {-50, -52}, {72, 72}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("RewardCount", fm, "0", 34, {0.5f, 1}, {40, -52}, {110, 44}, Ui::kInk);
    Ui::FittedLabel("Name", fm, T("freeDiamonds"), 26, {0.5f, 1}, {0, -108}, {280, 34}, Ui::kInk);
    // The daily allowance; the popup shows the videos left over it.
    Ui::FittedLabel("VideoTimes", fm, "0 times", 20, {0.5f, 1}, {0, -144}, {280, 28}, Ui::kGrey, TextAnchor::MiddleCenter, false)
        ->gameObject()
        ->SetActive(false);
    auto* video = Ui::Button("diamondFreeVideo", fm, "btn_orange", {0.5f, 0}, {0, 44}, {200, 60}, Ui::Fit::Sliced);
    Ui::Image("Icon", video->transform(), "icon_video", {0, 0.5f}, {34, 0}, {40, 40}, Ui::Fit::KeepAspect);
    Ui::FittedLabel("Text", video->transform(), T("free"), 26, {0.5f, 0.5f}, {18, 2}, {120, 48});
    shop->diamondFreeVideo = video->gameObject();
    // Shares its place with the video button; the logic's two flags show one or the other, or
    // neither when today's videos are used up.
    shop->diamondFreeCD = Ui::FittedLabel("diamondFreeCD", fm, "00:00", 30, {0.5f, 0}, {0, 46}, {200, 52}, Ui::kInk);
    shop->freeTimesText = Ui::FittedLabel("freeTimesText", fm, "0 times", 20, {0.5f, 1}, {0, -140}, {280, 24}, Ui::kGrey,
                                          TextAnchor::MiddleCenter, false);
    shop->diamondFree = free->gameObject();

    // Diamond packs: the first item is the template of the others.
    shop->diamondTips =
        Ui::FittedLabel("diamondTips", p, T("diamondPacks"), 30, {0.5f, 1}, {0, -604}, {600, 40}, Ui::kInk)->gameObject();
    // The first pack is created here; StartProc makes the remaining ones by copying it.
    GameObject* item = Prefabs::Instantiate(kItemTemplate, p);
    item->SetName("diamondItem");
    shop->diamondItem = item;
}

void ShopPopup::AwakeProc() {
    // Attached before Created and Shown, since Shown may ask for the countdown straight away.
    logic->onStartCountdown = [this] {
        if (!gameObject()->activeInHierarchy()) return;  // hidden: the next showing starts the clock
        // A countdown still running is stopped first; two coroutines ticking the same logic would
        // count down twice as fast.
        if (timeSequence) StopCoroutine(timeSequence);
        timeSequence = StartCoroutine(StartCD());
    };
    logic->Created();
}

// Covers the texts put together in code with a number in them. The free videos left and the packs'
// heading are written again by Apply.
void ShopPopup::Relabel() {
    if (diamondFree)
        SetText(diamondFree.get(), "mask/VideoTimes", ShopLogic::TimesLabel(ShopData::Instance()->Diamonds().VideoTimes));
    Apply();
}

void ShopPopup::OnEnableProc() {
    engine::Localization::languageChanged().Add(engine::Delegate<void()>::Bind(this, &ShopPopup::Relabel));
    // Attached before Shown so that the redraw it asks for reaches the widgets.
    logic->onChanged = [this] { Apply(); };
    logic->Shown();
    Apply();
}

void ShopPopup::OnDisableProc() {
    // Binds the same object and method as OnEnableProc, which is how the matching entry is found.
    // Without the removal each showing would add another call.
    engine::Localization::languageChanged().Remove(engine::Delegate<void()>::Bind(this, &ShopPopup::Relabel));
    // Hidden objects run no sequences: the clock restarts from the stored time at the next showing.
    timeSequence = 0;
    logic->StopCD();
}

void ShopPopup::SetText(GameObject* obj, const std::string& txtName, const std::string& txt) {
    AppUi::SetText(obj, txtName, txt);
}

// When the store's catalogue has no entry for the product, the "--" set at building stays on the
// label.
void ShopPopup::SetPrice(GameObject* item, const std::string& productId) {
    if (auto price = logic->PriceOf(productId)) SetText(item, "mask/Cost", *price);
}

// One-time filling of texts that come from the catalogue. It must finish with LaidOut and
// laidOut_, because Apply leaves the pack badges alone until then.
void ShopPopup::StartProc() {
    const ShopData* data = ShopData::Instance();
    const HotShop& hot = data->Hot();
    if (starterPack && starterPack->activeSelf()) {
        SetText(starterPack.get(), "mask/DiamondCount", TimesText(hot.Diamond));
        SetText(starterPack.get(), "mask/RefreshCount", TimesText(hot.Refresh));
        SetPrice(starterPack.get(), hot.id);
        AppUi::OnClick(starterPack.get(), "", [this] { OnStarterPackClick(); });
    }
    if (removeAD && removeAD->activeSelf()) {
        SetPrice(removeAD.get(), hot.ad_id);
        AppUi::OnClick(removeAD.get(), "", [this] { OnRemoveADClick(); });
    }
    const DiamondShop& ds = data->Diamonds();
    if (diamondFree) {
        SetText(diamondFree.get(), "mask/RewardCount", std::to_string(ds.DiamondCount));
        SetText(diamondFree.get(), "mask/VideoTimes", ShopLogic::TimesLabel(ds.VideoTimes));
        AppUi::OnClick(diamondFree.get(), "", [this] { OnDiamondFreeClick(); });
        // The card and its video button share one handler. While the button is hidden, a click on
        // the card still reaches the logic, which explains the cool-down or the daily limit.
        AppUi::OnClick(diamondFreeVideo.get(), "", [this] { OnDiamondFreeClick(); });
    }
    diamondList.clear();
    if (diamondItem) {
        diamondList.push_back(diamondItem);
        for (int i = 1; i < ShopData::kShownPacks; ++i) {
            // All copies are made before the first item gets its texts, picture and click handler,
            // so each one starts from the plain template.
            GameObject* copy = engine::Instantiate(diamondItem.get(), diamondItem->transform()->parent());
            copy->SetName("diamondItem" + std::to_string(i));
            diamondList.push_back(copy);
        }
        // Three packs on the first row, two on the second.
        const Vector2 places[] = {{-212, -760}, {0, -760}, {212, -760}, {-106, -1010}, {106, -1010}};
        // The places above, the logic's badge array and kShownPacks all stand at five; raising the
        // constant means extending the other two.
        for (int i = 0; i < ShopData::kShownPacks; ++i) {
            GameObject* it = diamondList[static_cast<size_t>(i)].get();
            static_cast<RectTransform*>(it->transform())->SetAnchoredPosition(places[i]);
            const DiamondList& pack = data->Pack(i);
            AppUi::OnClick(it, "", [this, i] { OnDiamondItemClick(i); });
            SetText(it, "mask/RewardCount", std::to_string(pack.DiamondCount));
            // The bonus equals the pack's own count because the first purchase gives it twice: a
            // pack of 100 shows "+100".
            SetText(it, "mask/ExtraBgImage/Count", "+" + std::to_string(pack.DiamondCount));
            SetPrice(it, pack.id);
            // Packs 0 and 1 use picture 1, packs 2 and 3 use picture 2, and pack 4 uses picture 3.
            const size_t icon = i <= 1 ? 1 : i <= 3 ? 2 : 3;
            if (GameObject* img = AppUi::Child(it, "mask/DiamondIcon"); img && icon < diamondImgList.size()) {
                if (auto* im = img->GetComponent<Image>()) {
                    im->SetSprite(diamondImgList[icon]);
                    // Replaces the 88 by 88 box from BuildItem with the picture's own size, so it
                    // must follow SetSprite.
                    im->SetNativeSize();
                }
            }
        }
    }
    // Reads the bonus badges from the record. The flag is set afterwards, so the Apply that
    // LaidOut triggers still skips the badges and the call below is the one that draws them.
    logic->LaidOut();
    laidOut_ = true;
    Apply();
}

// Derives the widgets from the logic's state and changes nothing in it, so it can run at any time
// and as often as needed, including each second of a countdown. Widgets that do not exist are
// skipped.
void ShopPopup::Apply() {
    auto soldOut = [](GameObject* item, bool out) {
        if (!item) return;
        AppUi::SetActive(item, "mask/Cost", !out);
        AppUi::SetActive(item, "mask/CostBg", !out);
        AppUi::SetActive(item, "mask/SoldOut", out);
    };
    soldOut(starterPack.get(), logic->starterSoldOut);
    // The starter pack lists the advert removal only while it would still bring it.
    if (starterPack) AppUi::SetActive(starterPack.get(), "mask/NoAdIcon", !logic->removeAdSoldOut);
    soldOut(removeAD.get(), logic->removeAdSoldOut);
    if (diamondFree) AppUi::SetActive(diamondFree.get(), "mask/SoldOut", logic->freeSoldOut);
    if (diamondFreeVideo) diamondFreeVideo->SetActive(logic->freeVideoShown);
    if (diamondFreeCD) {
        diamondFreeCD->gameObject()->SetActive(logic->freeCdShown);
        // The text is empty until the first tick; the label then keeps what it already shows.
        if (!logic->freeCdText.empty()) diamondFreeCD->text = logic->freeCdText;
    }
    if (freeTimesText) freeTimesText->text = ShopLogic::TimesLabel(logic->freeTimes);
    if (laidOut_)
        for (size_t i = 0; i < diamondList.size() && i < logic->badge.size(); ++i)
            AppUi::SetActive(diamondList[i].get(), "mask/ExtraBgImage", logic->badge[i]);
    // The packs' heading explains their "+N" badges while any pack still doubles.
    if (diamondTips)
        if (auto* words = diamondTips->GetComponent<engine::Localize>()) {
            // Before the packs are laid out the badges are not filled in yet, so the plain heading
            // is used until laidOut_ is set.
            const bool doubles = std::find(logic->badge.begin(), logic->badge.end(), true) != logic->badge.end();
            const std::string term = doubles && laidOut_ ? "diamondPacksDouble" : "diamondPacks";
            // Apply runs on every clock tick, so the term is set only when it really changes.
            if (words->term != term) words->SetTerm(term);
        }
}

// The first tick comes at once, so the clock shows the right time without a second's delay.
// Waiting in real time keeps it going while game time is paused.
engine::Co ShopPopup::StartCD() {
    while (logic->CdStep()) co_await engine::WaitForSecondsRealtime(1.0f);
    // Cleared at the end so that a later start does not try to stop a coroutine that has already
    // finished.
    timeSequence = 0;
}

void ShopPopup::Close() {
    PopupBase::Close();
    // The handle may already be 0 here, either because the countdown ended or because hiding the
    // popup cleared it.
    if (timeSequence) StopCoroutine(timeSequence);
    timeSequence = 0;
    logic->StopCD();
    if (revivalActive) {
        // Taken out and cleared before it is called, so it runs once for this closing even if the
        // call leads back to the shop.
        auto resume = std::move(revivalActive);
        revivalActive = nullptr;
        resume();
    }
}

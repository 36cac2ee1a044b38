/*
 * Builds the rank dialog and shows on it what RankLogic holds. BuildTemplate lays out three tabs
 * with a page each; AwakeProc connects the tabs, the lists and the server's answers to the logic.
 * Each time the dialog opens, OnEnableProc requests the rankings anew and lands on the weekly
 * page. Tab changes and answers both pass through the logic first and end in Show, which redraws
 * one page from its RankBoard.
 */
#include "app_ui/RankUI.h"

#include <nlohmann/json.hpp>
#include "app_ui/AppHooks.h"
#include "app_ui/AppUi.h"
#include "engine/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"
#include "server/GxHttpResponseEvent.h"
#include "services/audio/AudioPlayer.h"

using namespace engine;

void playerInfoItem::BuildTemplate(GameObject* root) {
    auto* rt = static_cast<RectTransform*>(root->transform());
    // At 92 high a row fits the 96 the lists give each cell. The same template serves as the
    // player's own row under the list.
    rt->SetSizeDelta({580, 92});
    auto* bg = root->AddComponent<Image>();
    bg->SetSprite("card");
    bg->type = Image::Type::Sliced;
    bg->raycastTarget = false;
    auto* item = root->AddComponent<playerInfoItem>();
    item->rank = Ui::FittedLabel("rank", root->transform(), "", 32, {0, 0.5f}, {56, 0}, {90, 60}, Ui::kInk);
    Ui::Image("avatar", root->transform(), "avatar_default", {0, 0.5f}, {140, 0}, {64, 64}, Ui::Fit::KeepAspect);
    item->playerName = Ui::FittedLabel("playerName", root->transform(), "", 30, {0, 0.5f}, {290, 0}, {220, 60}, Ui::kInk,
                                       TextAnchor::MiddleLeft, false);
    item->score =
        Ui::FittedLabel("score", root->transform(), "", 30, {1, 0.5f}, {-96, 0}, {140, 60}, Ui::kInk, TextAnchor::MiddleRight);
}

namespace {

using AppUi::T;

// The colour of the player's own row.
constexpr Color kOwnRow = Color::FromBytes(255, 236, 170);

// A tab page: the three medal places above a recycling list, a message in place of the list, and
// the player's own row at the bottom.
RecyclingList* Page(const std::string& name, Transform* parent, GameObject*& page, RankUI::PageParts& parts, RankUI* r,
                    const std::string& tab) {
    RectTransform* p = Ui::Rect(name, parent, {0.5f, 1}, {0, -620}, {620, 900});
    page = p->gameObject();
    // From left to right second, first, third, with first place in the middle and 20 higher. Show
    // fills these slots through kPlaceOf, so the two orders must change together.
    const char* medals[] = {"medal_2", "medal_1", "medal_3"};
    const float xs[] = {-200, 0, 200};
    for (int i = 0; i < 3; ++i) {
        parts.medals[static_cast<size_t>(i)] = Ui::Image(std::string("medal") + std::to_string(i), p, medals[i], {0.5f, 1},
                                                         {xs[i], i == 1 ? -60.0f : -80.0f}, {110, 110}, Ui::Fit::KeepAspect)
                                                   ->gameObject();
        parts.medalNames[static_cast<size_t>(i)] =
            Ui::FittedLabel(std::string("top") + std::to_string(i), p, "", 24, {0.5f, 1}, {xs[i], i == 1 ? -130.0f : -150.0f},
                            {180, 34}, Ui::kInk, TextAnchor::MiddleCenter, false);
    }
    // Beside the first place: watch its game.
    auto* watch = Ui::Button("watch", p, "btn_round_green", {0.5f, 1}, {92, -40}, {64, 64}, Ui::Fit::Sliced);
    Ui::Image("Icon", watch->transform(), "icon_watch", {0.5f, 0.5f}, {0, 0}, {44, 44}, Ui::Fit::KeepAspect);
    // The tab name is captured by copy, since the click comes long after the caller's string is
    // gone.
    AppUi::OnClick(watch->gameObject(), "", [r, tab] { r->OnWatchClick(tab); });
    parts.watch = watch->gameObject();
    auto* view = Ui::Image("View", p, "panel_inset", {0.5f, 0}, {0, 380}, {600, 540}, Ui::Fit::Sliced);
    // The view must take pointer input for drags on it to reach the ScrollRect added below.
    view->raycastTarget = true;
    view->gameObject()->AddComponent<RectMask2D>();
    auto* content = Ui::Rect("Content", view->transform(), {0.5f, 1}, {0, 0}, {600, 0});
    // Stretched along the view's top edge with its pivot there, the content grows downwards as
    // rows are added, and a position of 0 is the top of the list. The zero width means as wide as
    // the view.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    auto* list = view->gameObject()->AddComponent<RecyclingList>();
    list->scroll = scroll;
    list->cellHeight = 96;
    list->spacing = 6;
    list->createCell = [](Transform* cellParent) { return Prefabs::Instantiate("playerInfoItem", cellParent); };
    auto* status = Ui::FittedLabel("status", view->transform(), "", 30, {0.5f, 0.5f}, {0, 0}, {520, 200}, Ui::kInk,
                                   TextAnchor::MiddleCenter, false);
    status->horizontalOverflow = false;
    parts.status = status;
    // The player's own place, under the list.
    GameObject* mine = Prefabs::Instantiate("playerInfoItem", p);
    // Without the row template parts.mine stays empty, and Show then leaves that row out.
    if (mine) {
        mine->SetName("mine");
        auto* rt = static_cast<RectTransform*>(mine->transform());
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->SetAnchoredPosition({0, 60});  // between the list and the round buttons under it
        if (auto* bg = mine->GetComponent<Image>()) bg->color = kOwnRow;
        parts.mine = mine->GetComponent<playerInfoItem>();
    }
    return list;
}

Toggle* Tab(const std::string& name, Transform* parent, Vector2 pos, const std::string& text, ToggleGroup* group) {
    auto* bg = Ui::Image(name, parent, "tab_off", {0.5f, 1}, pos, {188, 80}, Ui::Fit::Sliced);
    bg->raycastTarget = true;
    auto* on = Ui::Image("On", bg->transform(), "tab_on", {0.5f, 0.5f}, {0, 0}, {188, 80}, Ui::Fit::Sliced);
    Ui::FittedLabel("Text", bg->transform(), text, 30, {0.5f, 0.5f}, {0, 2}, {176, 60});
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    t->graphic = on;
    t->targetGraphic = bg;
    // Switched off before joining the group and without an event, so building the dialog opens no
    // page.
    t->SetIsOnWithoutNotify(false);
    t->SetGroup(group);
    auto* click = bg->gameObject()->AddComponent<VektaFramework::AudioPlayer>();
    click->audioName = "button_click";
    return t;
}
}  // namespace

void playerInfoItem::SetInfo(const std::string& sRank, const std::string& sPlayerName, const std::string& sScore) {
    if (rank) rank->text = sRank;
    if (playerName) playerName->text = sPlayerName;
    if (score) score->text = sScore;
}

void RankUI::BuildTemplate(GameObject* root) {
    auto* r = root->AddComponent<RankUI>();
    RectTransform* panel = AppUi::Dialog(root, {660, 1160}, T("rank"));
    auto* group = panel->gameObject()->AddComponent<ToggleGroup>();
    // All three tabs are off until the dialog opens, which the group has to allow.
    group->allowSwitchOff = true;
    r->weeklyTab = Tab("weeklyTab", panel, {-198, -130}, T("weekly"), group);
    r->topTab = Tab("topTab", panel, {0, -130}, T("top"), group);
    r->dailyTab = Tab("dailyTab", panel, {198, -130}, T("dailyTab"), group);
    // Page hands its object back through this one variable, so it is copied to its field before
    // the next call overwrites it.
    GameObject* page = nullptr;
    r->weeklyRankList = Page("weeklyRank", panel, page, r->weeklyParts, r, "weekly");
    r->weeklyRank = page;
    r->topRankList = Page("topScore", panel, page, r->topParts, r, "top");
    r->topScore = page;
    r->dailyRankList = Page("dailyRank", panel, page, r->dailyParts, r, "daily");
    r->dailyRank = page;
    auto* rules = Ui::Button("Rule", panel, "btn_round_blue", {0, 0}, {70, 60}, {76, 76}, Ui::Fit::Sliced);
    Ui::Image("Icon", rules->transform(), "icon_help", {0.5f, 0.5f}, {0, 0}, {44, 44}, Ui::Fit::KeepAspect);
    AppUi::OnClick(rules->gameObject(), "", [r] { r->OnRuleClick(); });
    auto* reward = Ui::Button("Reward", panel, "btn_round_orange", {1, 0}, {-70, 60}, {76, 76}, Ui::Fit::Sliced);
    Ui::Image("Icon", reward->transform(), "icon_gift", {0.5f, 0.5f}, {0, 0}, {44, 44}, Ui::Fit::KeepAspect);
    AppUi::OnClick(reward->gameObject(), "", [r] { r->OnRewardClick(); });
    AppUi::OnClick(panel->gameObject(), "Close", [r] { r->ClickClose(); });
}

void RankUI::AwakeProc() {
    logic.playClick = [this](const std::string& tab) {
        Toggle* t = tab == "weekly" ? weeklyTab.get() : tab == "top" ? topTab.get() : dailyTab.get();
        if (!t) return;
        if (auto* player = t->gameObject()->GetComponent<VektaFramework::AudioPlayer>()) player->Play();
    };
    logic.showPage = [this](const std::string& tab) { Show(tab); };
    // The list shows the places after the three medals.
    auto fill = [this](const std::string& tab) {
        // The returned filler keeps its own copy of the tab name, as the argument of fill is gone
        // by the time a cell is filled.
        return [this, tab](GameObject* cell, int index) {
            const RankBoard& b = logic.Board(tab);
            // Cell 0 holds the fourth place, rows[3]; with 10 rows the last cell, 6, holds
            // rows[9]. The range check covers a refill after Load has emptied the rows.
            const size_t i = static_cast<size_t>(index) + 3;
            if (auto* item = cell->GetComponent<playerInfoItem>(); item && i < b.rows.size()) {
                item->SetInfo(b.rows[i].rank, b.rows[i].playerName, b.rows[i].score);
                // The player's own row stands out (rows are reused: every fill sets the colour).
                const bool own = b.ranked && b.rows[i].rank == b.mine.rank;
                if (auto* bg = cell->GetComponent<Image>()) bg->color = own ? kOwnRow : Color::White();
            }
        };
    };
    if (weeklyRankList) weeklyRankList->fillCell = fill("weekly");
    if (topRankList) topRankList->fillCell = fill("top");
    if (dailyRankList) dailyRankList->fillCell = fill("daily");
    if (weeklyTab) weeklyTab->onValueChanged.Add(Event<bool>::Handler::Lambda([this](bool on) { OnTabSwitch(on, "weekly"); }));
    if (topTab) topTab->onValueChanged.Add(Event<bool>::Handler::Lambda([this](bool on) { OnTabSwitch(on, "top"); }));
    if (dailyTab) dailyTab->onValueChanged.Add(Event<bool>::Handler::Lambda([this](bool on) { OnTabSwitch(on, "daily"); }));
    // Bound by object and method instead of a lambda, so that OnDestroy can name the same handler
    // to remove it.
    Gxtech::GxHttpResponseEvent::onGetRankData.Add(
        Event<const nlohmann::ordered_json&, const std::string&, bool>::Handler::Bind(this, &RankUI::OnRankData));
    Gxtech::GxHttpResponseEvent::onGetRankDataFailed.Add(
        Event<const std::string&, bool>::Handler::Bind(this, &RankUI::OnRankFailed));
}

// These events outlive the screen: a handler left behind would be called on a destroyed object.
void RankUI::OnDestroy() {
    Gxtech::GxHttpResponseEvent::onGetRankData.Remove(
        Event<const nlohmann::ordered_json&, const std::string&, bool>::Handler::Bind(this, &RankUI::OnRankData));
    Gxtech::GxHttpResponseEvent::onGetRankDataFailed.Remove(
        Event<const std::string&, bool>::Handler::Bind(this, &RankUI::OnRankFailed));
}

void RankUI::OnRankData(const nlohmann::ordered_json& answer, const std::string& rankName, bool onlyMe) {
    // Answers about the player alone are not for the lists, and a hidden dialog can skip the rest
    // because opening it loads everything again.
    if (onlyMe || !gameObject()->activeInHierarchy()) return;
    logic.OnAnswer(answer, rankName);
    Refresh(rankName);
}

void RankUI::Refresh(const std::string& rankName) {
    // The page on screen shows its ranking as soon as it arrives.
    const std::string tab = RankLogic::TabOf(rankName);
    if (tab.empty()) return;
    const auto& page = tab == "weekly" ? weeklyRank : tab == "top" ? topScore : dailyRank;
    // A hidden page needs no redraw, since Show reads its board when its tab opens.
    if (page && page->activeSelf()) Show(tab);
}

void RankUI::OnRankFailed(const std::string& rankName, bool onlyMe) {
    if (onlyMe || !gameObject()->activeInHierarchy()) return;
    logic.OnFailed(rankName);
    Refresh(rankName);
}

void RankUI::OnEnableProc() {
    // (The player's bests go up at the end of each game, not here: an upload racing the lists
    // could leave the player out of them.)
    logic.Load();
    // Load has already set the boards to loading or offline, so the page opened here does not show
    // the last visit's rows. The toggle's state is read before it is changed below.
    logic.Shown(weeklyTab && weeklyTab->isOn());
    // When weekly was off, this raises the on event that opens the page; when it was on, Shown has
    // opened it already.
    if (weeklyTab) weeklyTab->SetIsOn(true);
    if (topTab) topTab->SetIsOn(false);
    if (dailyTab) dailyTab->SetIsOn(false);
}

// These open a page directly: the toggles and the logic's selected tab stay as they are, and no
// click sounds.
void RankUI::ShowWeekly() { Show("weekly"); }
void RankUI::ShowTop() { Show("top"); }
void RankUI::ShowDaily() { Show("daily"); }

void RankUI::OnWatchClick(const std::string& tab) {
    const RankBoard& b = logic.Board(tab);
    if (b.state != RankBoard::State::Ready || b.rows.empty() || !appHooks.watchTop) return;
    // The hook gets the server's name of the ranking: the tab "top" becomes "total".
    appHooks.watchTop(RankLogic::RankName(tab));
}

// Redraws the whole page from its board, whatever the state, so it serves for opening a tab as
// well as for a late answer. Widgets that do not exist are skipped.
void RankUI::Show(const std::string& tab) {
    if (weeklyRank) weeklyRank->SetActive(tab == "weekly");
    if (topScore) topScore->SetActive(tab == "top");
    if (dailyRank) dailyRank->SetActive(tab == "daily");
    RecyclingList* list = tab == "weekly" ? weeklyRankList.get() : tab == "top" ? topRankList.get() : dailyRankList.get();
    const RankBoard& b = logic.Board(tab);
    PageParts& parts = Parts(tab);
    (tab == "weekly" ? weeklyLoads : tab == "top" ? topLoads : dailyLoads)++;
    const bool ready = b.state == RankBoard::State::Ready;
    // The key of the message shown instead of rows; empty when there are rows to show.
    const char* message = b.state == RankBoard::State::Loading   ? "loading"
                          : b.state == RankBoard::State::Offline ? "rankOffline"
                          : b.rows.empty()                       ? "rankEmpty"
                                                                 : "";
    if (parts.status) {
        parts.status->text = *message ? GameLang::Translate(message) : std::string();
        parts.status->gameObject()->SetActive(*message != 0);
    }
    // Medals: second, first and third place from the left.
    static constexpr size_t kPlaceOf[3] = {1, 0, 2};
    for (size_t m = 0; m < 3; ++m) {
        // With only two rows the left (place 1) and middle (place 0) medals show and the right one
        // (place 2) is hidden.
        const size_t place = kPlaceOf[m];
        const bool has = ready && place < b.rows.size();
        if (parts.medals[m]) parts.medals[m]->SetActive(has);
        if (parts.medalNames[m]) {
            parts.medalNames[m]->text = has ? b.rows[place].playerName + "  " + b.rows[place].score : std::string();
            parts.medalNames[m]->gameObject()->SetActive(has);
        }
    }
    if (parts.watch) parts.watch->SetActive(ready && !b.rows.empty() && appHooks.watchTop);
    if (parts.mine) {
        parts.mine->gameObject()->SetActive(ready);
        // A player without a place gets a dash, a note in place of the name, and no score.
        if (ready)
            parts.mine->SetInfo(b.ranked ? b.mine.rank : "-",
                                b.ranked ? GameLang::Translate("myRank") : GameLang::Translate("notRanked"),
                                b.ranked ? b.mine.score : std::string());
    }
    if (!list) return;
    // The medals take the first three: 10 rows leave 7 cells, and 3 or fewer leave none. Testing
    // the size first keeps the count from going negative.
    list->totalCount = ready && b.rows.size() > 3 ? static_cast<int>(b.rows.size()) - 3 : 0;
    if (list->scroll) {
        // The movement stops first, or a running fling would carry the list away from the top
        // again; 1 is the top.
        list->scroll->StopMovement();
        list->scroll->SetVerticalNormalizedPosition(1);
    }
    list->RefillCells(0);
}

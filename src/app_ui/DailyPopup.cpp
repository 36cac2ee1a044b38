#include "app_ui/DailyPopup.h"

#include <nlohmann/json.hpp>

#include "app_ui/AppTips.h"
#include "app_ui/AppUi.h"
#include "engine/Clipboard.h"
#include "engine/Localization.h"
#include "game_ui/Lang.h"
#include "game_ui/Ui.h"
#include "record/GameDataManager.h"
#include "server/GxHttpRequest.h"
#include "services/time/TimeManager.h"

using namespace engine;
using AppUi::T;

namespace {

// A label built from a term shows another term (it keeps following the language).
void ShowTerm(Text* label, const std::string& term) {
    if (!label) return;
    if (auto* loc = label->gameObject()->GetComponent<engine::Localize>())
        loc->SetTerm(term);
    else
        label->text = GameLang::Translate(term);
}

Button* WideButton(const std::string& name, Transform* parent, const std::string& art, Vector2 pos, Vector2 size,
                   const std::string& text, Text** label, std::function<void()> f) {
    auto* b = Ui::Button(name, parent, art, {0.5f, 1}, pos, size, Ui::Fit::Sliced);
    Text* t = Ui::FittedLabel("Text", b->transform(), text, 34, {0.5f, 0.5f}, {0, 4}, {size.x - 30, size.y - 20});
    if (label) *label = t;
    AppUi::OnClick(b->gameObject(), "", std::move(f));
    return b;
}

}  // namespace

void DailyPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<DailyPopup>();
    RectTransform* panel = AppUi::Dialog(root, {640, 980}, T("dailyTitle"));
    Ui::Image("Icon", panel, "icon_calendar", {0.5f, 1}, {-200, -150}, {96, 96}, Ui::Fit::KeepAspect);
    p->dayLine = Ui::FittedLabel("day", panel, "", 32, {0.5f, 1}, {50, -130}, {400, 50}, Ui::kInk, TextAnchor::MiddleLeft);
    p->badge =
        Ui::FittedLabel("badge", panel, "", 28, {0.5f, 1}, {50, -176}, {400, 40}, Ui::kGrey, TextAnchor::MiddleLeft, false);
    p->tips = Ui::FittedLabel("tips", panel, "", 28, {0.5f, 1}, {0, -290}, {540, 130}, Ui::kInk, TextAnchor::MiddleCenter, false);
    p->tips->horizontalOverflow = false;
    Text* play = nullptr;
    p->playButton = WideButton("Play", panel, "btn_green", {0, -430}, {360, 104}, T("dailyPlayRanked"), &play, [p] {
                        p->OnPlayClick();
                    })->gameObject();
    p->playText = play;
    p->scoreLine = Ui::FittedLabel("score", panel, "", 30, {0.5f, 1}, {-70, -560}, {380, 60}, Ui::kInk, TextAnchor::MiddleLeft);
    auto* share = Ui::Button("Share", panel, "btn_round_blue", {0.5f, 1}, {190, -560}, {84, 84}, Ui::Fit::Sliced);
    Ui::Image("Icon", share->transform(), "icon_share", {0.5f, 0.5f}, {0, 0}, {52, 52}, Ui::Fit::KeepAspect);
    AppUi::OnClick(share->gameObject(), "", [p] { p->OnShareClick(); });
    p->shareButton = share->gameObject();
    Ui::Image("Line", panel, "panel_inset", {0.5f, 1}, {0, -640}, {560, 6}, Ui::Fit::Sliced);
    auto* friendTips = Ui::FittedLabel("friendTips", panel, T("dailyCodeTips"), 26, {0.5f, 1}, {0, -710}, {540, 90}, Ui::kGrey,
                                       TextAnchor::MiddleCenter, false);
    friendTips->horizontalOverflow = false;
    WideButton("Paste", panel, "btn_blue", {0, -820}, {300, 96}, T("dailyPaste"), nullptr, [p] { p->OnPasteClick(); });
    AppUi::OnClick(panel->gameObject(), "Close", [p] { p->ClickClose(); });
}

void DailyPopup::AwakeProc() {
    logic.changed = [this] { Refresh(); };
}

void DailyPopup::OnEnableProc() {
    starting = false;
    logic.Load(*GameDataManager::Instance()->data, VektaFramework::TimeManager::Now());
    Refresh();
}

void DailyPopup::Refresh() {
    const DailyChoice& c = logic.choice;
    const bool loading = logic.state == DailyLogic::State::Loading;
    if (dayLine)
        dayLine->text =
            DailyLogic::Fill(GameLang::Translate("dailyDay"), std::to_string(c.board.day), runs::DayText(c.board.day));
    if (badge)
        badge->text =
            loading ? GameLang::Translate("loading") : GameLang::Translate(c.ranked() ? "dailyRanked" : "dailyUnranked");
    if (tips)
        tips->text = loading     ? std::string()
                     : !c.online ? GameLang::Translate("dailyOfflineTips")
                     : c.played  ? GameLang::Translate("dailyPlayedTips")
                                 : GameLang::Translate("dailyRankedTips");
    ShowTerm(playText.get(), c.ranked() ? "dailyPlayRanked" : "dailyPractice");
    if (playButton) playButton->SetActive(!loading && !starting);
    const GameData& d = *GameDataManager::Instance()->data;
    if (scoreLine) {
        scoreLine->text =
            c.played ? DailyLogic::Fill(GameLang::Translate("dailyYourScore"), std::to_string(c.score)) : std::string();
        scoreLine->gameObject()->SetActive(c.played);
    }
    if (shareButton) shareButton->SetActive(!loading && !d.dailyShare.empty());
}

void DailyPopup::Begin(const DailyStart& start) {
    starting = false;
    if (startGame && startGame(start)) {
        Close();
        return;
    }
    Refresh();
}

void DailyPopup::OnPlayClick() {
    if (starting || logic.state == DailyLogic::State::Loading) return;
    DailyStart s;
    s.board = logic.choice.board;
    if (!logic.choice.ranked() || !Gxtech::GxHttpRequest::helper) {
        Begin(s);
        return;
    }
    // The ranked attempt begins on the server; without its answer the game is practice.
    starting = true;
    Refresh();
    Ptr<DailyPopup> self(this);
    Gxtech::GxHttpRequest::RequestDailyStart(
        s.board.day,
        [self, s](const nlohmann::ordered_json& a) mutable {
            if (!self) return;
            auto ranked = a.find("ranked");
            s.ranked = ranked != a.end() && ranked->is_boolean() && ranked->get<bool>();
            self->Begin(s);
        },
        [self, s](const std::string&) {
            if (self) self->Begin(s);
        });
}

void DailyPopup::OnShareClick() {
    const GameData& d = *GameDataManager::Instance()->data;
    if (d.dailyShare.empty()) return;
    engine::Clipboard::SetText(d.dailyShare);
    AppTips::ShowTerm("dailyCopied");
}

void DailyPopup::OnPasteClick() {
    auto code = runs::FindSeedCode(engine::Clipboard::GetText());
    if (!code) {
        AppTips::ShowTerm("dailyNoCode");
        return;
    }
    DailyStart s;
    s.board.day = logic.choice.board.day;
    s.board.seed = code->seed;
    s.board.colorSet = code->colorSet;
    s.friendsBoard = true;
    Begin(s);
}

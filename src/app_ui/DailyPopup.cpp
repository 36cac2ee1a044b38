#include "app_ui/DailyPopup.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app_ui/AppHooks.h"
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

// The n-th character (UTF-8) of a line, or an empty place when the line is shorter.
std::string NthSymbol(const std::string& line, size_t n) {
    size_t at = 0;
    for (size_t i = 0; at < line.size(); ++i) {
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(line[at]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        if (i == n) return line.substr(at, len);
        at += len;
    }
    return " ";
}

}  // namespace

// The panel's height with the result card, and the room the card takes (the friend's part moves
// up by it when there is no result to show yet).
constexpr float kPanelHeight = 1060;
constexpr float kCardRoom = 352;

void DailyPopup::BuildTemplate(GameObject* root) {
    auto* p = root->AddComponent<DailyPopup>();
    RectTransform* panel = AppUi::Dialog(root, {640, kPanelHeight}, T("dailyTitle"));
    p->panel = panel;
    Ui::Image("Icon", panel, "icon_calendar", {0.5f, 1}, {-200, -150}, {96, 96}, Ui::Fit::KeepAspect);
    p->dayLine = Ui::FittedLabel("day", panel, "", 32, {0.5f, 1}, {50, -130}, {400, 50}, Ui::kInk, TextAnchor::MiddleLeft);
    p->badge =
        Ui::FittedLabel("badge", panel, "", 28, {0.5f, 1}, {50, -176}, {400, 40}, Ui::kGrey, TextAnchor::MiddleLeft, false);
    p->tips = Ui::FittedLabel("tips", panel, "", 28, {0.5f, 1}, {0, -262}, {540, 100}, Ui::kInk, TextAnchor::MiddleCenter, false);
    Text* play = nullptr;
    p->playButton = WideButton("Play", panel, "btn_green", {0, -378}, {360, 100}, T("dailyPlayRanked"), &play, [p] {
                        p->OnPlayClick();
                    })->gameObject();
    p->playText = play;
    // The last result: the share text as it will be sent (its title, score, the final board in
    // symbols and the board's code), with the button that copies it. The board is one text per
    // column, centred, so its symbols line up although they are not all as wide.
    auto* card = Ui::Image("Result", panel, "panel_inset", {0.5f, 1}, {0, -613}, {560, 330}, Ui::Fit::Sliced);
    p->resultCard = card->gameObject();
    Transform* c = card->transform();
    p->resultTitle = Ui::FittedLabel("title", c, "", 24, {0.5f, 1}, {0, -30}, {520, 40}, Ui::kInk);
    for (size_t i = 0; i < p->boardColumns.size(); ++i) {
        p->boardColumns[i] =
            Ui::FittedLabel("column" + std::to_string(i + 1), c, "", 22, {0, 1}, {33 + 26 * static_cast<float>(i), -186},
                            {26, 260}, Ui::kInk, TextAnchor::MiddleCenter, false);
        // Its lines end at its line breaks only (wrapping at its narrow width would break some
        // symbols' lines once more).
        p->boardColumns[i]->horizontalOverflow = true;
    }
    p->scoreLine = Ui::FittedLabel("score", c, "", 30, {0, 1}, {405, -100}, {260, 76}, Ui::kInk);
    auto* share = Ui::Button("Share", c, "btn_round_blue", {0, 1}, {405, -190}, {84, 84}, Ui::Fit::Sliced);
    Ui::Image("Icon", share->transform(), "icon_share", {0.5f, 0.5f}, {0, 0}, {52, 52}, Ui::Fit::KeepAspect);
    AppUi::OnClick(share->gameObject(), "", [p] { p->OnShareClick(); });
    p->shareButton = share->gameObject();
    p->codeLine = Ui::FittedLabel("code", c, "", 22, {0, 1}, {405, -280}, {260, 70}, Ui::kInk, TextAnchor::MiddleCenter, false);
    // A friend's board.
    p->friendPart[0] = Ui::Image("Line", panel, "panel_inset", {0.5f, 1}, {0, -800}, {560, 6}, Ui::Fit::Sliced)->transform();
    p->friendPart[1] = Ui::FittedLabel("friendTips", panel, T("dailyCodeTips"), 26, {0.5f, 1}, {0, -860}, {540, 80}, Ui::kGrey,
                                       TextAnchor::MiddleCenter, false)
                           ->transform();
    p->friendPart[2] = WideButton("Paste", panel, "btn_blue", {0, -960}, {300, 92}, T("dailyPaste"), nullptr, [p] {
                           p->OnPasteClick();
                       })->transform();
    for (size_t i = 0; i < p->friendPart.size(); ++i)
        if (auto* rt = dynamic_cast<RectTransform*>(p->friendPart[i].get())) p->friendY[i] = rt->anchoredPosition().y;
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
    // The share text: its title, its score, ten rows of the board and the line with the code.
    std::vector<std::string> lines;
    for (size_t from = 0; !d.dailyShare.empty();) {
        const auto nl = d.dailyShare.find('\n', from);
        lines.push_back(d.dailyShare.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    const bool result = lines.size() >= 4;
    if (resultTitle) resultTitle->text = result ? lines[0] : std::string();
    if (scoreLine) scoreLine->text = result ? lines[1] : std::string();
    if (codeLine) codeLine->text = result ? lines.back() : std::string();
    for (size_t i = 0; i < boardColumns.size(); ++i) {
        if (!boardColumns[i]) continue;
        std::string column;
        for (size_t row = 2; result && row + 1 < lines.size(); ++row) {
            if (row > 2) column += '\n';
            column += NthSymbol(lines[row], i);
        }
        boardColumns[i]->text = column;
    }
    if (resultCard) resultCard->SetActive(result);
    // Without a result the friend's part takes the card's place and the panel is shorter.
    const float up = result ? 0 : kCardRoom;
    if (panel) panel->SetSizeDelta({panel->sizeDelta().x, kPanelHeight - up});
    for (size_t i = 0; i < friendPart.size(); ++i)
        if (auto* rt = dynamic_cast<RectTransform*>(friendPart[i].get()))
            rt->SetAnchoredPosition({rt->anchoredPosition().x, friendY[i] + up});
}

void DailyPopup::Begin(const DailyStart& start) {
    starting = false;
    if (appHooks.startDailyGame && appHooks.startDailyGame(start)) {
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

// The main screen's layout in the 720 x 1280 design (origin at the centre, y up): the score and
// best score at the top, the step score and grade banner over the board, the rainbow bar and the
// refresh button between the board and the offer.
#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Skeleton.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/Lang.h"
#include "game_ui/MainUI.h"
#include "game_ui/Ui.h"

using engine::Vector2;

namespace {
const Vector2 kMid{0.5f, 0.5f};

engine::SkeletonGraphic* Spine(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = Ui::Rect(name, parent, kMid, pos, size);
    auto* s = rt->gameObject()->AddComponent<engine::SkeletonGraphic>();
    s->raycastTarget = false;
    return s;
}

// A counter beside its icon on a pill: a long number (a seasoned player's best score or diamonds,
// at a large text size) gets smaller instead of running over the icon and out of the pill.
void ShrinkToFit(engine::Text* counter) {
    counter->resizeTextForBestFit = true;
    counter->resizeTextMaxSize = counter->fontSize;
    counter->resizeTextMinSize = counter->fontSize / 2;
}

}  // namespace

MainUI* MainUI::Create(engine::Transform* canvas, GameField* field) {
    engine::ConstructionScope scope;
    auto* root = Ui::Rect("MainUI", canvas, kMid, {0, 0}, {720, 1280});
    engine::Transform* r = root;
    auto* ui = root->gameObject()->AddComponent<MainUI>();
    (void)field;

    // Top: best score (crown), score, diamonds, settings and rank.
    auto* bestPill = Ui::Image("bestPill", r, "pill", kMid, {-230, 590}, {200, 64});
    bestPill->type = engine::Image::Type::Sliced;
    Ui::Image("crown", bestPill->transform(), "icon_crown", kMid, {-70, 2}, {52, 52});
    ui->bestScore = Ui::Label("bestScore", bestPill->transform(), "0", 30, kMid, {28, 0}, {116, 50}, Ui::kGold);
    ShrinkToFit(ui->bestScore.get());

    ui->score = Ui::Label("score", r, "0", 72, kMid, {0, 515}, {400, 90}, Ui::kNavy);
    auto* tip =
        Ui::Image("newRecordTip", r, GameLang::IsEnglish() ? "word_new_record" : "word_new_record_cn", kMid, {0, 458}, {170, 46});
    ui->newRecordTip = tip->gameObject();

    auto* diamond = Ui::Button("diamondContent", r, "pill", kMid, {95, 590}, {190, 64}, [] {
        if (MainUI::inst) MainUI::inst->OnDiamondClick();
    });
    static_cast<engine::Image*>(diamond->targetGraphic.get())->type = engine::Image::Type::Sliced;
    Ui::Image("diamondIcon", diamond->transform(), "icon_diamond", kMid, {-62, 2}, {50, 50});
    ui->diamondText = Ui::Label("diamondText", diamond->transform(), "0", 30, kMid, {30, 0}, {108, 50}, Ui::kWhite);
    ShrinkToFit(ui->diamondText.get());
    ui->diamondContent = diamond->gameObject();

    auto settingsClick = [] {
        if (MainUI::inst) MainUI::inst->OnSettingClick();
    };
    auto* settings = Ui::Button("settingBtn", r, "btn_round_blue", kMid, {300, 590}, {84, 84}, settingsClick);
    Ui::Image("icon", settings->transform(), "icon_settings", kMid, {0, 0}, {56, 56});
    ui->settingBtn = settings->gameObject();
    auto* settingsEn = Ui::Button("settingBtn_EN", r, "btn_round_blue", kMid, {300, 590}, {84, 84}, settingsClick);
    Ui::Image("icon", settingsEn->transform(), "icon_settings", kMid, {0, 0}, {56, 56});
    ui->settingBtn_EN = settingsEn->gameObject();
    auto* rank = Ui::Button("rankBtn", r, "btn_round_purple", kMid, {-318, 505}, {76, 76}, [] {
        if (MainUI::inst) MainUI::inst->OnRankClick();
    });
    Ui::Image("icon", rank->transform(), "icon_rank", kMid, {0, 0}, {50, 50});
    ui->rankBtn = rank->gameObject();
    // Opposite the rank button: the day's board.
    auto* daily = Ui::Button("dailyBtn", r, "btn_round_orange", kMid, {318, 505}, {76, 76}, [] {
        if (MainUI::inst) MainUI::inst->OnDailyClick();
    });
    Ui::Image("icon", daily->transform(), "icon_calendar", kMid, {0, 0}, {50, 50});
    ui->dailyBtn = daily->gameObject();

    // Over the board: floating group scores, the step score, the grade banner, the new record.
    ui->scoreContent = Ui::Fill("scoreContent", r)->gameObject();
    ui->spineGrid = Spine("spineGrid", r, {0, 75}, {10, 10});
    ui->scoreSpine = Spine("scoreSpine", r, {0, 190}, {420, 130});
    ui->scoreSpine->gameObject()->SetActive(false);
    ui->scoreText = Ui::Label("scoreText", r, "", 60, kMid, {0, 80}, {400, 80}, Ui::kGold);
    ui->scoreText->gameObject()->SetActive(false);
    ui->newRecordSpine = Spine("newRecordSpine", r, {0, 280}, {480, 150});
    ui->newRecordSpine->gameObject()->SetActive(false);

    // Between the board and the offer: rainbow button and bar, refresh button.
    const float y = -378;
    auto* rainbowBtn = Ui::Button("colorBlockBtn", r, "btn_round_purple", kMid, {-296, y}, {80, 80}, [] {
        if (MainUI::inst) MainUI::inst->OnColorBlockClick();
    });
    Ui::Image("icon", rainbowBtn->transform(), "icon_rainbow", kMid, {0, 0}, {56, 56});
    // The glow of a full bar lies behind the bar, so the rainbow fill stays visible over it.
    auto* glow = Ui::Image("fullProgressSpine", rainbowBtn->transform(), "progress_glow", kMid, {240, 0}, {420, 90});
    glow->type = engine::Image::Type::Sliced;
    ui->fullProgressSpine = glow->gameObject();
    glow->gameObject()->SetActive(false);
    auto* barBg = Ui::Image("progressBg", rainbowBtn->transform(), "progress_bg", kMid, {240, 0}, {380, 40});
    barBg->type = engine::Image::Type::Sliced;
    auto* fill = Ui::Image("colorBlockProgress", barBg->transform(), "progress_fill", kMid, {0, 0}, {366, 28});
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    ui->colorBlockProgress = fill;

    auto* refresh = Ui::Button("refreshBtn", r, "btn_round_green", kMid, {250, y}, {84, 84}, [] {
        if (MainUI::inst) MainUI::inst->RefreshBlockGroup();
    });
    ui->refreshIcon = Ui::Image("refreshIcon", refresh->transform(), "icon_refresh", kMid, {0, 0}, {58, 58})->gameObject();
    auto* badge = Ui::Image("badge", refresh->transform(), "badge", kMid, {30, 30}, {36, 36});
    badge->gameObject()->AddComponent<engine::GrowWithText>();  // the count stays on its badge
    ui->refreshTimesText = Ui::Label("refreshTimesText", badge->transform(), "0", 22, kMid, {0, 1}, {36, 36}, Ui::kWhite);
    auto* videoBtn = Ui::Button("refreshVideoBtn", r, "btn_round_orange", kMid, {250, y}, {84, 84}, [] {
        if (MainUI::inst) MainUI::inst->OnRefreshVideoClick();
    });
    Ui::Image("icon", videoBtn->transform(), "icon_refresh", kMid, {0, 0}, {58, 58});
    Ui::Image("video", videoBtn->transform(), "icon_video", kMid, {30, 30}, {40, 40});
    auto* plus = Ui::Image("plus", videoBtn->transform(), "icon_plus", kMid, {30, -30}, {34, 34});
    (void)plus;
    ui->refreshVideoBtn = videoBtn->gameObject();
    videoBtn->gameObject()->SetActive(false);
    return ui;
}

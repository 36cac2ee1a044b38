// Layouts of the revival offer and the game-over tally (720 x 1280 design units, centred).
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Skeleton.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/GameOverPopup.h"
#include "game_ui/GuideAnimationPopup.h"
#include "game_ui/Lang.h"
#include "game_ui/RevivalPopup.h"
#include "game_ui/Ui.h"

using engine::Color;
using engine::Vector2;

namespace {
const Vector2 kPopupMid{0.5f, 0.5f};

// A label showing the translation of `term`, also after a change of language (a pooled popup
// shown again in another language shows its words).
engine::Text* TermLabel(const std::string& name, engine::Transform* parent, const std::string& term, int size, Vector2 pos,
                        Vector2 box, Color color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto* label = Ui::Label(name, parent, GameLang::Translate(term), size, kPopupMid, pos, box, color, align);
    label->horizontalOverflow = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = size * 2 / 3;
    label->resizeTextMaxSize = size;
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return label;
}

// The dialog's panel centred `y` above the middle, with its title ribbon.
engine::RectTransform* Panel(engine::GameObject* root, const std::string& titleTerm, float height, float y = 20) {
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->FillParent();
    auto* panel = Ui::Image("panel", rt, "popup_panel", kPopupMid, {0, y}, {620, height});
    panel->type = engine::Image::Type::Sliced;
    auto* ribbon = Ui::Image("ribbon", panel->transform(), "title_ribbon", kPopupMid, {0, height / 2 - 10}, {560, 130});
    TermLabel("title", ribbon->transform(), titleTerm, 40, {0, 8}, {500, 60}, Ui::kWhite);
    return static_cast<engine::RectTransform*>(panel->transform());
}

// A button's words, `width` wide around x; on a button with an icon at its left and a badge at
// its right they sit between them, so that they run into neither at any text size.
engine::Text* ButtonLabel(engine::Button* b, const std::string& term, int size = 34, float x = 0, float width = 300) {
    return TermLabel("label", b->transform(), term, size, {x, 4}, {width, 60}, Ui::kWhite);
}

void BuildRevival(engine::GameObject* root) {
    auto* panel = Panel(root, "reviveTitle", 820);
    auto* p = root->AddComponent<RevivalPopup>();
    p->backdrop = true;  // the game below is dimmed and takes no touches
    engine::Ptr<RevivalPopup> self = p;
    // What a revival does, above the countdown.
    TermLabel("reviveTips", panel, "reviveTips", 30, {0, 282}, {540, 84}, Ui::kInk);
    auto* ringBg = Ui::Image("ring", panel, "countdown_ring_bg", kPopupMid, {0, 150}, {180, 180});
    (void)ringBg;
    p->timeCountTxt = Ui::Label("timeCountTxt", panel, "10", 80, kPopupMid, {0, 150}, {180, 110}, Ui::kWhite);
    auto* sliderRt = Ui::Rect("timeCount", panel, kPopupMid, {0, 35}, {440, 28});
    auto* track = sliderRt->gameObject()->AddComponent<engine::Image>();
    track->SetSprite("slider_track");
    track->type = engine::Image::Type::Sliced;
    // The slider drives the fill's anchors; its size is the anchored area itself.
    auto* fill = Ui::Image("fill", sliderRt, "slider_fill", {0, 0.5f}, {0, 0}, {0, 0});
    fill->type = engine::Image::Type::Sliced;
    auto* slider = sliderRt->gameObject()->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->interactable = false;
    slider->fillRect = static_cast<engine::RectTransform*>(fill->transform());
    p->timeCount = slider;
    // With more time: stop the countdown (and go on later), beside the seconds left.
    auto* stop = Ui::Button("btnStopClock", panel, "btn_blue", kPopupMid, {195, 150}, {150, 72}, [self] {
        if (self) self->OnStopClockClick();
    });
    static_cast<engine::Image*>(stop->targetGraphic.get())->type = engine::Image::Type::Sliced;
    p->stopClockTxt =
        Ui::Label("label", stop->transform(), GameLang::Translate("stopClock"), 28, kPopupMid, {0, 3}, {130, 56}, Ui::kWhite);
    p->btnStopClock = stop->gameObject();
    stop->gameObject()->SetActive(false);

    // The domestic layout has no diamonds: the video button alone sits in the middle of the space.
    auto* video = Ui::Button("btnRestart", panel, "btn_purple", kPopupMid,
                             {0, GameLang::IsInternationalLayout() ? -60.0f : -110.0f}, {400, 100}, [self] {
                                 if (self) self->OnRestartClick();
                             });
    static_cast<engine::Image*>(video->targetGraphic.get())->type = engine::Image::Type::Sliced;
    Ui::Image("icon", video->transform(), "icon_video", kPopupMid, {-150, 2}, {60, 60});
    ButtonLabel(video, "reviveVideo", 34, 20, 230);
    p->btnRestart = video->gameObject();
    // Videos left today, as a badge on the video button's corner.
    auto* remain = Ui::Image("videoRemain", video->transform(), "badge", kPopupMid, {185, 40}, {48, 48});
    remain->gameObject()->AddComponent<engine::GrowWithText>();
    p->videoRemainTxt = Ui::Label("videoRemainTxt", remain->transform(), "3", 26, kPopupMid, {0, 1}, {48, 48}, Ui::kWhite);
    p->videoRemain = remain->gameObject();

    auto* dia = Ui::Button("btnDiamondRestart", panel, "btn_orange", kPopupMid, {0, -170}, {400, 100}, [self] {
        if (self) self->OnDiamondRestartClick();
    });
    static_cast<engine::Image*>(dia->targetGraphic.get())->type = engine::Image::Type::Sliced;
    Ui::Image("icon", dia->transform(), "icon_diamond", kPopupMid, {-150, 2}, {56, 56});
    p->revivalDiamond = Ui::Label("label", dia->transform(), "2", 34, kPopupMid, {0, 4}, {300, 60}, Ui::kWhite);
    p->btnDiamondRestart = dia->gameObject();

    auto* cancel = Ui::Button("btnCancel", root->transform(), "btn_close", kPopupMid, {270, 420}, {80, 80}, [self] {
        if (self) self->OnCancelClick();
    });
    (void)cancel;
    // Declining in words, not only with the corner cross: the game ends and the tally follows.
    auto* noThanks = Ui::Button("btnNoThanks", panel, "btn_grey", kPopupMid, {0, -300}, {300, 84}, [self] {
        if (self) self->OnCancelClick();
    });
    static_cast<engine::Image*>(noThanks->targetGraphic.get())->type = engine::Image::Type::Sliced;
    TermLabel("label", noThanks->transform(), "noThanks", 32, {0, 4}, {260, 56}, Ui::kWhite);
}

engine::Text* StatRow(engine::RectTransform* panel, const std::string& name, const std::string& captionTerm, float y, int size,
                      bool twoLevels) {
    auto* row = Ui::Rect(name + "Panel", panel, kPopupMid, {0, y}, {520, 70});
    engine::Transform* holder = row;
    if (twoLevels) holder = Ui::Rect(name + "Box", row, kPopupMid, {0, 0}, {520, 70});
    TermLabel(name + "Caption", holder, captionTerm, 28, {-130, 0}, {260, 60}, Ui::kInk, engine::TextAnchor::MiddleLeft)
        ->fontStyle = engine::FontStyle::Normal;
    return Ui::Label(name, holder, "0", size, kPopupMid, {140, 0}, {240, 70}, Ui::kInk, engine::TextAnchor::MiddleRight);
}

void BuildGameOver(engine::GameObject* root) {
    // The international layout keeps a row at the panel's foot for the advert removal: the panel
    // grows downwards by it, its contents keep their places on screen.
    const bool offer = GameLang::IsInternationalLayout();
    const float extra = offer ? 120.0f : 0.0f;
    const float up = extra / 2;  // the contents' offset from the grown panel's centre
    auto* panel = Panel(root, "gameOver", 760 + extra, 20 - up);
    auto* p = root->AddComponent<GameOverPopup>();
    p->backdrop = true;
    engine::Ptr<GameOverPopup> self = p;
    p->score = StatRow(panel, "score", "score", 200 + up, 56, true);
    p->bestScore = StatRow(panel, "bestScore", "best", 120 + up, 36, true);
    p->newRecordTip = Ui::Image("newRecordTip", panel, "word_new_record", kPopupMid, {0, 270 + up}, {180, 48})->gameObject();
    auto* line = Ui::Image("line", panel, "slider_fill", kPopupMid, {0, 70 + up}, {500, 6});
    p->line = line->transform();
    p->maxCombo = StatRow(panel, "maxCombo", "bestCombo", 10 + up, 36, false);
    p->maxDestroyed = StatRow(panel, "maxDestory", "mostCleared", -60 + up, 36, false);
    // The grade, with a line beside it saying what it measures (a bare letter looked arbitrary).
    auto* gradeRt = Ui::Rect("grade", panel, kPopupMid, {-150, -170 + up}, {150, 150});
    auto* grade = gradeRt->gameObject()->AddComponent<engine::SkeletonGraphic>();
    grade->raycastTarget = false;
    p->grade = grade;
    p->gradeNote =
        TermLabel("gradeNote", panel, "gradeExplained", 24, {80, -170 + up}, {300, 130}, Ui::kInk, engine::TextAnchor::MiddleLeft)
            ->gameObject();
    auto* start = Ui::Button("btnStart", panel, "btn_green", kPopupMid, {0, -300 + up}, {360, 100}, [self] {
        if (self) self->OnRestartClick();
    });
    static_cast<engine::Image*>(start->targetGraphic.get())->type = engine::Image::Type::Sliced;
    ButtonLabel(start, "playAgain");
    p->btnStart = start->gameObject();
    if (!offer) return;
    // The advert removal, in the panel, saying what it buys and at the store's price ("cost"); or,
    // once owned, saying so.
    const float rowY = -(760 + extra) / 2 + 72;  // at the panel's foot
    auto* noAd = Ui::Button("noAdBtn", panel, "btn_orange", kPopupMid, {0, rowY}, {500, 84}, [self] {
        if (self) self->OnNoAdClick();
    });
    static_cast<engine::Image*>(noAd->targetGraphic.get())->type = engine::Image::Type::Sliced;
    Ui::Image("icon", noAd->transform(), "icon_removeAD", kPopupMid, {-200, 2}, {56, 56});
    TermLabel("caption", noAd->transform(), "removeAds", 30, {-40, 4}, {250, 56}, Ui::kWhite, engine::TextAnchor::MiddleLeft);
    auto* cost =
        Ui::Label("cost", noAd->transform(), "", 30, kPopupMid, {165, 4}, {150, 56}, Ui::kWhite, engine::TextAnchor::MiddleRight);
    cost->horizontalOverflow = false;
    cost->resizeTextForBestFit = true;
    cost->resizeTextMinSize = 20;
    cost->resizeTextMaxSize = 30;
    p->noAdBtn = noAd->gameObject();
    p->noAdOwned = TermLabel("noAdOwned", panel, "adsRemoved", 28, {0, rowY}, {500, 60}, Ui::kGrey)->gameObject();
    p->noAdOwned->SetActive(false);
}
}  // namespace

void RevivalPopup::BuildTemplate(engine::GameObject* root) { BuildRevival(root); }
void GameOverPopup::BuildTemplate(engine::GameObject* root) { BuildGameOver(root); }

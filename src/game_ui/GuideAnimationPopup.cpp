/*
 * Builds the how-to-play popup and runs it. BuildTemplate lays out the panel with one stage per
 * page, all in the same place, and ShowPage makes one of them active while setting the text, dots
 * and arrows to match. Enabling the popup returns it to the first page and starts Demo, a
 * coroutine that loops the rising-cell animation; disabling stops the loop and its tweens. The
 * lists pages, pageTerms and pageDots share one index, so they must be filled in the same order.
 */
#include "game_ui/GuideAnimationPopup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/CellPicture.h"
#include "game_ui/GameServices.h"
#include "game_ui/Ui.h"

using engine::Color;
using engine::Vector2;

namespace {
const Vector2 kGuideMid{0.5f, 0.5f};

// The text shrinks to fit its box, down to two thirds of the asked size in whole numbers: 28 may
// go to 18, 40 to 26. The label is created blank because the Localize component supplies the words
// from the term.
engine::Text* GuideTermLabel(const std::string& name, engine::Transform* parent, const std::string& term, int size, Vector2 pos,
                             Vector2 box, Color color) {
    auto* label = Ui::Label(name, parent, "", size, kGuideMid, pos, box, color);
    label->horizontalOverflow = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = size * 2 / 3;
    label->resizeTextMaxSize = size;
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return label;
}
// A cell picture on a stage, in the player's cell look.
engine::Image* Cell(const std::string& name, engine::Transform* parent, const std::string& art, Vector2 pos, float size = 74) {
    auto* img = Ui::Image(name, parent, art, kGuideMid, pos, {size, size});
    CellPicture::Follow(img, art);
    return img;
}

// Position and size equal those of the first page's stage in BuildTemplate, so turning a page
// swaps the picture in place.
engine::Image* Stage(const std::string& name, engine::Transform* panel) {
    auto* stage = Ui::Image(name, panel, "panel_inset", kGuideMid, {0, 110}, {520, 420});
    stage->type = engine::Image::Type::Sliced;
    return stage;
}

engine::Text* Arrow(engine::Transform* parent, Vector2 pos, const char* glyph = "\u25BC") {
    return Ui::Label("arrow", parent, glyph, 40, kGuideMid, pos, {60, 60}, Ui::kInk);
}

// The pages after the first: their pictures, and their texts' terms.
void BuildPages(GuideAnimationPopup* p, engine::Transform* panel) {
    // The spacing equals Cell's default size, so neighbouring cells touch without a gap.
    const float cell = 74;
    // Two-colour cells: a red cell with a blue dot matches as red, then becomes the blue cell.
    {
        auto* stage = Stage("stageTwoColour", panel);
        engine::Transform* st = stage->transform();
        // Before: two reds and the red cell with a blue dot clear as red...
        for (int c = 0; c < 3; ++c) Cell("red" + std::to_string(c), st, "cell_red", {(static_cast<float>(c) - 2) * cell, 110});
        // The last red cell is centred at (0, 110), so a 34-wide dot shifted by 17 each way sits
        // in its lower right quarter.
        Ui::Image("dot", st, "marker_blue", kGuideMid, {17, 110 - 17}, {34, 34});
        Arrow(st, {0, 20});
        // ...after: the dotted cell stays as a blue cell, cleared by a second, blue match.
        Cell("blue", st, "cell_blue", {0, -70});
        // The two partners are faded to set them apart from the blue cell that is left over from
        // the first match.
        Cell("blueA", st, "cell_blue", {cell, -70})->color = Color{1, 1, 1, 0.55f};
        Cell("blueB", st, "cell_blue", {2 * cell, -70})->color = Color{1, 1, 1, 0.55f};
        // Stage and term are added as a pair; ShowPage looks both up with the same page number.
        p->pages.emplace_back(stage->gameObject());
        p->pageTerms.emplace_back("guide_page_twoColour");
    }
    // Rainbow cells: one rainbow cell completes a group of any colour; the bar and its button.
    {
        auto* stage = Stage("stageRainbow", panel);
        engine::Transform* st = stage->transform();
        // The first three cells form a red row completed by a rainbow cell. The next four form a
        // two-by-two block in which the second rainbow cell joins three greens.
        Cell("red0", st, "cell_red", {-cell * 2, 120});
        Cell("rainbow", st, "cell_rainbow", {-cell, 120});
        Cell("red1", st, "cell_red", {0, 120});
        Cell("green0", st, "cell_green", {cell, 120});
        Cell("rainbow2", st, "cell_rainbow", {cell * 2, 120});
        Cell("green1", st, "cell_green", {cell * 2, 120 - cell});
        Cell("green2", st, "cell_green", {cell, 120 - cell});
        auto* btn = Ui::Image("rainbowButton", st, "btn_round_purple", kGuideMid, {-180, -120}, {84, 84});
        Ui::Image("icon", btn->transform(), "icon_rainbow", kGuideMid, {0, 0}, {58, 58});
        auto* bar = Ui::Image("bar", st, "progress_bg", kGuideMid, {50, -120}, {300, 40});
        bar->type = engine::Image::Type::Sliced;
        // The fill is 12 smaller than the bar both ways, which leaves an even rim of 6 around it.
        auto* fill = Ui::Image("fill", bar->transform(), "progress_fill", kGuideMid, {0, 0}, {288, 28});
        fill->type = engine::Image::Type::Sliced;
        Ui::Image("hand", st, "icon_hand", kGuideMid, {-160, -160}, {80, 80});
        p->pages.emplace_back(stage->gameObject());
        p->pageTerms.emplace_back("guide_page_rainbow");
    }
    // New lines: a full new line enters at the top and the rows under it move down.
    {
        auto* stage = Stage("stageNewLine", panel);
        engine::Transform* st = stage->transform();
        const char* line[5] = {"cell_blue", "cell_yellow", "cell_green", "cell_purple", "cell_red"};
        const char* old1[5] = {"cell_green", "cell_red", "", "cell_yellow", "cell_blue"};
        const char* old2[5] = {"", "cell_purple", "", "cell_green", ""};
        for (int c = 0; c < 5; ++c) {
            // Centres the five columns on the stage: column 0 lies at -148, column 2 at 0 and
            // column 4 at 148.
            const float x = (static_cast<float>(c) - 2) * cell;
            Cell("new" + std::to_string(c), st, line[c], {x, 150});
            // The test looks at the name's first character, so a slot with an empty name gets no
            // cell. The older rows are slightly faded to make the new line stand out.
            if (*old1[c]) Cell("old1_" + std::to_string(c), st, old1[c], {x, 150 - cell}, cell)->color = Color{1, 1, 1, 0.85f};
            if (*old2[c])
                Cell("old2_" + std::to_string(c), st, old2[c], {x, 150 - 2 * cell}, cell)->color = Color{1, 1, 1, 0.85f};
        }
        for (int c = -1; c <= 1; ++c) Arrow(st, {static_cast<float>(c) * 150, -100});
        p->pages.emplace_back(stage->gameObject());
        p->pageTerms.emplace_back("guide_page_newLine");
    }
    // The end: a stack reaches the bottom row, or no offered piece fits.
    {
        auto* stage = Stage("stageGameOver", panel);
        engine::Transform* st = stage->transform();
        const char* colours[] = {"cell_blue", "cell_red", "cell_green", "cell_yellow", "cell_purple"};
        // Smaller cells let six rows fit. With 74 the sixth would be centred at -195 and end at
        // -232, past the stage's lower edge at -210; with 56 it ends at -133.
        const float small = 56;
        for (int r = 0; r < 6; ++r) {
            Cell("stack" + std::to_string(r), st, colours[r % 5], {-60, 175 - small * static_cast<float>(r)}, small);
            // The second stack stops one row short, so only the first reaches the bottom line. Its
            // colours are shifted by two, which keeps touching cells from sharing a colour and
            // looking like a match.
            if (r < 5)
                Cell("stackB" + std::to_string(r), st, colours[(r + 2) % 5], {-60 + small, 175 - small * static_cast<float>(r)},
                     small);
        }
        // Five and a half cells below the first centre is the lower edge of the sixth cell: 175 -
        // 308 = -133.
        auto* bottom =
            Ui::Image("bottomRow", st, "slider_fill", kGuideMid, {0, 175 - small * 5.5f}, {460, 8}, Color{1, 0.25f, 0.25f, 1});
        (void)bottom;
        Ui::Label("cross", st, "\u2716", 60, kGuideMid, {150, 60}, {90, 90}, Color{0.9f, 0.2f, 0.2f, 1});
        Cell("piece", st, "cell_purple", {150, -60}, small)->color = Color{1, 1, 1, 0.6f};
        p->pages.emplace_back(stage->gameObject());
        p->pageTerms.emplace_back("guide_page_gameOver");
    }
}

}  // namespace

// Order matters here: the demo stage goes into the lists first so that it is page 0, BuildPages
// appends the others, and the dots are made last because their number comes from the list. The
// root's transform must already be a RectTransform, as the cast does not check it.
void GuideAnimationPopup::BuildTemplate(engine::GameObject* root) {
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->FillParent();
    auto* p = root->AddComponent<GuideAnimationPopup>();
    // The button handlers capture this pointer and test it before each call, so a click does
    // nothing once it has become null.
    engine::Ptr<GuideAnimationPopup> self = p;
    p->backdrop = true;  // the popup manager dims the game behind it and keeps touches from it
    auto* panel = Ui::Image("panel", rt, "popup_panel", kGuideMid, {0, 20}, {620, 820});
    panel->type = engine::Image::Type::Sliced;
    panel->raycastTarget = true;
    engine::Transform* pt = panel->transform();
    auto* ribbon = Ui::Image("ribbon", pt, "title_ribbon", kGuideMid, {0, 400}, {560, 130});
    GuideTermLabel("title", ribbon->transform(), "howToPlay", 40, {0, 8}, {500, 60}, Ui::kWhite);

    // A strip of the board: two yellow cells with a gap between them, a neighbour on each side,
    // and a yellow cell that rises into the gap and clears all three.
    auto* stage = Ui::Image("stage", pt, "panel_inset", kGuideMid, {0, 110}, {520, 420});
    stage->type = engine::Image::Type::Sliced;
    engine::Transform* st = stage->transform();
    p->pages.emplace_back(stage->gameObject());
    p->pageTerms.emplace_back("guide_rules");
    const float cell = 74;
    const char* row1[5] = {"cell_green", "cell_yellow", "", "cell_yellow", "cell_purple"};
    const char* row2[5] = {"cell_purple", "cell_green", "", "cell_green", "cell_purple"};
    for (int c = 0; c < 5; ++c) {
        const float x = (static_cast<float>(c) - 2) * cell;
        if (*row1[c]) {
            auto* img = Ui::Image("cellTop" + std::to_string(c), st, row1[c], kGuideMid, {x, 150}, {cell, cell});
            CellPicture::Follow(img, row1[c]);
            // The yellow cells on both sides of the gap are kept, and the mover joins them below;
            // Demo fades and restores the three together.
            if (c == 1 || c == 3) p->matchCells.push_back(img);
        }
        // The middle column stays empty in this row too, otherwise the rising cell would pass
        // through a neighbour.
        if (*row2[c] && c != 2)
            CellPicture::Follow(Ui::Image("cellRow2_" + std::to_string(c), st, row2[c], kGuideMid, {x, 150 - cell}, {cell, cell}),
                                row2[c]);
    }
    // The column the piece rises in.
    Ui::Image("column", st, "preview_column", kGuideMid, {0, 40}, {cell, 300}, Color{1, 1, 1, 0.35f});
    p->moverStart = {0, -80};
    // The end height is that of the top row and x 0 is its middle column, so the cell stops
    // exactly between the two yellow ones.
    p->moverEnd = {0, 150};
    auto* mover = Ui::Image("mover", st, "cell_yellow", kGuideMid, p->moverStart, {cell, cell});
    CellPicture::Follow(mover, "cell_yellow");
    p->matchCells.push_back(mover);
    p->mover = mover->transform();
    // This is moverStart plus the handOffset used in Demo: -80 - 62 = -142. Change both together,
    // or the hand will jump when the loop begins.
    auto* hand = Ui::Image("hand", st, "icon_hand", kGuideMid, {10, -142}, {96, 96});
    p->demoHand = hand->transform();

    BuildPages(p, pt);

    // The object is kept because ShowPage finds its Localize component and gives it the current
    // page's term.
    p->rules = GuideTermLabel("rules", pt, "guide_rules", 28, {0, -188}, {550, 150}, Ui::kInk)->gameObject();
    // Page dots between the text and the buttons.
    const int n = static_cast<int>(p->pages.size());
    // The row of dots is centred for any page count; with five pages they stand at -56, -28, 0, 28
    // and 56.
    for (int i = 0; i < n; ++i)
        p->pageDots.emplace_back(Ui::Image("dot" + std::to_string(i), pt, "particle_circle", kGuideMid,
                                           {(static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 28, -286}, {16, 16}));
    auto* prev = Ui::Button("btnPrev", pt, "btn_round_blue", kGuideMid, {-235, -340}, {84, 84}, [self] {
        if (self) self->OnPrevClick();
    });
    Ui::Label("label", prev->transform(), "\u25C0", 34, kGuideMid, {-3, 0}, {60, 60}, Ui::kWhite);
    p->btnPrev = prev->gameObject();
    auto* next = Ui::Button("btnNext", pt, "btn_round_blue", kGuideMid, {235, -340}, {84, 84}, [self] {
        if (self) self->OnNextClick();
    });
    Ui::Label("label", next->transform(), "\u25B6", 34, kGuideMid, {3, 0}, {60, 60}, Ui::kWhite);
    p->btnNext = next->gameObject();
    auto* ok = Ui::Button("btnOk", pt, "btn_green", kGuideMid, {0, -340}, {340, 100}, [self] {
        if (self) self->OnReceiveClick();
    });
    // The cast relies on the button's target graphic being an Image.
    static_cast<engine::Image*>(ok->targetGraphic.get())->type = engine::Image::Type::Sliced;
    GuideTermLabel("label", ok->transform(), "guide_ok", 34, {0, 4}, {300, 60}, Ui::kWhite);
}

void GuideAnimationPopup::OnReceiveClick() { ClickClose(); }

// Both arrows and the opening of the popup come through here, so page, picture, text and dots
// change together.
void GuideAnimationPopup::ShowPage(int index) {
    const int n = static_cast<int>(pages.size());
    // Without this return the clamp below would get an upper bound of -1 under its lower bound of
    // 0, which std::clamp does not allow.
    if (n == 0) return;
    // Turning past an end stays put: with five pages, asking for 5 gives 4 and asking for -1 gives
    // 0.
    page = std::clamp(index, 0, n - 1);
    for (int i = 0; i < n; ++i)
        if (pages[static_cast<size_t>(i)]) pages[static_cast<size_t>(i)]->SetActive(i == page);
    for (int i = 0; i < static_cast<int>(pageDots.size()); ++i)
        if (pageDots[static_cast<size_t>(i)])
            pageDots[static_cast<size_t>(i)]->color = i == page ? Ui::kInk : Color{0.6f, 0.6f, 0.7f, 0.6f};
    if (rules && static_cast<size_t>(page) < pageTerms.size())
        if (auto* l = rules->GetComponent<engine::Localize>()) l->SetTerm(pageTerms[static_cast<size_t>(page)]);
    // The arrow that would lead nowhere is hidden on the first and on the last page.
    if (btnPrev) btnPrev->SetActive(page > 0);
    if (btnNext) btnNext->SetActive(page < n - 1);
}

void GuideAnimationPopup::OnNextClick() { ShowPage(page + 1); }
void GuideAnimationPopup::OnPrevClick() { ShowPage(page - 1); }

void GuideAnimationPopup::OnEnableProc() {
    ShowPage(0);
    // A loop still running is stopped first, since two of them would move the same cell and hand
    // against each other.
    if (demo_) StopCoroutine(demo_);
    demo_ = StartCoroutine(Demo());
}

void GuideAnimationPopup::OnDisableProc() {
    if (demo_) StopCoroutine(demo_);
    demo_ = 0;
    // Demo starts these tweens and only waits beside them, so they are ended here separately.
    // Whatever position or fade they leave behind is reset at the top of the next run.
    if (mover) engine::Tweens::Kill(mover.get());
    if (demoHand) engine::Tweens::Kill(demoHand.get());
    for (auto& c : matchCells)
        if (c) engine::Tweens::Kill(c.get());
}

// One round takes 2.7 seconds: 0.6 at rest, 0.9 for the rise and 1.2 for the clearing. The loop
// does not look at the current page; it ends when OnDisableProc stops it or when the mover or hand
// is gone.
engine::Co GuideAnimationPopup::Demo() {
    const Vector2 handOffset{10, -62};
    for (;;) {
        if (!mover || !demoHand) co_return;
        // White at full alpha undoes the fade of the round before.
        for (auto& c : matchCells)
            if (c) c->color = Color::White();
        mover->SetLocalPosition({moverStart.x, moverStart.y, 0});
        demoHand->SetLocalPosition({moverStart.x + handOffset.x, moverStart.y + handOffset.y, 0});
        co_await engine::WaitForSeconds(0.6f);
        // The hand lets go and the cell rises into the gap.
        engine::Tweens::MoveLocal(demoHand.get(), {handOffset.x, moverStart.y + handOffset.y - 28, 0}, 0.4f);
        // The rise speeds up and takes 0.6 of the 0.9 second wait, so the completed row is seen
        // for about 0.3 seconds before it fades.
        engine::Tweens::MoveLocal(mover.get(), {moverEnd.x, moverEnd.y, 0}, 0.6f)->SetEase(engine::Ease::InQuad);
        co_await engine::WaitForSeconds(0.9f);
        for (auto& c : matchCells)
            if (c) engine::FadeTo(c.get(), 0, 0.4f);
        // The fade uses 0.4 seconds of this wait; the cleared gap stays visible for the other 0.8.
        co_await engine::WaitForSeconds(1.2f);
    }
}

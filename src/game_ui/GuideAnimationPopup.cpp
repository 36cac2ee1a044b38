#include "game_ui/GuideAnimationPopup.h"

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
const Vector2 kC{0.5f, 0.5f};

engine::Text* TermLabel(const std::string& name, engine::Transform* parent, const std::string& term, int size,
                        Vector2 pos, Vector2 box, Color color) {
    auto* label = Ui::Label(name, parent, "", size, kC, pos, box, color);
    label->horizontalOverflow = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = size * 2 / 3;
    label->resizeTextMaxSize = size;
    label->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return label;
}
}  // namespace

void GuideAnimationPopup::BuildTemplate(engine::GameObject* root) {
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->FillParent();
    auto* p = root->AddComponent<GuideAnimationPopup>();
    engine::Ptr<GuideAnimationPopup> self = p;
    p->backdrop = true;  // the popup manager dims the game behind it and keeps touches from it
    auto* panel = Ui::Image("panel", rt, "popup_panel", kC, {0, 20}, {620, 820});
    panel->type = engine::Image::Type::Sliced;
    panel->raycastTarget = true;
    engine::Transform* pt = panel->transform();
    auto* ribbon = Ui::Image("ribbon", pt, "title_ribbon", kC, {0, 400}, {560, 130});
    TermLabel("title", ribbon->transform(), "howToPlay", 40, {0, 8}, {500, 60}, Ui::kWhite);

    // A strip of the board: two yellow cells with a gap between them, a neighbour on each side,
    // and a yellow cell that rises into the gap and clears all three.
    auto* stage = Ui::Image("stage", pt, "panel_inset", kC, {0, 110}, {520, 420});
    stage->type = engine::Image::Type::Sliced;
    engine::Transform* st = stage->transform();
    const float cell = 74;
    const char* row1[5] = {"cell_green", "cell_yellow", "", "cell_yellow", "cell_purple"};
    const char* row2[5] = {"cell_purple", "cell_green", "", "cell_green", "cell_purple"};
    for (int c = 0; c < 5; ++c) {
        const float x = (static_cast<float>(c) - 2) * cell;
        if (*row1[c]) {
            auto* img = Ui::Image("cellTop" + std::to_string(c), st, row1[c], kC, {x, 150}, {cell, cell});
            CellPicture::Follow(img, row1[c]);
            if (c == 1 || c == 3) p->matchCells.push_back(img);
        }
        if (*row2[c] && c != 2)
            CellPicture::Follow(Ui::Image("cellRow2_" + std::to_string(c), st, row2[c], kC, {x, 150 - cell}, {cell, cell}),
                                row2[c]);
    }
    // The column the piece rises in.
    Ui::Image("column", st, "preview_column", kC, {0, 40}, {cell, 300}, Color{1, 1, 1, 0.35f});
    p->moverStart = {0, -80};
    p->moverEnd = {0, 150};
    auto* mover = Ui::Image("mover", st, "cell_yellow", kC, p->moverStart, {cell, cell});
    CellPicture::Follow(mover, "cell_yellow");
    p->matchCells.push_back(mover);
    p->mover = mover->transform();
    auto* hand = Ui::Image("hand", st, "icon_hand", kC, {10, -142}, {96, 96});
    p->demoHand = hand->transform();

    TermLabel("rules", pt, "guide_rules", 30, {0, -210}, {540, 130}, Ui::kInk);
    auto* ok = Ui::Button("btnOk", pt, "btn_green", kC, {0, -340}, {340, 100}, [self] {
        if (self) self->OnReceiveClick();
    });
    static_cast<engine::Image*>(ok->targetGraphic.get())->type = engine::Image::Type::Sliced;
    TermLabel("label", ok->transform(), "guide_ok", 34, {0, 4}, {300, 60}, Ui::kWhite);
}

void GuideAnimationPopup::OnReceiveClick() {
    ClickClose();
}

void GuideAnimationPopup::OnEnableProc() {
    if (demo_) StopCoroutine(demo_);
    demo_ = StartCoroutine(Demo());
}

void GuideAnimationPopup::OnDisableProc() {
    if (demo_) StopCoroutine(demo_);
    demo_ = 0;
    if (mover) engine::Tweens::Kill(mover.get());
    if (demoHand) engine::Tweens::Kill(demoHand.get());
    for (auto& c : matchCells)
        if (c) engine::Tweens::Kill(c.get());
}

engine::Co GuideAnimationPopup::Demo() {
    const Vector2 handOffset{10, -62};
    for (;;) {
        if (!mover || !demoHand) co_return;
        for (auto& c : matchCells)
            if (c) c->color = Color::White();
        mover->SetLocalPosition({moverStart.x, moverStart.y, 0});
        demoHand->SetLocalPosition({moverStart.x + handOffset.x, moverStart.y + handOffset.y, 0});
        co_await engine::WaitForSeconds(0.6f);
        // The hand lets go and the cell rises into the gap.
        engine::Tweens::MoveLocal(demoHand.get(), {handOffset.x, moverStart.y + handOffset.y - 28, 0}, 0.4f);
        engine::Tweens::MoveLocal(mover.get(), {moverEnd.x, moverEnd.y, 0}, 0.6f)->SetEase(engine::Ease::InQuad);
        co_await engine::WaitForSeconds(0.9f);
        for (auto& c : matchCells)
            if (c) engine::FadeTo(c.get(), 0, 0.4f);
        co_await engine::WaitForSeconds(1.2f);
    }
}

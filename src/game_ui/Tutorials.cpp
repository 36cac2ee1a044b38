/*
 * Runs the tutorial overlay: GoStep reads the step from the player record, clears what the
 * previous step animated and sets up the hint, the hand and the ghost piece. With a ghost piece
 * the demonstration is a loop: DoAnim plays "click", its completion calls OnHandAnimComplete,
 * which glides hand and ghost to the target and fades them, and the end of the hand's fade calls
 * DoAnim again. Step 4 has no ghost and points at the rainbow button instead. The loop is tied
 * together by animStep_ and listening_, so StopHand has to come before a different piece is
 * demonstrated.
 */
#include "game_ui/Tutorials.h"

#include <algorithm>

#include "board/BoardScene.h"
#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefabs.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/CellPicture.h"
#include "game_ui/EventPermeate.h"
#include "game_ui/MainUI.h"
#include "game_ui/Ui.h"
#include "platform/TrackHelper.h"
#include "record/GameDataManager.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

const Color kGhostTint = Color::FromBytes(255, 255, 255, 150);
// Where the hand points when the main screen has no rainbow button to point at.
const Vector2 kRainbowHandFallback{-284, -500};

using TrackDelegate = engine::Delegate<void(engine::TrackEntry*)>;

// Ghost pieces count from 1 and the lists from 0. Callers check k first, since 0 would wrap round
// to the largest size_t.
size_t Index(int k) { return static_cast<size_t>(k - 1); }

}  // namespace

Tutorials* Tutorials::Current() {
    if (!MainUI::inst || !MainUI::inst->tutorials) return nullptr;
    return MainUI::inst->tutorials->GetComponent<Tutorials>();
}

engine::GameObject* Tutorials::CreateObject(engine::Transform* parent) { return engine::Prefabs::Instantiate(kTemplate, parent); }

void Tutorials::Awake() {
    evp = GetComponent<EventPermeate>();
    // Taken before any glide moves a ghost, because DoAnim and ResetAll put the pieces back to
    // these points. A missing piece still gets an entry, which keeps the indexes in line with
    // groupList.
    startPos.clear();
    for (auto& g : groupList) {
        const Vector3 p = g ? g->transform()->localPosition() : Vector3{};
        startPos.push_back({p.x, p.y});
    }
    // Landing points in the order of groupList. OnHandAnimComplete reads them without a size
    // check, so a further piece needs an entry here as well as in groupBlockList.
    endPos = {{62, -210}, {-12, -210}, {136, -207}, {-12, -245}};
    auto pick = [this](std::initializer_list<size_t> ids) {
        std::vector<engine::Ptr<engine::Image>> out;
        for (size_t i : ids)
            if (i < blocks.size()) out.push_back(blocks[i]);
        return out;
    };
    // The cells are numbered through all the pieces in the order BuildTemplate makes them, 1 + 1 +
    // 3 + 1, so the bar owns cells 2 to 4 and the rainbow piece cell 5.
    groupBlockList = {pick({0}), pick({1}), pick({2, 3, 4}), pick({5})};
    if (handArt) handArtBase_ = handArt->localPosition();
    hintGraphics_.clear();
    if (engine::Transform* bubble = transform()->Find("tipsBubble")) {
        for (engine::Graphic* g : bubble->gameObject()->GetComponentsInChildren<engine::Graphic>(true))
            hintGraphics_.emplace_back(g, g->color.a);
    }
}

void Tutorials::Update() {
    bool dragging = false;
    if (GameField::inst) {
        for (BlockGroup* g : GameField::inst->_cubeGroups)
            if (engine::Exists(g) && g->isClick) dragging = true;
    }
    DimHint(dragging);
}

void Tutorials::DimHint(bool on) {
    // Update calls this every frame, so the colours are written only on a change. Dimming starts
    // from the stored alpha, not the current one: 0.8 becomes 0.8 * 0.25 = 0.2 and later returns
    // to exactly 0.8.
    if (on == hintDimmed_) return;
    hintDimmed_ = on;
    for (auto& [g, alpha] : hintGraphics_) {
        if (!g) continue;
        engine::Color c = g->color;
        c.a = on ? alpha * kDimmedHintAlpha : alpha;
        g->color = c;
    }
}

void Tutorials::SetHint(const std::string& term) {
    tipsTerm_ = term;
    if (tipsText) tipsText->SetTerm(term);
}

void Tutorials::ShowGroup(int k, bool on) {
    if (k >= 1 && k <= static_cast<int>(groupList.size()) && groupList[Index(k)]) groupList[Index(k)]->SetActive(on);
}

void Tutorials::Listen(bool on) {
    // Keeps at most one subscription, as DoAnim asks for it on every round; a second one would
    // start two glides for one "click".
    if (!handSpine || on == listening_) return;
    listening_ = on;
    const auto d = TrackDelegate::Bind(this, &Tutorials::OnHandAnimComplete);
    if (on)
        handSpine->state().Complete.Add(d);
    else
        handSpine->state().Complete.Remove(d);
}

void Tutorials::FadeHand(float alpha, float duration) {
    for (auto& g : handGraphics)
        if (g) engine::FadeTo(g.get(), alpha, duration);
}

// Breaks the demonstration loop: without the listener no new glide starts, and killing the tweens
// stops the glide and the fade that lead back to DoAnim. The ghost pieces and their cells are left
// to ResetAll.
void Tutorials::StopHand() {
    Listen(false);
    if (hand) engine::Tweens::Kill(hand->transform());
    if (handArt) {
        engine::Tweens::Kill(handArt.get());
        // The bob of step 4 can be stopped at any height, so the picture returns to its resting
        // place.
        handArt->SetLocalPosition(handArtBase_);
    }
    for (auto& g : handGraphics)
        if (g) engine::Tweens::Kill(g.get());
}

void Tutorials::SlotPieceCrossesUI() {
    // The piece the step moves is the first one still offered (slot 0, then slot 1 once slot 0
    // was placed, ...): only it can be grabbed through the overlay.
    if (!GameField::inst) return;
    for (BlockGroup* g : GameField::inst->_cubeGroups) {
        if (!engine::Exists(g)) continue;
        g->canClickCrossUI = true;
        return;
    }
}

// Sets the overlay up for the step in the player record, which must be loaded; it does not advance
// the step, so it has to be called again after each change. Steps that move a piece leave the
// switch by break, and the code after it makes that piece grabbable and reports the step.
void Tutorials::GoStep() {
    const int step = GameDataManager::Instance()->data->tutorialStep;
    switch (step) {
        case 1:
            // The template leaves the first ghost piece active and the others hidden, so nothing
            // has to be switched on or stopped here.
            DoAnim(1);
            SetHint("guide_0");
            break;
        case 2:
            if (hand) hand->SetActive(true);
            // The order matters: StopHand and ResetAll clear the old round before DoAnim starts
            // the new one. After DoAnim, StopHand would remove the new listener and kill the
            // hand's fade-in.
            StopHand();
            ResetAll();
            DoAnim(2);
            ShowGroup(1, false);
            ShowGroup(2, true);
            SetHint("guide_1");
            break;
        case 3:
            StopHand();
            ResetAll();
            DoAnim(3);
            ShowGroup(2, false);
            ShowGroup(3, true);
            SetHint("guide_2");
            break;
        case 4:
            StopHand();
            ResetAll();
            // With 0 a completion that still arrives finds no ghost piece and does nothing.
            animStep_ = 0;
            ShowGroup(2, false);
            ShowGroup(3, false);
            SetHint("guide_3");
            if (evp && MainUI::inst && MainUI::inst->colorBlockProgress) {
                // The bar sits inside the rainbow button; the button is what takes the tap.
                engine::Transform* bar = MainUI::inst->colorBlockProgress->transform();
                engine::GameObject* holder = bar->parent() ? bar->parent()->gameObject() : bar->gameObject();
                engine::GameObject* button = engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(holder);
                evp->target = button ? button : holder;
            }
            ShowClickColor();
            TrackHelper::Guide(4);
            // No piece is moved in this step, so the shared end that opens one through the overlay
            // is skipped.
            return;
        case 5:
            StopHand();
            ResetAll();
            ShowGroup(3, false);
            if (hand) hand->SetActive(true);
            DoAnim(4);
            ShowGroup(4, true);
            SetHint("guide_4");
            break;
        case 6:
            StopHand();
            // Killed first, so that no glide goes on moving a piece of the overlay being
            // destroyed.
            for (auto& g : groupList)
                if (g) engine::Tweens::Kill(g->transform());
            engine::Object::Destroy(gameObject());
            return;
        default: return;
    }
    SlotPieceCrossesUI();
    TrackHelper::Guide(step);
}

// Starts one round from the beginning: the ghost at its start point in normal size and tint, the
// hand placed on it and fading in while "click" plays. The glide waits for the end of that
// animation. A step without a ghost or its list entries is refused and leaves animStep_ as it was.
void Tutorials::DoAnim(int step) {
    if (step < 1 || step > static_cast<int>(groupList.size()) || !groupList[Index(step)] || Index(step) >= startPos.size() ||
        Index(step) >= groupBlockList.size())
        return;
    animStep_ = step;
    engine::Transform* g = groupList[Index(step)]->transform();
    const Vector2 S = startPos[Index(step)];
    g->SetLocalScale({1, 1, 1});
    g->SetLocalPosition({S.x, S.y, 0});
    for (auto& cell : groupBlockList[Index(step)])
        if (cell) cell->color = kGhostTint;
    if (hand) hand->transform()->SetLocalPosition(g->localPosition());
    FadeHand(1, kFadeIn);
    if (handSpine) {
        handSpine->state().SetAnimation(0, "click", false);
        Listen(true);
    }
}

void Tutorials::OnHandAnimComplete(engine::TrackEntry* entry) {
    // Step 4 plays "looping" on the same state, and that must not start a glide.
    if (!entry || entry->animationName != "click") return;
    const int step = animStep_;
    if (step < 1 || step > static_cast<int>(groupList.size()) || !hand || !groupList[Index(step)]) return;
    engine::Transform* g = groupList[Index(step)]->transform();
    const Vector2 E = endPos[Index(step)];
    engine::Ptr<Tutorials> self = this;
    // The hand stops 58 units left of the landing point, the ghost 62 left and 10 above. For piece
    // 1, with E = (62, -210), the hand goes to (4, -210) and the ghost to (0, -200). Both use the
    // same delay and duration, so they travel together.
    engine::Tweens::MoveLocal(hand->transform(), {E.x - 58, E.y, 0}, kGlide)->SetDelay(kGlideDelay)->OnComplete([self, step] {
        if (!self) return;
        // Hand and ghost cells fade out; when the hand is gone the demonstration restarts.
        bool first = true;
        for (auto& gr : self->handGraphics) {
            if (!gr) continue;
            auto t = engine::FadeTo(gr.get(), 0, kHandFadeOut);
            // Only the first graphic's fade carries the restart; a callback on each of them would
            // begin the next round more than once.
            if (first) {
                first = false;
                t->OnComplete([self, step] {
                    if (!self) return;
                    self->Listen(false);
                    self->DoAnim(step);
                });
            }
        }
        // These take 0.7 s against the hand's 0.8 s, so they are over before DoAnim sets the tint
        // again; a fade still running would overwrite it.
        for (auto& cell : self->groupBlockList[Index(step)])
            if (cell) engine::FadeTo(cell.get(), 0, kCellsFadeOut);
    });
    // The size changes at once, before the glide's delay is over: a cell of 35 units becomes 35 *
    // 2.1 = 73.5. DoAnim sets it back for the next round.
    g->SetLocalScale({2.1f, 2.1f, 1});
    engine::Tweens::MoveLocal(g, {E.x - 62, E.y + 10, 0}, kGlide)->SetDelay(kGlideDelay);
}

void Tutorials::ShowClickColor() {
    if (MainUI::inst) MainUI::inst->ColourProgress(MainProject::ColorBlockData::Instance()->colourProgressScore);
    if (!hand) return;
    hand->SetActive(true);
    // The fingertip on the rainbow button, wherever the main screen's layout puts it.
    Vector3 at{kRainbowHandFallback.x, kRainbowHandFallback.y, 0};
    if (evp && evp->target && hand->transform()->parent()) {
        // The button lies under another parent, so its world position is converted to the space of
        // the hand's parent, which SetLocalPosition needs. GoStep sets the target before calling
        // this; without one the fixed fallback point stays.
        at = hand->transform()->parent()->InverseTransformPoint(evp->target->transform()->position());
        at.z = 0;
    }
    hand->transform()->SetLocalPosition(at);
    FadeHand(1, kFadeIn);
    if (handSpine) handSpine->state().SetAnimation(0, "looping", true);
    if (handArt) {
        // A small tapping bob of the hand picture while it points.
        engine::Transform* art = handArt.get();
        art->SetLocalPosition(handArtBase_);
        // Moves 14 units up and back without end, half a second each way, until StopHand kills it
        // through its target, the picture's transform.
        engine::Tweens::MoveLocal(art, {handArtBase_.x, handArtBase_.y + 14, 0}, 0.5f)
            ->SetLoops(-1, engine::LoopType::Yoyo)
            ->SetEase(engine::Ease::InOutSine)
            ->SetTarget(art);
    }
}

// Puts back only the first two ghost pieces, but clears the fades and restores the tint of the
// cells of every piece. Each kill comes before the write, or a running tween would overwrite the
// value. Whichever piece is shown next gets its place and size from DoAnim.
void Tutorials::ResetAll() {
    for (size_t i = 0; i < 2 && i < groupList.size() && i < startPos.size(); ++i) {
        if (!groupList[i]) continue;
        engine::Transform* g = groupList[i]->transform();
        engine::Tweens::Kill(g);
        g->SetLocalPosition({startPos[i].x, startPos[i].y, 0});
        g->SetLocalScale({1, 1, 1});
    }
    for (auto& b : blocks) {
        if (!b) continue;
        engine::Tweens::Kill(b.get());
        b->color = kGhostTint;
    }
}

// Ends the demonstration but leaves the hint bubble and the blocker in place. The hand is switched
// off here, so a later step has to switch it on again, as steps 2, 4 and 5 do.
void Tutorials::StopAllAnim() {
    StopHand();
    ResetAll();
    ShowGroup(1, false);
    if (hand) hand->SetActive(false);
}

// ---- template ----

void Tutorials::BuildTemplate(engine::GameObject* root) {
    const Vector2 kMiddle{0.5f, 0.5f};
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->FillParent();
    // A clear blocker over the whole screen: what lies under the overlay gets no taps, except
    // what the pass-through hands on and the piece the step moves.
    auto* blocker = root->AddComponent<engine::Image>();
    blocker->color = Color{1, 1, 1, 0};
    blocker->raycastTarget = true;
    auto* pass = root->AddComponent<EventPermeate>();
    pass->canClick = true;
    auto* t = root->AddComponent<Tutorials>();

    // The hint bubble over the empty lower half of the board, its tail towards the offer.
    auto* bubble = Ui::Image("tipsBubble", rt, "speech_bubble", kMiddle, {0, -20}, {620, 170});
    bubble->type = engine::Image::Type::Sliced;
    auto* label = Ui::Label("tipsText", bubble->transform(), "", 30, kMiddle, {0, 18}, {560, 110}, Ui::kInk);
    label->horizontalOverflow = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 20;
    label->resizeTextMaxSize = 30;
    t->tipsText = label->gameObject()->AddComponent<engine::Localize>();
    // A larger text size makes the bubble taller (its width is the board's).
    for (engine::GameObject* g : {bubble->gameObject(), label->gameObject()})
        g->AddComponent<engine::GrowWithText>()->growWidth = false;

    // Ghost pieces, each starting on the offer slot of the piece it demonstrates: the yellow cell
    // (slot 0), the green cell (slot 0 of the next offer), the three-cell bar (slot 1) and the
    // rainbow cell that replaces the piece of slot 2. One offer cell is 35 units; the glide grows
    // it by 2.1 to a board cell.
    struct Ghost {
        int slot;
        std::vector<const char*> cells;
    };
    const Ghost ghosts[4] = {
        {0, {"cell_yellow"}}, {0, {"cell_green"}}, {1, {"cell_yellow", "cell_green", "cell_purple"}}, {2, {"cell_rainbow"}}};
    const float cell = 35;
    for (int k = 0; k < 4; ++k) {
        const Vector2 slot{BoardScene::kSlotX[ghosts[k].slot] * 100, BoardScene::kSlotY * 100};
        const float n = static_cast<float>(ghosts[k].cells.size());
        auto* g = Ui::Rect("group" + std::to_string(k + 1), rt, kMiddle, slot, {cell * n, cell});
        for (size_t i = 0; i < ghosts[k].cells.size(); ++i) {
            // Centres the row on the piece's origin: three cells lie at -35, 0 and 35, a single
            // cell at 0.
            const float x = (static_cast<float>(i) - (n - 1) * 0.5f) * cell;
            auto* img = Ui::Image("block" + std::to_string(t->blocks.size()), g, ghosts[k].cells[i], kMiddle, {x, 0},
                                  {cell, cell}, kGhostTint);
            CellPicture::Follow(img, ghosts[k].cells[i]);
            // Awake picks the cells of each piece by their index in this list, so a change to the
            // order or number of ghost cells must be made there too.
            t->blocks.push_back(img);
        }
        g->gameObject()->SetActive(k == 0);
        t->groupList.push_back(g->gameObject());
    }

    // The hand: a tap ripple under the fingertip and the hand picture (its fingertip at the
    // hand's origin).
    auto* hand = Ui::Rect("hand", rt, kMiddle, {BoardScene::kSlotX[0] * 100, BoardScene::kSlotY * 100}, {96, 96});
    auto* rippleRt = Ui::Rect("handSpine", hand, kMiddle, {0, 0}, {90, 90});
    auto* spine = rippleRt->gameObject()->AddComponent<engine::SkeletonGraphic>();
    spine->raycastTarget = false;
    // Starts clear, like the hand picture below, because FadeHand brings both in.
    spine->color = Color{1, 1, 1, 0};
    spine->sprite = engine::Sprite::Load("click_ripple");
    // As long as kFadeIn, so the hand is fully visible when the end of "click" starts the glide.
    spine->state().durations["click"] = 0.8f;
    auto* art = Ui::Image("handArt", hand, "icon_hand", kMiddle, {10, -42}, {96, 96}, Color{1, 1, 1, 0});
    t->hand = hand->gameObject();
    t->handSpine = spine;
    t->handArt = art->transform();
    // The picture comes first, so its fade is the one that restarts the demonstration.
    t->handGraphics = {art, spine};
}

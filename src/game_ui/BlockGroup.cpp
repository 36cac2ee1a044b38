#include "game_ui/BlockGroup.h"

#include <algorithm>

#include "board/BoardScene.h"
#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/pool/PoolManager.h"
#include "game_ui/PiecePicker.h"
#include "record/GameData.h"

using engine::Vector3;

namespace {

GameField* Field() { return GameField::inst.get(); }

// A held piece is drawn with its lowest cell this far above the pointer (board units), whatever
// its height: a fingertip covers the point it touches and a little around it, never the piece.
constexpr float kFingerGap = 0.63f;
// The board's lower edge, in the board object's space: the lower edge of row 10.
constexpr float kBoardBottom = BoardScene::kCenterY + 3.33f - GameField::kPitch * (Board::kRows - 1) - GameField::kPitch / 2;
// A press refused while the board moves: the piece shakes its head this far and this long.
constexpr float kNudgeDegrees = 9;
constexpr float kNudgeSeconds = 0.07f;

}  // namespace

void BlockGroup::BuildTemplate(engine::GameObject* root) {
    auto* col = root->AddComponent<engine::BoxCollider2D>();
    col->size = {2.2f, 2.2f};
    auto* g = root->AddComponent<BlockGroup>();
    engine::GameObject* ps = engine::GameObject::Create("psColour", root->transform());
    ps->SetActive(false);
    g->psColour = ps;
}

int BlockGroup::Width() const {
    if (isColour) return DataColour ? DataColour->column : 1;
    return Data ? Data->column : 1;
}

int BlockGroup::Height() const {
    if (isColour) return DataColour ? DataColour->row : 1;
    return Data ? Data->row : 1;
}

int BlockGroup::ShapeId() const {
    if (!isColour && Data) return Data->id;
    if (isColour && DataColour) return DataColour->id;
    return 0;
}

ColorType BlockGroup::GetNewRandomColor(ColorType color) const {
    GameField* f = Field();
    if (!f) return ColorType::Blue;
    for (ColorType c : f->colors)
        if (c != color) return c;
    return ColorType::Blue;
}

// ---- construction ----

void BlockGroup::BuildCells(int R, int C, const std::vector<std::uint8_t>& data, const std::vector<ColorType>& colours,
                            [[maybe_unused]] bool fresh) {
    GameField* f = Field();
    const engine::Vector2 sq = f ? f->sqSize : engine::Vector2{0.74f, 0.74f};
    const float S = sq.x * 0.5f, L = sq.y;
    groupMaxRow.assign(static_cast<size_t>(std::max(C, 0)), 0);
    size_t k = 0;
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            const size_t i = static_cast<size_t>(r * C + c);
            if (i >= data.size() || data[i] != 1) continue;
            auto* b = VektaFramework::PoolManager::Instance()->CreateObject<Block>(Block::kTemplate, true, nullptr);
            if (!b) {
                engine::Log::Error("BlockGroup: the cell template \"Block\" is missing");
                continue;
            }
            b->transform()->SetParent(transform(), false);
            const float cx = static_cast<float>(c) - static_cast<float>(C - 1) / 2.0f;
            const float cy = static_cast<float>(R - 1) / 2.0f - static_cast<float>(r);
            b->SetPosition({S * cx, S * cy, 0}, {L * cx, L * cy, 0});
            b->transform()->SetLocalPosition(b->SmallPos);
            b->transform()->SetLocalScale({0.47f, 0.47f, 0});
            b->blockLocation = {r, c};
            // A pooled cell may come back from any use (a ghost is translucent and clipped to the
            // board): every piece cell, rebuilt from a save too, starts with the plain look.
            b->transform()->SetLocalRotationZ(0);
            b->SetTint(engine::Color::White());
            b->SetOrder(false);
            if (b->spRenderer) b->spRenderer->maskInteraction = engine::SpriteMaskInteraction::None;
            b->SetColor(k < colours.size() ? colours[k] : ColorType::Blue);
            b->ShowSecondMarker(false);
            b->secondColor = ColorType::None;
            groupMaxRow[static_cast<size_t>(c)] = std::max(groupMaxRow[static_cast<size_t>(c)], R - r);
            cubes.push_back(b);
            ++k;
        }
    }
}

// Keeps the saved colours and skips CorrectColors, so a piece comes back with the runs it was
// saved with. If the list is shorter than the shape, BuildCells makes the remaining cells Blue.
void BlockGroup::CreateReloadGroup(const MainProject::BlockGroupType* data, const std::vector<ColorType>& colours) {
    if (!data) return;
    Data = data;
    DataColour = nullptr;
    isColour = false;
    // Saved colours come from outside: anything but an ordinary colour becomes the set's first.
    std::vector<ColorType> safe = colours;
    GameField* f = Field();
    for (auto& c : safe)
        if (!IsOrdinaryColor(c) && c != ColorType::Colour) c = f ? f->colors[0] : ColorType::Blue;
    BuildCells(data->row, data->column, data->data, safe, false);
}

void BlockGroup::CreateColourGroup(const MainProject::ColorBlockGroupType* data) {
    if (!data) return;
    // Width, Height, ShapeId and the ghost cells choose between the two entries by isColour, so
    // the flag and both pointers must change together, before BuildCells runs.
    DataColour = data;
    Data = nullptr;
    isColour = true;
    std::vector<ColorType> colours(static_cast<size_t>(data->CellCount()), ColorType::Colour);
    BuildCells(data->row, data->column, data->data, colours, true);
    if (psColour) psColour->SetActive(true);
}

// ---- layouts ----

void BlockGroup::Smaller() {
    transform()->SetLocalScale({1, 1, 1});
    for (Block* b : cubes) {
        b->transform()->SetLocalScale({0.47f, 0.47f, 0});
        b->transform()->SetLocalPosition(b->SmallPos);
        b->SetOrder(false);
    }
    if (psColour) psColour->transform()->SetLocalPosition({0, 0, 0});
}

float BlockGroup::HeldLift() const {
    GameField* f = Field();
    const float L = f ? f->sqSize.y : GameField::kPitch;
    return kFingerGap + static_cast<float>(Height()) * L * 0.5f;
}

void BlockGroup::Larger() {
    if (GameField* f = Field()) f->PlaySound("catch_block");
    transform()->SetLocalScale({1, 1, 1});
    tempUpPos = HeldLift();
    for (Block* b : cubes) {
        b->transform()->SetLocalScale({1, 1, 0});
        b->transform()->SetLocalPosition(b->LargePos + Vector3{0, tempUpPos, 0});
        b->SetOrder(true);
    }
    if (psColour) psColour->transform()->SetLocalPosition({0, tempUpPos, 0});
}

void BlockGroup::ResetPosition() {
    // Only the movement is animated; the small layout applies at once. The target is the parent's
    // origin, so the piece must still be a child of its slot.
    engine::Tweens::MoveLocal(transform(), {0, 0, 0}, 0.3f);
    Smaller();
}

void BlockGroup::PutBack() {
    const bool wasHeld = isClick;
    isClick = false;
    canPut = false;
    for (Block* b : cubes) {
        b->SetTint(engine::Color::White());
        b->SetOrder(false);
    }
    GameField* f = Field();
    if (f && f->preview && wasHeld) f->preview->gameObject()->SetActive(false);
    if (f && wasHeld) f->putColumn = 0;
    ResetPosition();
}

void BlockGroup::Nudge() {
    GameField* f = Field();
    if (f) f->PlaySound("press_wait");
    // A quick "not yet": the piece turns a little each way and back, where it is (its place and
    // its way home are left alone).
    if (nudge_ && nudge_->IsActive()) nudge_->Kill();
    transform()->SetLocalRotationZ(0);
    auto s = engine::Tweens::Sequence();
    s->Append(engine::Tweens::RotateZ(transform(), kNudgeDegrees, kNudgeSeconds)->SetEase(engine::Ease::OutQuad));
    s->Append(engine::Tweens::RotateZ(transform(), -kNudgeDegrees, 2 * kNudgeSeconds)->SetEase(engine::Ease::InOutQuad));
    s->Append(engine::Tweens::RotateZ(transform(), 0, kNudgeSeconds)->SetEase(engine::Ease::InQuad));
    s->SetTarget(transform());
    nudge_ = s;
}

void BlockGroup::RefreshCubeScale() {
    if (transform()->childCount() > 0) transform()->GetChild(0)->SetLocalScale({0.85f, 0.85f, 0.85f});
}

void BlockGroup::CreatePreviewBlockGroup() {
    GameField* f = Field();
    if (!f) return;
    f->RecyclePreviewBlocks();
    const int R = Height(), C = Width();
    const std::vector<std::uint8_t>* data =
        isColour ? (DataColour ? &DataColour->data : nullptr) : (Data ? &Data->data : nullptr);
    if (!data) return;
    engine::Transform* parent = f->preview ? f->preview->transform() : nullptr;
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            const size_t i = static_cast<size_t>(r * C + c);
            if (i >= data->size() || (*data)[i] != 1) continue;
            auto* b = VektaFramework::PoolManager::Instance()->CreateObject<Block>(Block::kTemplate, true, nullptr);
            if (!b) continue;
            b->transform()->SetParent(parent, false);
            b->transform()->SetLocalPosition(
                {static_cast<float>(c) + 0.5f, static_cast<float>(R - 1) * 0.74f + 0.38f - static_cast<float>(r) * 0.74f, 0});
            b->transform()->SetLocalRotationZ(0);
            b->transform()->SetLocalScale({1.3513f, 1, 0});
            b->blockLocation = {r, c};
            b->SetTint(engine::Color::FromBytes(255, 255, 255, 120));
            b->SetOrder(false);
            if (b->spRenderer) b->spRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
            const size_t k = f->previewBlocks.size();
            b->SetColor(k < cubes.size() ? cubes[k]->blockColor : ColorType::Blue);
            b->ShowSecondMarker(false);
            b->secondColor = ColorType::None;
            b->cellId = 0;
            f->AddPreviewBlocks(b);
        }
    }
}

void BlockGroup::DownBlock() {
    Larger();
    GroupTouchedEvent.Invoke(this);
}

void BlockGroup::Discard() {
    for (Block* b : cubes) {
        b->SetOrder(false);  // a piece taken away while held: its cells go back to the pool as cells at rest
        VektaFramework::PoolMgrExternal::Recycle(b);
    }
    cubes.clear();
    engine::Object::Destroy(gameObject());
}

// ---- pointer ----

void BlockGroup::OnMouseDown() {
    GameField* f = Field();
    if (!f) return;
    const bool overUI = f->hooks.isPointerOverUI && f->hooks.isPointerOverUI();
    const bool masked = f->hooks.isAdMasking && f->hooks.isAdMasking();
    if ((!canClickCrossUI && overUI) || masked) return;
    if (f->isMoving) {
        // The board is still settling the last drop: the press waits for nothing, but says so.
        Nudge();
        return;
    }
    if (PiecePicker* picker = PiecePicker::inst.get()) picker->NotePress(this);
    BeginHold();
}

void BlockGroup::OnMouseDrag() {
    GameField* f = Field();
    if (!f) return;
    const bool popup = f->hooks.isPopupShowing && f->hooks.isPopupShowing();
    const bool masked = f->hooks.isAdMasking && f->hooks.isAdMasking();
    if (!isClick) return;
    if (popup || masked) {
        // Something opened over the game: the gesture is over, the piece goes home.
        PutBack();
        return;
    }
    if (f->isMoving) return;
    for (Block* b : cubes) b->SetTint(engine::Color::White());
    engine::Camera* cam = f->MainCamera();
    if (!cam) return;
    const Vector3 P = cam->ScreenToWorldPoint(engine::Input::mousePosition());
    const float g = f->gameFieldScale != 0 ? f->gameFieldScale : 1.0f;
    f->putColumn = 0;
    engine::SpriteRenderer* pv = f->preview.get();
    // Over the board means the piece as drawn (its lowest cell's lower edge) is over it; the
    // pointer itself is lower by the lift.
    const float pointerY = (P.y - f->transform()->position().y) / g;
    if (pointerY + kFingerGap >= kBoardBottom) {
        canPut = true;
        const int W = Width();
        const float d = static_cast<float>(W - 1) * 0.375f;
        const float x = P.x / g;
        if (d - 3.3f < x && x < 3.3f - d) {
            int e = engine::Mathf::RoundToInt((x + 3.375f - moveOffset) * 100.0f);
            e = e / 75;
            if (pv) {
                pv->gameObject()->SetActive(true);
                const Vector3 lp = pv->transform()->localPosition();
                pv->transform()->SetLocalPosition({static_cast<float>(e) * 0.74f - 3.33f - previewOffset, lp.y, 0});
            }
            f->putColumn = e + 1;
        } else {
            if (P.x < 0)
                f->putColumn = W == 3 ? 2 : 1;
            else if (P.x > 0)
                f->putColumn = W == 3 ? 8 : 10 - W;
            // Past the board's edge the piece drops into the outermost columns: the preview
            // follows it there (the ghost cells under it are the cells that will rise, so a stale
            // preview would raise them in the wrong columns).
            if (pv && f->putColumn != 0) {
                pv->gameObject()->SetActive(true);
                const Vector3 lp = pv->transform()->localPosition();
                pv->transform()->SetLocalPosition(
                    {static_cast<float>(f->putColumn - 1) * 0.74f - 3.33f - previewOffset, lp.y, 0});
            }
        }
        TestColumn();
    } else {
        canPut = false;
        if (pv) pv->gameObject()->SetActive(false);
    }
    transform()->SetPosition({P.x, P.y, 0});
    GroupDragEvent.Invoke(this);
}

void BlockGroup::OnMouseUp() {
    // A tap (no drag) picks the piece, or drops the picked one where it is aimed.
    if (PiecePicker* picker = PiecePicker::inst.get(); picker && picker->TapReleased(this)) return;
    GameField* f = Field();
    if (!f) {
        isClick = false;
        return;
    }
    const bool popup = f->hooks.isPopupShowing && f->hooks.isPopupShowing();
    const bool masked = f->hooks.isAdMasking && f->hooks.isAdMasking();
    if (popup || masked) {
        PutBack();
        return;
    }
    isClick = false;
    if (f->isMoving) return;
    for (Block* b : cubes) {
        b->SetTint(engine::Color::White());
        b->SetOrder(false);
    }
    if (canPut) {
        Drop();
    } else {
        // Let go over the board where it does not fit (or off the tutorial's column).
        if (f->putColumn != 0) f->PlaySound("drop_fail");
        ResetPosition();
    }
    if (f->preview) f->preview->gameObject()->SetActive(false);
}

void BlockGroup::OnMouseCancel() {
    // The gesture was broken off (the app went away, the touch was cancelled): nothing is
    // dropped, the piece goes back to its slot.
    if (isClick) PutBack();
}

void BlockGroup::BeginHold() {
    GameField* f = Field();
    if (!f) return;
    canPut = false;
    isClick = true;
    const int W = Width();
    moveOffset = (W % 2 == 0) ? 0.375f : 0.0f;
    if (f->preview) f->preview->size.x = static_cast<float>(W);
    previewOffset = W < 3 ? 0.0f : static_cast<float>(W - 2) * 0.74f;
    CreatePreviewBlockGroup();
    engine::Tweens::Rewind(transform());
    engine::Tweens::Kill(transform());
    transform()->SetLocalRotationZ(0);
    DownBlock();
}

void BlockGroup::TestColumn() {
    GameField* f = Field();
    if (!f) return;
    engine::SpriteRenderer* pv = f->preview.get();
    const int W = Width();
    canPut = true;
    if (pv) pv->color = engine::Color(1, 1, 1, 0.5f);
    // The rules say whether the piece fits there (a column off the board offers no room at all)
    // and whether the tutorial allows the column.
    const rules::Landing landing = f->Rules().Land(index, W == 3 ? f->putColumn - 1 : f->putColumn);
    if (!landing.room) {
        if (pv) pv->color = engine::Color(1, 0, 0, 0.5f);
        canPut = false;
    }
    if (landing.error == rules::Error::TutorialColumn) {
        if (pv) pv->gameObject()->SetActive(false);
        canPut = false;
    }
    if (!landing.fits()) canPut = false;
}

void BlockGroup::Drop() {
    // The board plays the drop (and the tutorial's next step) through the rules.
    GroupPutEvent.Invoke(this);
}

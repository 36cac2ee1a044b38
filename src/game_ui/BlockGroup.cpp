#include "game_ui/BlockGroup.h"

#include <algorithm>

#include "board/BoardScene.h"
#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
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

void BlockGroup::InitWithData(const MainProject::BlockGroupType* data) {
    if (!data) return;
    Data = data;
    DataColour = nullptr;
    isColour = false;
    GameField* f = Field();
    const std::array<ColorType, 3> set =
        f ? f->colors : std::array<ColorType, 3>{ColorType::Blue, ColorType::Purple, ColorType::Yellow};
    std::vector<ColorType> colours;
    for (int i = 0, n = data->CellCount(); i < n; ++i) colours.push_back(set[static_cast<size_t>(engine::Random::Range(0, 3))]);
    CorrectColors(data->id, colours, set);
    BuildCells(data->row, data->column, data->data, colours, true);
}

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
    DataColour = data;
    Data = nullptr;
    isColour = true;
    std::vector<ColorType> colours(static_cast<size_t>(data->CellCount()), ColorType::Colour);
    BuildCells(data->row, data->column, data->data, colours, true);
    if (psColour) psColour->SetActive(true);
}

namespace {

// The colours of a fresh piece being corrected, with the helpers every shape's rule uses.
struct ColourFix {
    int id;
    std::vector<ColorType>& col;
    const std::array<ColorType, 3>& set;
    int n = static_cast<int>(col.size());

    // The first colour of the set that differs from x (Blue if none does).
    ColorType Away(ColorType x) const {
        for (ColorType c : set)
            if (c != x) return c;
        return ColorType::Blue;
    }
    ColorType At(int i) const { return (i >= 0 && i < n) ? col[static_cast<size_t>(i)] : ColorType::None; }
    void Recolour(int i, ColorType x) {
        if (i >= 0 && i < n) col[static_cast<size_t>(i)] = Away(x);
    }
    void Need(int cells) const {
        if (n < cells) {
            engine::Log::Error("BlockGroup: shape " + std::to_string(id) + " has " + std::to_string(n) +
                               " cells; its colour rule reads " + std::to_string(cells));
        }
    }
    // The two scans over the cells in order; the holding one keeps a run of three.
    void Scan(bool holding, ColorType& X, int& count, int& start) const {
        X = col[0];
        count = 0;
        start = 0;
        for (int i = 0; i < n; ++i) {
            if (col[static_cast<size_t>(i)] == X) {
                count += 1;
            } else if (!holding || count <= 2) {
                X = col[static_cast<size_t>(i)];
                count = 1;
                start = i;
            }
        }
    }
};

// Shapes 13 and 14.
void FixHoldingRun(ColourFix& f) {
    ColorType X;
    int count = 0, start = 0;
    f.Scan(true, X, count, start);
    if (count == 3)
        f.Recolour(start + engine::Random::Range(0, 3), X);
    else if (count >= 4)
        f.Recolour(engine::Random::Range(1, 3), X);
}

void FixShape10(ColourFix& f) {
    f.Need(4);
    ColorType X = f.col[0];
    int count = 0;
    int p = 0;
    for (int i = 0; i < f.n; ++i) {
        if (f.col[static_cast<size_t>(i)] == X) {
            count += 1;
            p = i;
        }
        if (count >= 4) f.Recolour(3, X);
    }
    if (count == 3)
        f.Recolour(p, X);
    else if (count >= 4)
        f.Recolour(0, X);
    else if (f.At(1) == f.At(2) && f.At(2) == f.At(3))
        f.Recolour(3, f.At(1));
}

void FixShape11(ColourFix& f) {
    f.Need(4);
    ColorType X = f.col[0];
    int count = 1;
    for (int i = f.n - 1; i >= 1; --i) {
        if (f.col[static_cast<size_t>(i)] == X)
            count += 1;
        else if (count <= 2) {
            X = f.col[static_cast<size_t>(i)];
            count = 1;
        }
    }
    if (count >= 4)
        f.Recolour(3, X);
    else if (count == 3)
        f.Recolour(engine::Random::Range(2, 4), X);
}

void FixShape12(ColourFix& f) {
    f.Need(3);
    ColorType X = f.At(1);
    int count = 1;
    for (int i = 0; i < f.n; ++i) {
        if (i == 1) continue;
        if (f.col[static_cast<size_t>(i)] == X)
            count += 1;
        else if (count <= 2) {
            X = f.col[static_cast<size_t>(i)];
            count = 1;
        }
    }
    if (count == 3)
        f.Recolour(2, X);
    else if (count >= 4)
        f.Recolour(0, X);
}

void FixShape15(ColourFix& f) {
    f.Need(5);
    ColorType X;
    int count = 0, start = 0;
    f.Scan(true, X, count, start);
    if (count >= 4) {
        f.Recolour(2, X);
    } else if (count == 3 && f.At(0) == f.At(3)) {
        f.Recolour(2, X);
    } else if (count == 3) {
        const int s = start + engine::Random::Range(0, 3);
        const int target = s == 2 ? (start == 0 ? 1 : 3) : s;
        f.Recolour(target, X);
    } else {
        bool found = false;
        int target = 0;
        if (f.At(0) == f.At(2) && f.At(2) == f.At(4)) {
            X = f.At(0);
            target = 0;
            found = true;
        }
        if (f.At(0) == f.At(2) && f.At(2) == f.At(3)) {
            X = f.At(3);
            target = 3;
            found = true;
        }
        if (f.At(1) == f.At(2) && f.At(2) == f.At(4)) {
            X = f.At(4);
            target = 4;
            found = true;
        }
        if (found) f.Recolour(target, X);
    }
}

void FixShape16(ColourFix& f) {
    f.Need(6);
    auto at = [&f](int i) { return f.At(i); };
    if (at(0) == at(2) && (at(2) == at(3) || at(2) == at(4))) f.Recolour(0, at(0));
    if ((at(2) == at(3) && at(3) == at(5)) || (at(1) == at(3) && at(3) == at(5))) f.Recolour(5, at(5));
    if (at(0) == at(1) && at(1) == at(3)) f.Recolour(1, at(0));
    ColorType X = f.col[0];
    int k = 1, m = 0, breaks = 0;
    for (int i = 1; i < f.n; ++i) {
        const ColorType ci = f.col[static_cast<size_t>(i)];
        if (ci == X) {
            if (breaks < 2) k += 1;
        } else if (k >= 3) {
            if (i != f.n - 1) breaks += 1;
        } else {
            X = ci;
            k = 1;
            m = i;
        }
    }
    if (k == 3 && m >= 2) {
        f.Recolour(m + 2, X);
    } else if (k == 3 && m == 1) {
        f.Recolour(1, X);
    } else if (k == 3 && m == 0) {
        if (at(3) == at(4) && at(4) == at(5)) f.Recolour(5, at(5));
        f.Recolour(0, X);
    } else if (k >= 4) {
        f.Recolour(engine::Random::Range(2, 4), X);
    } else if (at(2) == at(4) && at(4) == at(5)) {
        X = at(2);
        if (m == 0 && at(3) == at(4) && at(4) == at(5)) f.Recolour(5, at(5));
        f.Recolour(4, X);
    }
}

// Every other shape: the first run of three or more in cell order loses one random cell of it.
void FixFirstRun(ColourFix& f) {
    ColorType X;
    int count = 0, start = 0;
    f.Scan(false, X, count, start);
    if (count >= 3) f.Recolour(start + engine::Random::Range(0, 3), X);
}

// The shapes whose cell order needs a rule of its own.
struct ColourRule {
    int shapeId;
    void (*fix)(ColourFix&);
};
constexpr ColourRule kColourRules[] = {
    {10, &FixShape10},    {11, &FixShape11}, {12, &FixShape12}, {13, &FixHoldingRun},
    {14, &FixHoldingRun}, {15, &FixShape15}, {16, &FixShape16},
};

}  // namespace

void BlockGroup::CorrectColors(int id, std::vector<ColorType>& col, const std::array<ColorType, 3>& set) {
    if (col.empty()) return;
    ColourFix f{id, col, set};
    for (const ColourRule& r : kColourRules) {
        if (r.shapeId == id) {
            r.fix(f);
            return;
        }
    }
    FixFirstRun(f);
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
            b->claimPass = -1;
            b->claimCount = 0;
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
    if (f->Data()->tutorialStep <= 5) tutorialStep = f->Data()->tutorialStep;
    canPut = false;
    isClick = true;
    const int W = Width();
    moveOffset = (W % 2 == 0) ? 0.375f : 0.0f;
    if (f->preview) f->preview->size.x = static_cast<float>(W);
    previewOffset = W < 3 ? 0.0f : static_cast<float>(W - 2) * 0.74f;
    columnMaxRow.fill(0);
    f->mapBlockList.ForEach([&](BoardPos k, Block* const&) {
        if (k.column >= 1 && k.column <= 9) {
            int& m = columnMaxRow[static_cast<size_t>(k.column - 1)];
            m = std::max(m, k.row);
        }
    });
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
    for (int i = 0; i < W; ++i) {
        const int j = W <= 2 ? f->putColumn + i : f->putColumn - 1 + i;
        // A column off the board (a pick of 0) offers no room at all.
        const int free = (j >= 1 && j <= 9) ? 10 - columnMaxRow[static_cast<size_t>(j - 1)] : -1;
        const int needRows = i < static_cast<int>(groupMaxRow.size()) ? groupMaxRow[static_cast<size_t>(i)] : 0;
        if (free < needRows) {
            if (pv) pv->color = engine::Color(1, 0, 0, 0.5f);
            canPut = false;
        }
    }
    int required = 0;
    switch (tutorialStep) {
        case 1: required = 5; break;
        case 2:
        case 5: required = 4; break;
        case 3: required = 6; break;
        default: break;
    }
    if (required != 0 && f->putColumn != required) {
        if (pv) pv->gameObject()->SetActive(false);
        canPut = false;
    }
}

void BlockGroup::Drop() {
    GameField* f = Field();
    if (!f) return;
    GroupPutEvent.Invoke(this);
    if (tutorialStep >= 1 && tutorialStep <= 5) {
        const int before = tutorialStep;
        f->Data()->tutorialStep += 1;
        tutorialStep += 1;
        if (before == 1) {
            if (f->hooks.tutorialStopAllAnim) f->hooks.tutorialStopAllAnim();
            f->StartCoroutine(f->WaitForGoStep());
        } else if (f->hooks.tutorialGoStep) {
            f->hooks.tutorialGoStep();
        }
    }
}

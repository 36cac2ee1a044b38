#include "game_ui/LandingPreview.h"

#include <algorithm>
#include <array>

#include "board/Block.h"
#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "game_ui/BlockGroup.h"

namespace {

constexpr float kPitch = 0.74f;
const engine::Color kColumnTint{1, 1, 1, 1};
const engine::Color kNoFitTint{1, 0.2f, 0.2f, 1};
// The held piece's cells while it does not fit where it is held.
const engine::Color kNoFitCells{1, 0.5f, 0.5f, 1};
constexpr float kMarkerAlpha = 0.7f;

// The mark of a cell in the look every other cell has (with its colour's symbol while symbols
// are shown).
std::string CellArt(ColorType c) {
    const std::string name = Block::CellArtName(c);
    return name.empty() ? "cell_rainbow" : name;
}

void Tint(BlockGroup* g, engine::Color c) {
    for (Block* b : g->cubes)
        if (engine::Exists(b)) b->SetTint(c);
}

}  // namespace

std::vector<BoardPos> LandingPreview::StopCells(const GameField* f, const BlockGroup* piece, int left) {
    if (!f || !piece) return {};
    // Where the rules would land it.
    const rules::Landing l = f->Rules().Land(piece->index, left);
    return {l.Cells().begin(), l.Cells().end()};
}

void LandingPreview::Awake() {
    GameField* f = GetComponent<GameField>();
    engine::Transform* parent = f && f->gameCenter ? f->gameCenter.get() : transform();
    auto* go = engine::GameObject::Create("landingColumns", parent);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Load("preview_column");
    sr->drawMode = engine::SpriteDrawMode::Sliced;
    // Over the board's frame, under its cells.
    sr->sortingOrder = -5;
    columns = sr;
    go->SetActive(false);
}

engine::SpriteRenderer* LandingPreview::Marker(size_t i) {
    while (markers.size() <= i) {
        GameField* f = GetComponent<GameField>();
        engine::Transform* parent = f && f->gameCenter ? f->gameCenter.get() : transform();
        auto* go = engine::GameObject::Create("landingCell" + std::to_string(markers.size()), parent);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sortingOrder = 0;
        // A bright rim over the colour, so the mark reads as "here", not as a cell.
        auto* rimGo = engine::GameObject::Create("rim", go->transform());
        auto* rim = rimGo->AddComponent<engine::SpriteRenderer>();
        rim->sprite = engine::Sprite::Load("cell_ghost");
        rim->sortingOrder = 0;
        markers.emplace_back(sr);
        go->SetActive(false);
    }
    return markers[i].get();
}

void LandingPreview::Hide() {
    shown = false;
    fits = false;
    cells.clear();
    if (columns) columns->gameObject()->SetActive(false);
    for (auto& m : markers)
        if (m) m->gameObject()->SetActive(false);
}

void LandingPreview::OnDisable() {
    Hide();
    if (reddened_) Tint(reddened_.get(), engine::Color::White());
    reddened_ = nullptr;
}

void LandingPreview::LateUpdate() {
    GameField* f = GetComponent<GameField>();
    BlockGroup* held = nullptr;
    if (f && !f->isMoving)
        for (BlockGroup* g : f->_cubeGroups)
            if (engine::Exists(g) && g->isClick) held = g;
    // A piece reddened before and let go (or sent home by a popup) gets its own colours back.
    if (reddened_ && reddened_.get() != held) {
        Tint(reddened_.get(), engine::Color::White());
        reddened_ = nullptr;
    }
    // Nothing held, not over the board, or a column the tutorial does not allow (it hides the
    // board's preview): nothing to show.
    const bool previewOn = f && f->preview && f->preview->gameObject()->activeSelf();
    if (!held || f->putColumn == 0 || !previewOn) {
        if (reddened_) {
            Tint(reddened_.get(), engine::Color::White());
            reddened_ = nullptr;
        }
        Hide();
        return;
    }
    const int W = held->Width();
    width = W;
    leftColumn = W == 3 ? f->putColumn - 1 : f->putColumn;
    fits = held->canPut;
    shown = true;

    // The columns, lit over the board's full height.
    const engine::Vector3 top = GameField::LocalCenter({1, leftColumn});
    const engine::Vector3 bottom = GameField::LocalCenter({Board::kRows, leftColumn + W - 1});
    if (columns) {
        columns->gameObject()->SetActive(true);
        columns->size = {static_cast<float>(W) * kPitch, static_cast<float>(Board::kRows) * kPitch};
        columns->color = fits ? kColumnTint : kNoFitTint;
        columns->transform()->SetLocalPosition({(top.x + bottom.x) * 0.5f, (top.y + bottom.y) * 0.5f, 0});
    }

    // The board's ghost cells wait under the bottom edge to rise on a drop; the marks above say
    // where they will stop, so the ghosts stay out of sight until then.
    for (Block* b : f->previewBlocks)
        if (engine::Exists(b)) b->SetTint(engine::Color{1, 1, 1, 0});

    cells = StopCells(f, held, leftColumn);
    size_t used = 0;
    if (fits) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].row < 1 || cells[i].row > Board::kRows) continue;
            engine::SpriteRenderer* m = Marker(used++);
            const ColorType colour =
                i < held->cubes.size() && engine::Exists(held->cubes[i]) ? held->cubes[i]->blockColor : ColorType::Colour;
            m->sprite = engine::Sprite::Load(CellArt(colour));
            m->color = engine::Color{1, 1, 1, kMarkerAlpha};
            m->transform()->SetLocalPosition(GameField::LocalCenter(cells[i]));
            m->gameObject()->SetActive(true);
        }
        if (reddened_) {
            Tint(reddened_.get(), engine::Color::White());
            reddened_ = nullptr;
        }
    } else {
        Tint(held, kNoFitCells);
        reddened_ = held;
    }
    for (size_t i = used; i < markers.size(); ++i)
        if (markers[i]) markers[i]->gameObject()->SetActive(false);
}

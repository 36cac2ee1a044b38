/*
 * Fills the effect hooks of a GameField, so the board can ask for bursts, trails, a camera shake
 * or a vibration without knowing how they are made. Wire installs the handlers and has to run
 * before the board calls these hooks. Particle objects come from the pool by template name and are
 * then placed on the field or on a cell. Trails and crush bursts are linked: a trail hung under a
 * cell is later found there by its name.
 */
#include "game_ui/BoardEffects.h"

#include <map>
#include <string>

#include "board/Block.h"
#include "board/GameField.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/pool/PoolManager.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/BurstEffect.h"
#include "game_ui/GameServices.h"
#include "game_ui/ShakeCamera.h"
#include "record/GameDataManager.h"

namespace BoardEffects {

// Writes `out` only when it returns true; for None the caller's colour stays untouched.
bool TrailTint(ColorType c, engine::Color& out) {
    switch (c) {
        case ColorType::Blue: out = engine::Color::FromBytes(0, 37, 135, 75); return true;
        case ColorType::Green: out = engine::Color::FromBytes(13, 138, 0, 75); return true;
        case ColorType::Purple: out = engine::Color::FromBytes(178, 0, 116, 75); return true;
        case ColorType::Red: out = engine::Color::FromBytes(171, 0, 0, 75); return true;
        case ColorType::Yellow: out = engine::Color::FromBytes(195, 116, 0, 75); return true;
        case ColorType::Colour: out = engine::Color::FromBytes(163, 54, 174, 100); return true;
        default: return false;
    }
}

namespace {
engine::GameObject* Take(const std::string& name, engine::Transform* parent) {
    return VektaFramework::PoolManager::Instance()->CreateObject(name, true, parent);
}
}  // namespace

void PlayCrushEffects(GameField* field, Block* block) {
    if (!field || !engine::Exists(block)) return;
    std::string name;
    // The second colour decides the burst: without one it follows blockColor and the cell's trail
    // goes too, otherwise it follows secondColor and the trail is left alone.
    if (block->secondColor == ColorType::None) {
        name = std::string("PS_BlockCrush_") + ColorTypeName(block->blockColor);
        if (engine::Transform* trail = block->transform()->Find("PS_BlockGroupTrail"))
            engine::Object::Destroy(trail->gameObject());
    } else {
        name = std::string("PS_SecondColor_") + ColorTypeName(block->secondColor);
    }
    engine::GameObject* fx = Take(name, field->transform());
    if (!fx) return;
    fx->transform()->SetPosition(block->transform()->position());
    fx->transform()->SetLocalScale({1, 1, 1});
    if (auto* b = fx->GetComponent<BurstEffect>()) b->Play();
}

// One cell per column, the one with the largest row, in ascending column order. Moved cells at
// rows 5 and 7 of column 3 give only the cell at row 7, so a stacked piece draws one trail per
// column.
std::vector<Block*> TrailCells(const std::vector<Block*>& moveBlocks) {
    std::map<int, Block*> lowest;
    for (Block* b : moveBlocks) {
        if (!engine::Exists(b)) continue;
        auto it = lowest.find(b->blockLocation.column);
        if (it == lowest.end() || b->blockLocation.row > it->second->blockLocation.row) lowest[b->blockLocation.column] = b;
    }
    std::vector<Block*> out;
    out.reserve(lowest.size());
    for (auto& [c, b] : lowest) out.push_back(b);
    return out;
}

void CreateBlockTrail(GameField* field, const std::vector<Block*>& moveBlocks) {
    if (!field) return;
    for (Block* b : TrailCells(moveBlocks)) {
        engine::GameObject* fx = Take("PS_BlockGroupTrail", b->transform());
        if (!fx) continue;
        // PlayCrushEffects searches the cell's children for exactly this name, so both strings
        // must change together.
        fx->SetName("PS_BlockGroupTrail");
        fx->transform()->SetLocalPosition({0, -0.3f, 0});
        if (auto* t = fx->GetComponent<BlockTrail>()) {
            t->widthMultiplier = field->gameFieldScale;
            engine::Color tint;
            if (TrailTint(b->blockColor, tint)) t->SetTint(tint);
        }
    }
}

void Wire(GameField* field) {
    if (!field) return;
    // The handlers outlive this call, so they hold a Ptr and test it each time they run.
    engine::Ptr<GameField> f = field;
    field->hooks.playCrushEffects = [f](Block* b) { PlayCrushEffects(f.get(), b); };
    field->hooks.createBlockTrail = [f](const std::vector<Block*>& cells) { CreateBlockTrail(f.get(), cells); };
    field->hooks.changeToColourEffect = [f](Piece* g) {
        if (!f || !engine::Exists(g)) return;
        if (engine::GameObject* fx = Take("PS_ChangeToColour", f->transform())) {
            fx->transform()->SetPosition(g->transform()->position());
            fx->transform()->SetLocalScale({1, 1, 1});
        }
    };
    field->hooks.shakeCamera = [](float duration, float power) {
        if (GameDataManager::Instance()->data->ReducesMotion()) return;  // the board keeps its rhythm, the camera stays
        if (ShakeCamera* s = ShakeCamera::OfMainCamera()) s->Play(0, duration, power);
    };
    field->hooks.vibrate = [](long long ms) {
        // Looked up at each call, so startVibrator may be set after Wire; while it is empty
        // nothing happens.
        if (gameHooks.startVibrator) gameHooks.startVibrator(ms);
    };
}

}  // namespace BoardEffects

/*
 * Runs the board's controller: its start-up state, the cells it borrows from the pool, the active
 * colour set and the offer of pieces under the board. Awake copies the settings and resets the
 * game counters, and OnEnable hooks the board to the drop event. An offer goes from the score to
 * shape ids, from there to Piece objects parented to the slots, and finally into the player record
 * through SaveOffer. Reads and writes of that record go through Data(), so it has to be available
 * before colours are set or pieces offered.
 */
#include "board/GameField.h"

#include <algorithm>

#include "board/Catalogue.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "framework/pool/PoolManager.h"
#include "record/GameDataManager.h"
#include "record/GameSetting.h"

using engine::Vector3;

// Compares the screen's aspect with 9:16, which is 0.5625. 1080 x 1920 gives 1, and the narrower
// 1080 x 2160 gives 0.5 / 0.5625, about 0.89, so the board shrinks along with the visible width. A
// screen without a size gives 1, which avoids dividing by zero.
float GameField::ScaleForScreen(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    return (static_cast<float>(width) / static_cast<float>(height)) / 0.5625f;
}

void GameField::FitToScreen() {
    gameFieldScale = ScaleForScreen(engine::Screen::width(), engine::Screen::height());
    transform()->SetLocalScale({gameFieldScale, gameFieldScale, 0});
}

GameField::GameField() {
    using C = ColorType;
    // The position in this list is what the record stores as colorIndex, so reordering the sets
    // would recolour saved games. Entries 1 and 6 hold the same colours, which makes that set
    // twice as likely in RandomColor.
    colorCombinationList = {
        {C::Blue, C::Purple, C::Yellow},  {C::Blue, C::Red, C::Yellow},   {C::Blue, C::Green, C::Yellow},
        {C::Green, C::Purple, C::Yellow}, {C::Blue, C::Green, C::Purple}, {C::Purple, C::Red, C::Yellow},
        {C::Blue, C::Red, C::Yellow},
    };
}

GameData* GameField::Data() {
    // A record owned by the board takes precedence over the player's, so the same rules can run
    // without touching the real one.
    if (record_) return record_.get();
    return GameDataManager::Instance()->data.get();
}

void GameField::Awake() {
    inst = this;
    const GameSetting* gs = GameSetting::Instance();
    timings.blockMoveCurve = gs->blockMoveCurve;
    timings.moveDelayTime = gs->moveDelayTime;
    timings.addNewLineDelay = gs->addNewLineDelay;
    timings.blockMoveA = gs->blockMoveA;
    timings.blockMoveB = gs->blockMoveB;
    timings.ReviveTimes = gs->ReviveTimes;
    // The world positions are taken before FitToScreen rescales the board: at a scale of 0.89, the
    // lower area's y of -5 would be read as about -4.45.
    if (blockContent) blockContentPos = blockContent->position();
    if (bottomBlock) bottomBlockPos = bottomBlock->position();
    FitToScreen();
    score = combo = maxCombo = destroyedBlocks = maxDestroyedBlocks = useRefreshTimes = useColourTimes = totalStep = 0;
    isRevival = false;
    reviveTimes = timings.ReviveTimes;
    canWatchAD = true;
}

void GameField::OnEnable() {
    // The subscription is kept while the component is disabled, so enabling it again must not add
    // a second one, or a single drop would be handled twice.
    if (subscribed_) return;
    subscribed_ = true;
    Piece::GroupPutEvent.Add(engine::Delegate<void(Piece*)>::Bind(this, &GameField::OnGroupPut));
}

void GameField::OnDestroy() {
    // The drop event outlives the board; a destroyed board must not be called again.
    if (subscribed_) Piece::GroupPutEvent.Remove(engine::Delegate<void(Piece*)>::Bind(this, &GameField::OnGroupPut));
    subscribed_ = false;
    // Another board may already have taken over inst in its Awake; only the current holder clears
    // it.
    if (inst.raw() == this) inst.reset();
}

void GameField::PlaySound(const std::string& key) {
    if (hooks.playSound) hooks.playSound(key);
}

engine::Camera* GameField::MainCamera() {
    // Looks the camera up again when the cached one is gone or switched off, for example after a
    // scene change.
    if (!mainCamera_ || !mainCamera_->isActiveAndEnabled()) mainCamera_ = engine::Camera::main();
    return mainCamera_.get();
}

int GameField::ColourProgress() const { return hooks.getColourProgress ? hooks.getColourProgress() : colourProgressFallback; }

// The getter and setter hooks belong together: with only one of them set, writes would go to one
// store and reads come from another.
void GameField::SetColourProgress(int value) {
    if (hooks.setColourProgress) {
        hooks.setColourProgress(value);
        return;
    }
    const int cap = MainProject::ColorBlockData::Instance()->colourProgressScore;
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs its bounds
    // in order.
    colourProgressFallback = std::clamp(value, 0, std::max(cap, 0));
}

// ---- queries ----

Block* GameField::CellAt(BoardPos p) const {
    Block* const* b = mapBlockList.Find(p);
    return b ? *b : nullptr;
}

void GameField::RecyclePreviewBlocks() {
    for (Block* b : previewBlocks) RecycleCell(b);
    previewBlocks.clear();
}

// Cells live in three places, the board, the offered pieces and the preview, and all three must be
// visited or some would keep the old look.
void GameField::RefreshCellLook() {
    mapBlockList.ForEach([](BoardPos, Block* b) {
        if (b) b->RefreshLook();
    });
    for (Piece* g : _cubeGroups.pieces())
        if (g)
            for (Block* b : g->cubes)
                if (b) b->RefreshLook();
    for (Block* b : previewBlocks)
        if (b) b->RefreshLook();
}

Piece* GameField::PieceAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_cubeGroups.pieces().size())) return nullptr;
    return _cubeGroups.pieces()[static_cast<size_t>(index)];
}

bool GameField::HasOfferedPiece() const {
    return std::any_of(_cubeGroups.pieces().begin(), _cubeGroups.pieces().end(), [](Piece* g) { return engine::Exists(g); });
}

Block* GameField::TakeCell(engine::Transform* parent) {
    Block* b = VektaFramework::PoolManager::Instance()->CreateObject<Block>(Block::kTemplate, true, nullptr);
    if (!b) {
        engine::Log::Error("GameField: the cell template \"Block\" is missing from the catalogue");
        auto* go = VektaFramework::PoolManager::Instance()->CreateObject(Block::kTemplate, true, nullptr);
        if (!go) return nullptr;
        Block::BuildTemplate(go);
        b = go->GetComponent<Block>();
    }
    // A pooled cell may still carry the rotation and claim marks of its last use, so these are
    // reset here. Position and colour are left for the caller to set.
    b->transform()->SetParent(parent, false);
    b->transform()->SetLocalRotationZ(0);
    b->claimPass = -1;
    b->claimCount = 0;
    return b;
}

void GameField::RecycleCell(Block* b) {
    if (!engine::Exists(b)) return;
    // Tweens are ended before the cell goes back to the pool; one left running would go on moving
    // the cell after it had been handed out again.
    engine::Tweens::Kill(b->transform(), true);
    VektaFramework::PoolMgrExternal::Recycle(b);
}

// ---- colour sets ----

void GameField::SetColorSet(int index) {
    // An unknown index falls back to set 0, and the corrected index is what gets written to the
    // record.
    if (index < 0 || index >= static_cast<int>(colorCombinationList.size())) {
        engine::Log::Error("GameField: colour set " + std::to_string(index) + " does not exist; using set 0");
        index = 0;
    }
    colors = colorCombinationList[static_cast<size_t>(index)];
    Data()->colorIndex = index;
}

// The 7 is the number of entries in colorCombinationList and has to change with it.
void GameField::RandomColor() { SetColorSet(engine::Random::Range(0, 7)); }

// Draws from the set's other two colours, or from all three when colorType is not in the set.
ColorType GameField::GetNewRandomColor(ColorType colorType) const {
    std::vector<ColorType> list(colors.begin(), colors.end());
    auto it = std::find(list.begin(), list.end(), colorType);
    if (it != list.end()) list.erase(it);
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

ColorType GameField::GetExceptColor(const std::vector<ColorType>& exceptColors) const {
    std::vector<ColorType> list(colors.begin(), colors.end());
    // Walks backwards so that erasing an entry does not shift those still to be checked.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (std::find(exceptColors.begin(), exceptColors.end(), list[static_cast<size_t>(i)]) != exceptColors.end())
            list.erase(list.begin() + i);
    if (list.empty()) {
        // Every colour of the set is excluded: nothing is left to draw from; keep to the set.
        engine::Log::Error("GameField: GetExceptColor excludes the whole colour set");
        return colors[static_cast<size_t>(engine::Random::Range(0, 3))];
    }
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// ---- the offer ----

std::array<const MainProject::BlockGroupType*, 3> GameField::GetFakeRandomValidBlocks() const {
    auto ids = MainProject::BlockTypeWeight::Instance()->GetWeight(score);
    auto* data = MainProject::BlockGroupsData::Instance();
    return {data->GetGroupData(ids[0]), data->GetGroupData(ids[1]), data->GetGroupData(ids[2])};
}

// Creates an empty piece in a slot; the caller still has to give it a shape and add it to the
// list. A slot number outside touchFields creates the piece without a parent.
Piece* GameField::CreatePiece(int slot) {
    engine::Transform* parent =
        slot >= 0 && slot < static_cast<int>(touchFields.size()) ? touchFields[static_cast<size_t>(slot)].get() : nullptr;
    engine::GameObject* go = engine::Prefabs::Instantiate(blockGroupTemplate, parent);
    if (!go) {
        engine::Log::Error("GameField: the piece template \"" + blockGroupTemplate + "\" is not registered");
        return nullptr;
    }
    auto* g = go->GetComponent<Piece>();
    if (!g) {
        engine::Log::Error("GameField: the piece template has no BlockGroup");
        // Without its component the new object would never be listed, so nothing else would remove
        // it.
        engine::Object::Destroy(go);
        return nullptr;
    }
    g->index = slot;
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalRotationZ(0);
    go->transform()->SetLocalScale({1, 1, 1});
    return g;
}

void GameField::ClearOffer() {
    for (Piece* g : _cubeGroups.pieces())
        if (engine::Exists(g)) g->Discard();
    _cubeGroups.pieces().clear();
}

void GameField::AutoSpawnGroup() {
    ClearOffer();
    for (auto& ps : psRefreshBlockGroup)
        if (ps) ps->SetActive(true);
    if (hooks.refreshOfferEffect) hooks.refreshOfferEffect();
    auto shapes = GetFakeRandomValidBlocks();
    const int step = Data()->tutorialStep;
    auto* data = MainProject::BlockGroupsData::Instance();
    // Tutorial steps replace the drawn shapes with fixed ones, and step 1 offers a single piece.
    if (step <= 5) {
        shapes[0] = data->GetGroupData(1);
        if (step == 1) {
            shapes[1] = shapes[2] = nullptr;
        } else {
            shapes[1] = data->GetGroupData(5);
            shapes[2] = data->GetGroupData(16);
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Slots without a shape are skipped, so a position in the list can differ from the slot.
        // If only slots 0 and 2 have shapes, the list holds two pieces whose index values are 0
        // and 2.
        if (!shapes[static_cast<size_t>(i)]) continue;
        Piece* g = CreatePiece(i);
        if (!g) continue;
        g->InitWithData(shapes[static_cast<size_t>(i)]);
        _cubeGroups.pieces().push_back(g);
    }
    // Overrides the colours once the cells exist. Rows of the table go by list position and
    // entries by cell order; the loops stop at the shorter side.
    if (step <= 5) {
        using C = ColorType;
        static const std::vector<std::vector<C>> kStep1 = {{C::Yellow}};
        static const std::vector<std::vector<C>> kLater = {
            {C::Green}, {C::Yellow, C::Green, C::Purple}, {C::Green, C::Yellow, C::Yellow, C::Green, C::Green, C::Yellow}};
        const auto& table = step == 1 ? kStep1 : kLater;
        for (size_t j = 0; j < _cubeGroups.pieces().size() && j < table.size(); ++j) {
            auto& cells = _cubeGroups.pieces()[j]->cubes;
            for (size_t k = 0; k < cells.size() && k < table[j].size(); ++k) cells[k]->SetColor(table[j][k]);
        }
    }
}

// Rewrites the saved offer from the live pieces. Every entry in the list must be a live piece,
// since none is checked for null here.
void GameField::SaveOffer() {
    GameData* d = Data();
    d->blockGroupList.clear();
    for (Piece* g : _cubeGroups.pieces()) {
        std::vector<ColorType> cs;
        for (Block* b : g->cubes) cs.push_back(b->blockColor);
        d->SaveBlockGroupInfo(g->index, g->ShapeId(), cs);
    }
}

void GameField::RefreshGroups() {
    // AutoSpawnGroup changes only the pieces on screen, so the record is brought up to date
    // straight afterwards.
    AutoSpawnGroup();
    SaveOffer();
    Data()->useRefreshTimes = useRefreshTimes;
}

void GameField::ChangeGroupToColour() {
    if (_cubeGroups.pieces().empty()) {
        // Pressed between the last drop of an offer and the next offer: nothing to convert.
        engine::Log::Warning("GameField: no offered piece to turn into a rainbow piece");
        return;
    }
    GameData* d = Data();
    const bool tutorial = d->tutorialStep == 4;
    auto* rainbow = MainProject::ColorBlockData::Instance();
    // The rainbow shape is drawn before any piece is removed, so a failed draw leaves the offer
    // intact. At tutorial step 4 both the shape and the replaced piece are fixed to the first
    // entry.
    MainProject::ColorBlockGroupType* entry = tutorial ? rainbow->GetGroupData(0) : rainbow->GetGroupData();
    if (!entry) {
        engine::Log::Error("GameField: no rainbow shape could be drawn; the offer stays as it is");
        return;
    }
    const int p = tutorial ? 0 : engine::Random::Range(0, static_cast<int>(_cubeGroups.pieces().size()));
    Piece* old = _cubeGroups.pieces()[static_cast<size_t>(p)];
    // The slot is read before the piece is discarded. Erasing and inserting at p then keeps the
    // list order, and the new piece sits where the old one was.
    const int slot = old->index;
    old->Discard();
    _cubeGroups.pieces().erase(_cubeGroups.pieces().begin() + p);
    Piece* g = CreatePiece(slot);
    if (g) {
        g->CreateColourGroup(entry);
        if (tutorial) d->tutorialStep += 1;
        if (hooks.changeToColourEffect) hooks.changeToColourEffect(g);
        _cubeGroups.pieces().insert(_cubeGroups.pieces().begin() + p, g);
    }
    // Reached by the step from 4 to 5 just above, and also when the tutorial already stood at 5.
    if (d->tutorialStep == 5 && hooks.tutorialGoStep) hooks.tutorialGoStep();
    // Saved even when no new piece could be created, so the record matches the pieces that remain.
    SaveOffer();
    d->lastColorProgress = ColourProgress();
    d->useColourTimes = useColourTimes;
}

// Writing the unfinished game into the record and rebuilding it from there.
#include <algorithm>
#include <array>
#include <sstream>

#include "board/Catalogue.h"
#include "board/GameField.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"

Block* GameField::PlaceCell(BoardPos p, ColorType color, ColorType second) {
    Block* b = TakeCell(gameCenter.get());
    if (!b) return nullptr;
    b->transform()->SetLocalPosition(LocalCenter(p));
    b->transform()->SetLocalScale({1, 1, 0});
    b->SetTint(engine::Color::White());
    b->blockLocation = p;
    b->SetColor(color);
    if (second == ColorType::None) {
        b->ShowSecondMarker(false);
        b->secondColor = ColorType::None;
    } else {
        b->ShowSecondMarker(true);
        b->SetSecondColor(second);
    }
    if (Block* old = CellAt(p)) RecycleCell(old);
    mapBlockList.Set(p, b);
    return b;
}

void GameField::SaveData() {
    GameData* d = Data();
    d->mapBlockList.clear();
    mapBlockList.ForEach(
        [&](BoardPos k, Block* const& b) { d->SaveMapBlockInfo(k.row, k.column, b->blockColor, b->secondColor); });
    SaveOffer();
    d->score = score;
    d->lastColorProgress = ColourProgress();
    d->SetLastStartTime(startTime);
    d->maxCombo = maxCombo;
    d->maxDestroyBlocks = maxDestroyedBlocks;
    d->isShowBestAnim = isShowBestAnim;
    d->useRefreshTimes = useRefreshTimes;
    d->useColourTimes = useColourTimes;
    d->totalStep = totalStep;
    d->isRevival = isRevival;
    d->reviveTimes = reviveTimes;
    d->isLost = isLost;
}

void GameField::ClearData() {
    GameData* d = Data();
    d->mapBlockList.clear();
    d->blockGroupList.clear();
    d->score = 0;
    d->lastColorProgress = 0;
    d->isShowBestAnim = false;
    d->scoreAdIndex = 0;
    d->reviveTimes = -1;
    d->isLost = false;
}

void GameField::ClearMap() {
    for (auto& [k, b] : mapBlockList.Entries()) RecycleCell(b);
    mapBlockList.Clear();
    putBlockGroup.clear();
    Data()->mapBlockList.clear();
}

static_assert(GameData::kBoardRows == Board::kRows && GameData::kBoardColumns == Board::kColumns,
              "the record checks saved boards of the board's size");

void GameField::ReloadLastGame() {
    GameData* d = Data();
    maxCombo = d->maxCombo;
    maxDestroyedBlocks = d->maxDestroyBlocks;
    isShowBestAnim = d->isShowBestAnim;
    useRefreshTimes = d->useRefreshTimes;
    useColourTimes = d->useColourTimes;
    totalStep = d->totalStep;
    isRevival = d->isRevival;
    // Revivals already used in this game stay used (a record from before they were kept has the
    // full allowance; a lowered allowance caps what is left).
    reviveTimes = d->reviveTimes < 0 ? timings.ReviveTimes : std::min(d->reviveTimes, timings.ReviveTimes);
    isLost = d->isLost;
    SetColorSet(d->colorIndex);
    std::array<bool, static_cast<size_t>(Board::kRows * Board::kColumns)> taken{};
    size_t skipped = 0;
    for (const MapBlockInfo& c : d->mapBlockList) {
        // Saved data comes from outside: a cell off the board, with an unknown colour or at a
        // position already filled is dropped.
        if (!Board::InRange({c.row, c.col}) || ToInt(c.blockColor) < 0 || ToInt(c.blockColor) > 5 ||
            taken[static_cast<size_t>((c.row - 1) * Board::kColumns + (c.col - 1))]) {
            if (skipped++ == 0)
                engine::Log::Error("GameField: a saved cell at (" + std::to_string(c.row) + ", " + std::to_string(c.col) +
                                   ") is not a board cell or repeats one; skipped (and any more like it)");
            continue;
        }
        taken[static_cast<size_t>((c.row - 1) * Board::kColumns + (c.col - 1))] = true;
        ColorType second = c.secondColor;
        if (ToInt(second) < 0 || ToInt(second) > 6 || second == ColorType::Colour) second = ColorType::None;
        PlaceCell({c.row, c.col}, c.blockColor, second);
    }
    ClearOffer();
    for (const BlockGroupInfo& p : d->blockGroupList) {
        if (p.touchFieldIndex < 0 || p.touchFieldIndex > 2) {
            engine::Log::Error("GameField: a saved piece names slot " + std::to_string(p.touchFieldIndex) + "; skipped");
            continue;
        }
        const bool rainbow = !p.colors.empty() && p.colors.front() == ColorType::Colour;
        const MainProject::ColorBlockGroupType* ce = nullptr;
        const MainProject::BlockGroupType* oe = nullptr;
        if (rainbow)
            ce = MainProject::ColorBlockData::Instance()->GetGroupData(p.id);
        else
            oe = MainProject::BlockGroupsData::Instance()->GetGroupData(p.id);
        if (!ce && !oe) {
            engine::Log::Error("GameField: a saved piece has the unknown id " + std::to_string(p.id) + "; skipped");
            continue;
        }
        Piece* g = CreatePiece(p.touchFieldIndex);
        if (!g) continue;
        if (ce)
            g->CreateColourGroup(ce);
        else
            g->CreateReloadGroup(oe, p.colors);
        _cubeGroups.pieces().push_back(g);
    }
    SetColourProgress(d->lastColorProgress);
    score = d->score;
    startTime = d->LastStartTime();
    if (hooks.setScore) hooks.setScore();
}

void GameField::PrintMapList() const {
    std::ostringstream out;
    mapBlockList.ForEach([&](BoardPos k, Block* const& b) {
        out << "row:" << k.row << ",col:" << k.column << ",  Block:  row:" << b->blockLocation.row << ",col"
            << b->blockLocation.column << ",color" << ColorTypeName(b->blockColor) << "\n";
    });
    engine::Log::Debug(out.str());
}

engine::Co GameField::WaitForGoStep() {
    co_await engine::WaitForSeconds(2.0f);
    if (hooks.tutorialGoStep) hooks.tutorialGoStep();
}

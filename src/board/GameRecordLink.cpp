/*
 * Keeps two records in step by a three-way comparison: the player record, the board's record and
 * agreed_, the last values on which the two matched. PullAll makes the shared fields of all three
 * equal; after that Sync finds which side moved away from agreed_, copies that value to the other
 * side and advances agreed_. A board-side change of a field marked as saved, or of either list,
 * also leads to a write through GameDataManager. The helpers at the top convert and compare the
 * cell and piece lists, whose element types differ between the two records.
 */
#include "board/GameRecordLink.h"

#include "board/GameField.h"
#include "engine/Log.h"
#include "record/GameData.h"
#include "record/GameDataManager.h"

namespace {

// Looked up afresh on each call and not kept, so a replaced record is picked up; null when there
// is no manager or it holds no data.
GameData* Player() {
    auto* m = GameDataManager::Instance();
    return m ? m->data.get() : nullptr;
}

std::vector<BoardCellInfo> ToBoard(const std::vector<MapBlockInfo>& in) {
    std::vector<BoardCellInfo> out;
    out.reserve(in.size());
    for (const auto& c : in) out.push_back({c.row, c.col, c.blockColor, c.secondColor});
    return out;
}
std::vector<MapBlockInfo> ToPlayer(const std::vector<BoardCellInfo>& in) {
    std::vector<MapBlockInfo> out;
    out.reserve(in.size());
    for (const auto& c : in) out.push_back({c.row, c.col, c.blockColor, c.secondColor});
    return out;
}
std::vector<BoardPieceInfo> ToBoard(const std::vector<BlockGroupInfo>& in) {
    std::vector<BoardPieceInfo> out;
    for (const auto& p : in) out.push_back({p.touchFieldIndex, p.id, p.colors});
    return out;
}
std::vector<BlockGroupInfo> ToPlayer(const std::vector<BoardPieceInfo>& in) {
    std::vector<BlockGroupInfo> out;
    for (const auto& p : in) out.push_back({p.touchFieldIndex, p.id, p.colors});
    return out;
}

// Compares position by position, so the same cells in another order count as a change. The size
// test comes first because the loop indexes both lists with one counter.
bool SameCells(const std::vector<BoardCellInfo>& a, const std::vector<BoardCellInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].row != b[i].row || a[i].col != b[i].col || a[i].blockColor != b[i].blockColor ||
            a[i].secondColor != b[i].secondColor)
            return false;
    return true;
}
// Takes the player's list as it stands, which spares Sync a conversion for each comparison.
bool SameCells(const std::vector<MapBlockInfo>& a, const std::vector<BoardCellInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].row != b[i].row || a[i].col != b[i].col || a[i].blockColor != b[i].blockColor ||
            a[i].secondColor != b[i].secondColor)
            return false;
    return true;
}
bool SamePieces(const std::vector<BoardPieceInfo>& a, const std::vector<BoardPieceInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].touchFieldIndex != b[i].touchFieldIndex || a[i].id != b[i].id || a[i].colors != b[i].colors)
            return false;
    return true;
}
bool SamePieces(const std::vector<BlockGroupInfo>& a, const std::vector<BoardPieceInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].touchFieldIndex != b[i].touchFieldIndex || a[i].id != b[i].id || a[i].colors != b[i].colors)
            return false;
    return true;
}

// The scalar fields both records share. `saved` marks the fields of the saved game: a change of
// one of them is written to storage at once.
#define TS_SHARED_FIELDS(X)        \
    X(score, true)                 \
    X(bestScore, true)             \
    X(tutorialStep, true)          \
    X(totalSocre, false)           \
    X(isOpenShake, false)          \
    X(round, true)                 \
    X(colorIndex, true)            \
    X(lastColorProgress, true)     \
    X(lastStartTime, true)         \
    X(maxCombo, true)              \
    X(maxDestoryBlocks, true)      \
    X(useRefreshTimes, true)       \
    X(useColourTimes, true)        \
    X(totalStep, true)             \
    X(isRevival, true)             \
    X(isShowBestAnim, true)        \
    X(ScoreADindex, false)

}  // namespace

void GameRecordLink::CopyToBoard(const GameData& from, BoardRecord& to) {
// The flag s is ignored here, so the fields marked false are copied as well.
#define X(f, s) to.f = from.f;
    TS_SHARED_FIELDS(X)
#undef X
    to.mapBlockList = ToBoard(from.mapBlockList);
    to.blockGroupList = ToBoard(from.blockGroupList);
}

void GameRecordLink::CopyToPlayer(const BoardRecord& from, GameData& to) {
#define X(f, s) to.f = from.f;
    TS_SHARED_FIELDS(X)
#undef X
    to.mapBlockList = ToPlayer(from.mapBlockList);
    to.blockGroupList = ToPlayer(from.blockGroupList);
}

BoardRecord* GameRecordLink::Board() const {
    // A GameField on the same object is preferred to the shared instance.
    GameField* f = GetComponent<GameField>();
    if (!f) f = GameField::inst.get();
    return f ? f->Data() : nullptr;
}

void GameRecordLink::Awake() { PullAll(); }

void GameRecordLink::PullAll() {
    BoardRecord* b = Board();
    GameData* p = Player();
    if (!b || !p) return;
    CopyToBoard(*p, *b);
    // Taken after the copy, so the next Sync does not mistake the initial load for a change.
    agreed_ = *b;
    pulled_ = true;
}

bool GameRecordLink::Sync() {
    BoardRecord* b = Board();
    GameData* p = Player();
    if (!b || !p) return false;
    // Still needed when Awake found a record missing: without a first pull, the player's values
    // would be compared with a default agreed_.
    if (!pulled_) PullAll();
    bool savedChanged = false;
// The player's side is tested first and wins when both moved. With agreed score 10, player 0 and
// board 15, the board gets 0 and its 15 is dropped; with the player still at 10, the player gets
// 15 and a write is due.
#define X(f, s)                                   \
    if (p->f != agreed_.f) {                      \
        b->f = p->f;                              \
        agreed_.f = p->f;                         \
    } else if (b->f != agreed_.f) {               \
        p->f = b->f;                              \
        agreed_.f = b->f;                         \
        if (s) savedChanged = true;               \
    }
    TS_SHARED_FIELDS(X)
#undef X
    if (!SameCells(p->mapBlockList, agreed_.mapBlockList)) {
        b->mapBlockList = ToBoard(p->mapBlockList);
        agreed_.mapBlockList = b->mapBlockList;
    } else if (!SameCells(b->mapBlockList, agreed_.mapBlockList)) {
        p->mapBlockList = ToPlayer(b->mapBlockList);
        agreed_.mapBlockList = b->mapBlockList;
        // The lists carry no flag: a board-side change of either one counts as a change of the
        // saved game.
        savedChanged = true;
    }
    if (!SamePieces(p->blockGroupList, agreed_.blockGroupList)) {
        b->blockGroupList = ToBoard(p->blockGroupList);
        agreed_.blockGroupList = b->blockGroupList;
    } else if (!SamePieces(b->blockGroupList, agreed_.blockGroupList)) {
        p->blockGroupList = ToPlayer(b->blockGroupList);
        agreed_.blockGroupList = b->blockGroupList;
        savedChanged = true;
    }
    // Fields marked false, such as totalSocre, have been exchanged by now, but alone they cause no
    // write.
    if (!savedChanged) return false;
    if (!GameDataManager::Instance()->Save()) {
        engine::Log::Error("GameRecordLink: the player record could not be written; it stays in memory");
        return false;
    }
    ++writes_;
    return true;
}

void GameRecordLink::LateUpdate() { Sync(); }

void GameRecordLink::OnApplicationPause(bool paused) {
    if (paused) Sync();
}

void GameRecordLink::OnApplicationQuit() { Sync(); }

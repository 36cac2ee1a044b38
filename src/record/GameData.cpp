/*
 * Keeps the player's saved record usable and changes the parts of it that carry rules. Repair
 * brings values read from storage back into range, drops list entries that cannot be used and adds
 * a message for what it corrects. The setters for refreshes and diamonds write the field first and
 * then raise DataChanged(), while the purchase and vibration methods keep related fields
 * consistent. Diamond and advert changes are also reported, through recordHooks where a hook is
 * set and directly through TrackHelper otherwise. PutGameAside and TakeGameBack work as a pair,
 * moving the unfinished game out of the record and back again.
 */
#include "record/GameData.h"

#include <algorithm>
#include <array>
#include <limits>

#include "data/DataFields.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/AdManager.h"
#include "platform/PlatformDataHelper.h"
#include "platform/TrackHelper.h"

TS_DATA_RECORD_IMPL(GameData)

void GameData::Repair(VektaFramework::Repairs& r) {
    using VektaFramework::KeepWithin;
    constexpr std::int32_t kCount = kMaxCount;
    KeepWithin(r, "score", score, 0, kMaxScore);
    KeepWithin(r, "bestScore", bestScore, 0, kMaxScore);
    KeepWithin(r, "tutorialStep", tutorialStep, 1, kTutorialDone);
    KeepWithin(r, "refreshTimes", refreshTimes, 0, kCount);
    KeepWithin(r, "nowRefreshTimes", nowRefreshTimes, 0, kCount);
    KeepWithin(r, "round", round, 0, kCount);
    KeepWithin(r, "todayVideoTimes", todayVideoTimes, 0, kCount);
    // The name given here is the stored key as VisitFields spells it, not the C++ member's name,
    // so the two spellings have to stay the same.
    KeepWithin(r, "totalSocre", totalScore, std::int64_t{0}, std::numeric_limits<std::int64_t>::max());
    KeepWithin(r, "diamond", diamond, 0, kCount);
    KeepWithin(r, "dayFreeTimes", dayFreeTimes, 0, kCount);
    KeepWithin(r, "colorIndex", colorIndex, 0, kColorSets - 1);
    KeepWithin(r, "lastColorProgress", lastColorProgress, 0, kMaxScore);
    KeepWithin(r, "maxCombo", maxCombo, 0, kCount);
    KeepWithin(r, "maxDestoryBlocks", maxDestroyBlocks, 0, kBoardRows * kBoardColumns);
    KeepWithin(r, "useRefreshTimes", useRefreshTimes, 0, kCount);
    KeepWithin(r, "useColourTimes", useColourTimes, 0, kCount);
    KeepWithin(r, "totalStep", totalStep, 0, kCount);
    KeepWithin(r, "ScoreADindex", scoreAdIndex, 0, kCount);
    // The lower bound is -1 and not 0, because -1 stands for the full allowance; raising it to 0
    // would leave the resumed game without revivals.
    KeepWithin(r, "reviveTimes", reviveTimes, -1, kCount);
    KeepWithin(r, "weekBestScore", weekBestScore, 0, kMaxScore);
    KeepWithin(r, "reduceMotion", reduceMotion, -1, 1);
    KeepWithin(r, "saveCount", saveCount, std::int64_t{0}, std::numeric_limits<std::int64_t>::max());

    // A date the reader cannot use counts as long ago (no daily limit, no cool-down waits on it).
    const std::pair<const char*, std::string*> dates[] = {
        {"lastShowEvaluate", &lastShowEvaluate},     {"lastPlayTime", &lastPlayTime},   {"lastOpenShopDate", &lastOpenShopDate},
        {"lastRewardFreeTime", &lastRewardFreeTime}, {"lastStartTime", &lastStartTime}, {"weekBestStart", &weekBestStart}};
    // Each entry points at the record's own string, so writing through `text` changes the record.
    // The message is built first, while the bad text is still there, and quotes at most 40
    // characters of it.
    for (const auto& [name, text] : dates) {
        engine::DateTime d;
        if (engine::DateTime::TryParse(*text, d)) continue;
        r.push_back(std::string("member \"") + name + "\" holds the unreadable date \"" + text->substr(0, 40) + "\"; set to " +
                    kLongAgo);
        *text = kLongAgo;
    }

    // Packs whose first-purchase bonus was granted: each pack once.
    std::vector<std::int32_t> packs;
    // With five packs, a stored list of 1, 1, 7 becomes just 1: the second 1 is reported as a
    // repeat and 7 as a pack that is not sold.
    for (std::int32_t i : rewardDiamondList) {
        if (i < 0 || i >= kDiamondPacks || std::find(packs.begin(), packs.end(), i) != packs.end()) {
            r.push_back("member \"rewardDiamondList\" names the pack " + std::to_string(i) +
                        (i < 0 || i >= kDiamondPacks ? ", which the shop does not sell" : " twice") + "; the entry is left out");
            continue;
        }
        packs.push_back(i);
    }
    rewardDiamondList = std::move(packs);

    // Granted purchases: each id once, at most the newest kMaxGrantedPurchases.
    std::vector<std::string> granted;
    // Strings are moved out of the old list, but its element count stays the same, which the size
    // comparison below relies on.
    for (auto& id : grantedPurchases)
        if (!id.empty() && std::find(granted.begin(), granted.end(), id) == granted.end()) granted.push_back(std::move(id));
    // New ids are appended at the end, so the surplus is cut from the front: of 203 distinct ids
    // the first 3 go.
    if (granted.size() > kMaxGrantedPurchases)
        granted.erase(granted.begin(), granted.begin() + static_cast<std::ptrdiff_t>(granted.size() - kMaxGrantedPurchases));
    if (granted.size() != grantedPurchases.size())
        r.push_back("member \"grantedPurchases\" repeats or overflows; each purchase id is kept once");
    // Assigned even when nothing was dropped, since the loop above has already moved the strings
    // out of the old list.
    grantedPurchases = std::move(granted);

    if (pendingRuns.size() > kMaxPendingRuns) {
        r.push_back("member \"pendingRuns\" holds " + std::to_string(pendingRuns.size()) +
                    " finished games waiting for the server; the " + std::to_string(kMaxPendingRuns) + " newest are kept");
        // The list runs from oldest to newest, so with 18 entries the first 2 are erased and the
        // last 16 stay.
        pendingRuns.erase(pendingRuns.begin(), pendingRuns.end() - static_cast<std::ptrdiff_t>(kMaxPendingRuns));
    }

    // One cell per position, in the stored order (the first one wins). Checked with a grid, so a
    // damaged save with very many cells costs one pass.
    std::array<bool, static_cast<size_t>(kBoardRows * kBoardColumns)> taken{};
    size_t offBoard = 0, repeated = 0, colourless = 0;
    std::vector<MapBlockInfo> kept;
    kept.reserve(std::min(mapBlockList.size(), taken.size()));
    for (MapBlockInfo& c : mapBlockList) {
        if (c.row < 1 || c.row > kBoardRows || c.col < 1 || c.col > kBoardColumns) {
            ++offBoard;
            continue;
        }
        // Tested before the position is marked as taken, so a cell without a colour cannot push
        // out a coloured one stored later for the same place.
        if (c.blockColor == ColorType::None) {
            ++colourless;
            continue;
        }
        // Rows and columns count from 1, the grid from 0: row 10, column 9 gives 9 * 9 + 8 = 89,
        // the last of 90 entries. The range check above must come first, or this would index
        // outside the array.
        bool& slot = taken[static_cast<size_t>((c.row - 1) * kBoardColumns + (c.col - 1))];
        if (slot) {
            ++repeated;
            continue;
        }
        slot = true;
        // A rainbow second colour means nothing: the cell is a one-colour cell.
        if (c.secondColor == ColorType::Colour) c.secondColor = ColorType::None;
        // The cell is copied, not moved away, and `c` refers to the stored cell. When nothing is
        // dropped, mapBlockList therefore stays in place with its second colours already
        // corrected.
        kept.push_back(c);
    }
    if (offBoard || repeated || colourless) {
        r.push_back("member \"mapBlockList\" lists " + std::to_string(offBoard) + " cell(s) off the board, " +
                    std::to_string(colourless) + " without a colour and " + std::to_string(repeated) +
                    " more at a position already taken; they are left out");
        mapBlockList = std::move(kept);
    }

    // One piece per offer slot, each with a colour for its cells.
    std::array<bool, 3> slots{};
    std::vector<BlockGroupInfo> pieces;
    size_t dropped = 0;
    for (BlockGroupInfo& p : blockGroupList) {
        // The range tests stand before the lookup in `slots` because the index is used unchecked
        // there. A piece rejected for its id or missing colours does not occupy its slot, so a
        // later valid piece may still take it.
        if (p.touchFieldIndex < 0 || p.touchFieldIndex > 2 || slots[static_cast<size_t>(p.touchFieldIndex)] || p.id < 0 ||
            p.colors.empty()) {
            ++dropped;
            continue;
        }
        slots[static_cast<size_t>(p.touchFieldIndex)] = true;
        pieces.push_back(std::move(p));
    }
    if (dropped) {
        r.push_back("member \"blockGroupList\" lists " + std::to_string(dropped) +
                    " piece(s) outside the three offer slots, repeating a slot or without colours; they are left out");
    }
    // Needed even when no piece was dropped, because the accepted ones were moved out of the old
    // list.
    blockGroupList = std::move(pieces);
    RepairPlaySettings(r);
}

void GameData::RepairPlaySettings(VektaFramework::Repairs& r) {
    // Not one of the setting's values: the default, which plays as the game did before.
    auto reset = [&r](const char* name, std::int32_t& field, std::int32_t to) {
        // The message is written before the assignment so that it shows the rejected value.
        r.push_back(std::string("member \"") + name + "\" holds " + std::to_string(field) +
                    ", which is not one of its settings; set to " + std::to_string(to));
        field = to;
    };
    // Accepts 500, 1000 and so on up to 3000. A stored 1250 is within the limits but leaves 250
    // over a step, so it becomes 1500.
    if (scanMs < kScanMsMin || scanMs > kScanMsMax || scanMs % kScanMsStep != 0) reset("scanMs", scanMs, kScanMsDefault);
    if (!IsTextSize(textSize)) reset("textSize", textSize, 100);
    if (vibration < -1 || vibration > kVibrationStrong) reset("vibration", vibration, -1);
}

// Nothing is checked or replaced here. If a position is saved twice, Repair keeps the earlier
// entry, so cells of an old board must be cleared before a new one is saved.
void GameData::SaveMapBlockInfo(int row, int col, ColorType blockColor, ColorType secondColor) {
    MapBlockInfo info;
    info.row = row;
    info.col = col;
    info.blockColor = blockColor;
    info.secondColor = secondColor;
    mapBlockList.push_back(info);
}

void GameData::SaveBlockGroupInfo(int touchFieldIndex, int id, std::vector<ColorType> colors) {
    BlockGroupInfo info;
    info.touchFieldIndex = touchFieldIndex;
    info.id = id;
    info.colors = std::move(colors);
    blockGroupList.push_back(std::move(info));
}

std::int32_t GameData::AddCount(std::int32_t value, long long add) {
    // Both fit in 64 bits with room to spare: the sum cannot overflow before it is clamped.
    const long long sum = static_cast<long long>(value) + std::clamp<long long>(add, -kMaxCount - 1LL, kMaxCount);
    // A count of 5 with -8 added gives -3 and is returned as 0; a sum above kMaxCount is returned
    // as kMaxCount.
    return static_cast<std::int32_t>(std::clamp<long long>(sum, 0, kMaxCount));
}

// Stores the value as given; the limits are applied by AddRefreshTimes, which passes it through
// AddCount first.
void GameData::SetRefreshTimes(int value) {
    refreshTimes = value;
    DataChanged();
}

void GameData::SetDiamond(int value) {
    if (value > diamond) {
        // The growth has to be taken before `diamond` is overwritten: going from 100 to 130
        // reports 30. Subtracting in 64 bits keeps the difference from overflowing when the old
        // value is negative.
        const int increase = static_cast<int>(std::min<long long>(static_cast<long long>(value) - diamond, kMaxCount));
        if (recordHooks.diamondTotal)
            recordHooks.diamondTotal(increase);
        else
            TrackHelper::DiamondTotal(increase);
    }
    diamond = value;
    DataChanged();
    if (recordHooks.diamond)
        recordHooks.diamond(diamond);
    else
        TrackHelper::Diamond(diamond);
}

// Passing false only clears the flag. Each call with true notifies the advert manager, if one
// exists, and reports the removal again, even if the flag was already set.
void GameData::SetIsNoAd(bool value) {
    isNoAd = value;
    if (!value) return;
    // Bought: the banner goes now, not at the next start.
    if (VektaFramework::AdManager::HasInstance()) VektaFramework::AdManager::Instance()->OnAdvertsRemoved();
    if (recordHooks.isRemoveAd)
        recordHooks.isRemoveAd(true);
    else
        TrackHelper::IsRemoveAd(true);
}

// A balance equal to the cost is enough and leaves 0. On a shortfall the balance is untouched, and
// a popup opens only if its hook is set; the result is false either way.
bool GameData::PurchasingDiamond(int cost) {
    if (diamond < cost) {
        const bool purchasable =
            recordHooks.isPurchaseValid ? recordHooks.isPurchaseValid() : VektaFramework::PlatformDataHelper::IsPurchaseValid();
        if (purchasable) {
            if (recordHooks.showShopPopup) recordHooks.showShopPopup();
        } else if (recordHooks.showFreeDiamondPopup) {
            recordHooks.showFreeDiamondPopup();
        }
        return false;
    }
    SetDiamond(diamond - cost);
    return true;
}

// `field` serves only the log message. The stored text is left as it is, so an unreadable date is
// logged again at each read until it is replaced.
engine::DateTime GameData::ReadDate(const std::string& text, const char* field) {
    engine::DateTime d;
    if (engine::DateTime::TryParse(text, d)) return d;
    engine::Log::Error(std::string("GameData.") + field + " holds the unreadable date \"" + text + "\"; treating it as long ago");
    return engine::DateTime::MinValue();
}

bool GameData::ReducesMotion() const {
    if (reduceMotion == 0 || reduceMotion == 1) return reduceMotion == 1;
    // Where the platform gives no preference, motion stays on.
    return engine::Application::prefersReducedMotion().value_or(false);
}

std::int32_t GameData::VibrationStrength() const {
    if (vibration >= kVibrationOff && vibration <= kVibrationStrong) return vibration;
    return isOpenShake ? kVibrationStrong : kVibrationOff;
}

// The clamp turns -1 into off, so this setter cannot bring back the state in which the player has
// not chosen and isOpenShake decides.
void GameData::SetVibrationStrength(std::int32_t strength) {
    vibration = std::clamp<std::int32_t>(strength, kVibrationOff, kVibrationStrong);
    isOpenShake = vibration != kVibrationOff;
}

// At the light setting 60 ms becomes 20 ms, while 15 ms would give 5 and is raised to 8.
long long GameData::VibrationMs(long long ms) const {
    switch (VibrationStrength()) {
        case kVibrationOff: return 0;
        // Light: pulses a third as long (a motor's strength is its pulse length here), never
        // shorter than a motor can start in.
        case kVibrationLight: return ms <= 0 ? 0 : std::max<long long>(8, ms / 3);
        default: return ms;
    }
}

bool GameData::WasGranted(const std::string& id) const {
    return std::find(grantedPurchases.begin(), grantedPurchases.end(), id) != grantedPurchases.end();
}

// An empty or already known id changes nothing. Once the list is full, adding an id drops the
// oldest, for which WasGranted then returns false.
void GameData::Granted(const std::string& id) {
    if (id.empty() || WasGranted(id)) return;
    grantedPurchases.push_back(id);
    if (grantedPurchases.size() > kMaxGrantedPurchases)
        grantedPurchases.erase(
            grantedPurchases.begin(),
            grantedPurchases.begin() + static_cast<std::ptrdiff_t>(grantedPurchases.size() - kMaxGrantedPurchases));
}

// Records are compared by their serialized text, so a field takes part only if ToJsonText writes
// it.
bool GameData::operator==(const GameData& o) const { return ToJsonText() == o.ToJsonText(); }

namespace {
// Moves the unfinished game's fields between the record and a saved game (`toRecord` decides the
// way); every field is named once.
template <class A, class B>
void MoveGame(A& from, B& to) {
    // One template serves both directions because GameData and SavedGame name these fields alike.
    // A new field of the unfinished game has to be added to both types and here, or it would carry
    // over from one game into the other.
    to.mapBlockList = std::move(from.mapBlockList);
    to.blockGroupList = std::move(from.blockGroupList);
    to.score = from.score;
    to.colorIndex = from.colorIndex;
    to.lastColorProgress = from.lastColorProgress;
    to.lastStartTime = from.lastStartTime;
    to.maxCombo = from.maxCombo;
    to.maxDestroyBlocks = from.maxDestroyBlocks;
    to.useRefreshTimes = from.useRefreshTimes;
    to.useColourTimes = from.useColourTimes;
    to.totalStep = from.totalStep;
    to.isRevival = from.isRevival;
    to.isShowBestAnim = from.isShowBestAnim;
    to.scoreAdIndex = from.scoreAdIndex;
    to.reviveTimes = from.reviveTimes;
    to.isLost = from.isLost;
    to.nowRefreshTimes = from.nowRefreshTimes;
    to.rules = std::move(from.rules);
    to.run = std::move(from.run);
}
}  // namespace

void GameData::PutGameAside() {
    SavedGame g;
    MoveGame(*this, g);
    // Only one game can be kept aside: a second call before TakeGameBack discards the first one.
    gameAside.clear();
    gameAside.push_back(std::move(g));
    // The record's own fields as for no unfinished game.
    SavedGame none;
    // A new SavedGame starts with an empty date text, unlike GameData, so the record's own default
    // is supplied before the blank game is moved in.
    none.lastStartTime = kLongAgo;
    MoveGame(none, *this);
}

// Replaces whatever game the record's fields hold at that moment. With nothing put aside, the
// fields are left untouched.
bool GameData::TakeGameBack() {
    if (gameAside.empty()) return false;
    SavedGame g = std::move(gameAside.front());
    gameAside.clear();
    MoveGame(g, *this);
    return true;
}

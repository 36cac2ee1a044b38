#pragma once
// The player's persistent record: best score, diamonds and props, daily counters, settings flags,
// tutorial progress, and the whole unfinished game (board cells, offered pieces, score and the
// game's statistics), so that a game interrupted at any step resumes exactly where it stopped.
// Stored under the key "GameData" by GameDataManager.
//
// Dates are kept as text ("yyyy/MM/dd HH:mm:ss"; "0001/01/01 00:00:00" means long ago) and read
// and written through the Last* properties.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "engine/DateTime.h"
#include "record/ColorType.h"
#include "record/RecordHooks.h"

// Stored colours are checked when a record is read: a number outside the enumeration is a
// damaged record.
inline bool EnumFromInt(long long value, ColorType& out) { return ColorTypeFromInt(value, out); }

// One saved board cell.
struct MapBlockInfo {
    std::int32_t row = 0;
    std::int32_t col = 0;
    ColorType blockColor = ColorType::None;
    ColorType secondColor = ColorType::None;

    template <class V>
    void VisitFields(V& v) {
        v("row", row);
        v("col", col);
        v("blockColor", blockColor);
        v("secondColor", secondColor);
    }
    bool operator==(const MapBlockInfo&) const = default;
};

// One saved offered piece. A first colour of Colour marks a rainbow piece; `id` is then the index
// in the rainbow catalogue, otherwise the catalogue id of the ordinary piece.
struct BlockGroupInfo {
    std::int32_t touchFieldIndex = 0;
    std::int32_t id = 0;
    std::vector<ColorType> colors;

    template <class V>
    void VisitFields(V& v) {
        v("touchFieldIndex", touchFieldIndex);
        v("id", id);
        v("colors", colors);
    }
    bool operator==(const BlockGroupInfo&) const = default;
    bool IsRainbow() const { return !colors.empty() && colors.front() == ColorType::Colour; }
};

// What the rules keep of the unfinished game beyond the fields of the record: the rules version it
// is played with, its own random source (seed and state as text, see rules::Random::ToText) and
// the board's free places (the order the next new cells take). Version 0 in a record from before
// it was kept: that game goes on with a fresh random source.
struct RulesState {
    std::int32_t version = 0;
    std::string random;
    std::vector<std::int32_t> freeSlots;

    template <class V>
    void VisitFields(V& v) {
        v("version", version);
        v("random", random);
        v("freeSlots", freeSlots);
    }
    bool operator==(const RulesState&) const = default;
};

// A finished game's bests waiting to reach the game server: the text of the rankings' object
// ({"week":120,"total":120}), the game's run, and for a weekly value the Monday its week began
// (a value of a week that is over is not sent any more).
struct PendingRun {
    std::string rankInfo;
    std::string run;
    std::string week;

    template <class V>
    void VisitFields(V& v) {
        v("rankInfo", rankInfo);
        v("run", run);
        v("week", week);
    }
    bool operator==(const PendingRun&) const = default;
};

// An unfinished game put aside while a game of the day's board is played: the record's fields of
// the unfinished game, as they were.
struct SavedGame {
    std::vector<MapBlockInfo> mapBlockList;
    std::vector<BlockGroupInfo> blockGroupList;
    std::int32_t score = 0;
    std::int32_t colorIndex = 0;
    std::int32_t lastColorProgress = 0;
    std::string lastStartTime;
    std::int32_t maxCombo = 0;
    std::int32_t maxDestroyBlocks = 0;
    std::int32_t useRefreshTimes = 0;
    std::int32_t useColourTimes = 0;
    std::int32_t totalStep = 0;
    bool isRevival = false;
    bool isShowBestAnim = false;
    std::int32_t scoreAdIndex = 0;
    std::int32_t reviveTimes = -1;
    bool isLost = false;
    std::int32_t nowRefreshTimes = 0;
    RulesState rules;
    std::string run;

    template <class V>
    void VisitFields(V& v) {
        v("mapBlockList", mapBlockList);
        v("blockGroupList", blockGroupList);
        v("score", score);
        v("colorIndex", colorIndex);
        v("lastColorProgress", lastColorProgress);
        v("lastStartTime", lastStartTime);
        v("maxCombo", maxCombo);
        v("maxDestoryBlocks", maxDestroyBlocks);
        v("useRefreshTimes", useRefreshTimes);
        v("useColourTimes", useColourTimes);
        v("totalStep", totalStep);
        v("isRevival", isRevival);
        v("isShowBestAnim", isShowBestAnim);
        v("ScoreADindex", scoreAdIndex);
        v("reviveTimes", reviveTimes);
        v("isLost", isLost);
        v("nowRefreshTimes", nowRefreshTimes);
        v("rules", rules);
        v("run", run);
    }
    bool operator==(const SavedGame&) const = default;
};

class GameData : public VektaFramework::DataBase {
    TS_DATA_RECORD(GameData)
public:
    static constexpr const char* kLongAgo = "0001/01/01 00:00:00";
    // Highest score kept: thousands of times a long game's. Scores stop there instead of wrapping
    // round, and a stored score past it is brought back to it.
    static constexpr std::int32_t kMaxScore = 1'000'000'000;
    // Highest count kept (diamonds, refreshes, games, videos): sums stop there instead of wrapping
    // round (SaturatingAdd).
    static constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();
    // The tutorial's last step value: 7 and more mean finished.
    static constexpr std::int32_t kTutorialDone = 7;
    // The seven colour sets of a game, and the five diamond packs the shop sells.
    static constexpr std::int32_t kColorSets = 7;
    static constexpr std::int32_t kDiamondPacks = 5;
    // The board's size (rows 1..10, columns 1..9), for checking a saved board.
    static constexpr int kBoardRows = 10;
    static constexpr int kBoardColumns = 9;
    static constexpr std::int32_t kScanMsMin = 500, kScanMsMax = 3000, kScanMsStep = 500, kScanMsDefault = 1500;
    // Countdowns last this many times as long with more time.
    static constexpr float kMoreTimeFactor = 3;
    enum Vibration : std::int32_t { kVibrationOff = 0, kVibrationLight = 1, kVibrationStrong = 2 };

    std::int32_t score = 0;
    std::int32_t bestScore = 0;
    // 1..5 guided placements, 6 = the next new line is the tutorial line, 7+ = finished.
    std::int32_t tutorialStep = 1;
    std::int32_t refreshTimes = 0;
    std::int32_t nowRefreshTimes = 0;
    bool isEvaluate = false;
    std::int32_t round = 0;
    std::string lastShowEvaluate = kLongAgo;
    bool isOpenShake = true;
    std::int32_t todayVideoTimes = 0;
    std::string lastPlayTime = kLongAgo;
    std::int64_t totalScore = 0;
    std::int32_t diamond = 0;
    std::string lastOpenShopDate = kLongAgo;
    bool isNoAd = false;
    bool isBuyStarterPack = false;
    std::int32_t dayFreeTimes = 0;
    std::string lastRewardFreeTime = kLongAgo;
    std::vector<std::int32_t> rewardDiamondList;
    std::vector<MapBlockInfo> mapBlockList;
    std::vector<BlockGroupInfo> blockGroupList;
    std::int32_t colorIndex = 0;
    std::int32_t lastColorProgress = 0;
    std::string lastStartTime = kLongAgo;
    std::int32_t maxCombo = 0;
    std::int32_t maxDestroyBlocks = 0;
    std::int32_t useRefreshTimes = 0;
    std::int32_t useColourTimes = 0;
    std::int32_t totalStep = 0;
    bool isRevival = false;
    bool isShowBestAnim = false;
    std::int32_t scoreAdIndex = 0;
    // Revivals left in the unfinished game (-1: its full allowance, as in records from before it
    // was kept), and whether that game is lost: its revival offer, or its tally, is due. A game
    // quit at the revival offer comes back to the same offer with the same revivals left.
    std::int32_t reviveTimes = -1;
    bool isLost = false;
    RulesState rules;
    // The best score of the current week for the weekly ranking, and the Monday that week began
    // on (the time service's date); a record from before the ranking reads no weekly best.
    std::int32_t weekBestScore = 0;
    std::string weekBestStart = kLongAgo;
    // Kinder play: every ordinary cell also shows its colour's symbol (on unless switched off),
    // and reduced motion (no camera shake, no screen-wide flashes). reduceMotion is -1 while the
    // player has not chosen (the device's preference applies), else 0 (off) or 1 (on). Records
    // written before these settings existed read the defaults.
    bool isShowSymbols = true;
    std::int32_t reduceMotion = -1;
    // The unfinished game's run (its record's text; empty: none kept, e.g. a record written
    // before runs existed), saved together with the board so that a resumed game continues it.
    std::string run;
    // Bests of finished games that have not reached the game server yet, oldest first; at most
    // kMaxPendingRuns.
    static constexpr size_t kMaxPendingRuns = 16;
    std::vector<PendingRun> pendingRuns;
    // The day's board: the day number whose ranked attempt the player has used, and its score.
    std::int32_t dailyPlayedDay = 0;
    std::int32_t dailyScore = 0;
    // The share text of the last finished game of a day's board.
    std::string dailyShare;
    // While a game of the day's board is played: the unfinished game it put aside (one entry),
    // which comes back when the day's game ends. Empty otherwise.
    std::vector<SavedGame> gameAside;
    // Play without a pointer or without hurry: switch control (the game scans the pieces, the
    // columns and the buttons in turn and one key or tap chooses) with its scan time per item in
    // milliseconds (kScanMsMin..kScanMsMax); more time (every countdown three times as long, and
    // the player can stop it); the text size in percent (100, 125 or 150); the vibration
    // strength, -1 while the player has not chosen one (isOpenShake decides: on is strong), else
    // 0 off, 1 light, 2 strong. Records written before these settings existed read the defaults,
    // which keep the game as it was.
    bool switchControl = false;
    std::int32_t scanMs = kScanMsDefault;
    bool moreTime = false;
    std::int32_t textSize = 100;
    std::int32_t vibration = -1;
    // Store purchases whose goods were granted, by the store's purchase id (the newest last, at
    // most kMaxGrantedPurchases): a purchase the store reports again (not yet consumed) is never
    // granted twice.
    std::vector<std::string> grantedPurchases;
    static constexpr size_t kMaxGrantedPurchases = 200;
    // How many times this record was written (each save adds one): of two copies of the record
    // (this device's and the Instant Games host's) the one written more often is the newer.
    std::int64_t saveCount = 0;

    template <class V>
    void VisitFields(V& v) {
        v("score", score);
        v("bestScore", bestScore);
        v("tutorialStep", tutorialStep);
        v("refreshTimes", refreshTimes);
        v("nowRefreshTimes", nowRefreshTimes);
        v("isEvaluate", isEvaluate);
        v("round", round);
        v("lastShowEvaluate", lastShowEvaluate);
        v("isOpenShake", isOpenShake);
        v("todayVideoTimes", todayVideoTimes);
        v("lastPlayTime", lastPlayTime);
        v("totalSocre", totalScore);
        v("diamond", diamond);
        v("lastOpenShopDate", lastOpenShopDate);
        v("isNoAd", isNoAd);
        v("isBuyStarterPack", isBuyStarterPack);
        v("dayFreeTimes", dayFreeTimes);
        v("lastRewardFreeTime", lastRewardFreeTime);
        v("rewardDiamondList", rewardDiamondList);
        v("mapBlockList", mapBlockList);
        v("blockGroupList", blockGroupList);
        v("colorIndex", colorIndex);
        v("lastColorProgress", lastColorProgress);
        v("lastStartTime", lastStartTime);
        v("maxCombo", maxCombo);
        v("maxDestoryBlocks", maxDestroyBlocks);
        v("useRefreshTimes", useRefreshTimes);
        v("useColourTimes", useColourTimes);
        v("totalStep", totalStep);
        v("isRevival", isRevival);
        v("isShowBestAnim", isShowBestAnim);
        v("ScoreADindex", scoreAdIndex);
        v("reviveTimes", reviveTimes);
        v("isLost", isLost);
        v("rules", rules);
        v("weekBestScore", weekBestScore);
        v("weekBestStart", weekBestStart);
        v("isShowSymbols", isShowSymbols);
        v("reduceMotion", reduceMotion);
        v("run", run);
        v("pendingRuns", pendingRuns);
        v("dailyPlayedDay", dailyPlayedDay);
        v("dailyScore", dailyScore);
        v("dailyShare", dailyShare);
        v("gameAside", gameAside);
        v("switchControl", switchControl);
        v("scanMs", scanMs);
        v("moreTime", moreTime);
        v("textSize", textSize);
        v("vibration", vibration);
        v("grantedPurchases", grantedPurchases);
        v("saveCount", saveCount);
    }

    // Every stored number within its range (scores 0..kMaxScore, counts 0..kMaxCount, the
    // tutorial step, the colour set, ...); unreadable dates read as long ago; the saved board keeps
    // one coloured cell per board position and one piece per offer slot (the rest is left out); a
    // play setting outside its values (scan time, text size, vibration strength) reads as its
    // default.
    void Repair(VektaFramework::Repairs& repairs) override;

    // Appends a saved board cell.
    void SaveMapBlockInfo(int row, int col, ColorType blockColor, ColorType secondColor);
    // Appends a saved offered piece.
    void SaveBlockGroupInfo(int touchFieldIndex, int id, std::vector<ColorType> colors);

    // `value` plus `add`, kept within 0..kMaxCount: a count never wraps round nor goes below
    // zero, however large a grant or a stored count.
    static std::int32_t AddCount(std::int32_t value, long long add);

    int RefreshTimes() const { return refreshTimes; }
    // Sets refreshTimes and raises DataChanged().
    void SetRefreshTimes(int value);
    // Grants (or, with a negative `n`, takes) refreshes, within 0..kMaxCount.
    void AddRefreshTimes(long long n) { SetRefreshTimes(AddCount(refreshTimes, n)); }
    int Diamond() const { return diamond; }
    // Reports an increase (diamondTotal) when the value grows, sets diamond, raises DataChanged()
    // and reports the new total (diamond).
    void SetDiamond(int value);
    // Grants diamonds through SetDiamond, within 0..kMaxCount.
    void AddDiamonds(long long n) { SetDiamond(AddCount(diamond, n)); }
    bool IsNoAd() const { return isNoAd; }
    void SetIsNoAd(bool value);
    // Spends `cost` diamonds; when they do not suffice opens the shop (or the free-diamond popup
    // where purchases are unavailable) and returns false.
    bool PurchasingDiamond(int cost);

    // Date properties over the text fields. A text that does not parse reads as MinValue (long
    // ago), with an error in the log.
    engine::DateTime LastShowEvaluate() const { return ReadDate(lastShowEvaluate, "lastShowEvaluate"); }
    void SetLastShowEvaluate(const engine::DateTime& d) { lastShowEvaluate = d.ToString(); }
    engine::DateTime LastPlayTime() const { return ReadDate(lastPlayTime, "lastPlayTime"); }
    void SetLastPlayTime(const engine::DateTime& d) { lastPlayTime = d.ToString(); }
    engine::DateTime LastOpenShopDate() const { return ReadDate(lastOpenShopDate, "lastOpenShopDate"); }
    void SetLastOpenShopDate(const engine::DateTime& d) { lastOpenShopDate = d.ToString(); }
    engine::DateTime LastRewardFreeTime() const { return ReadDate(lastRewardFreeTime, "lastRewardFreeTime"); }
    void SetLastRewardFreeTime(const engine::DateTime& d) { lastRewardFreeTime = d.ToString(); }
    engine::DateTime LastStartTime() const { return ReadDate(lastStartTime, "lastStartTime"); }
    void SetLastStartTime(const engine::DateTime& d) { lastStartTime = d.ToString(); }

    // Puts the unfinished game aside (its fields into gameAside, the record's own emptied as for
    // no game), or takes the game put aside back into the record's fields (false when there is
    // none). A day's board is played in between.
    void PutGameAside();
    bool TakeGameBack();
    bool HasGameAside() const { return !gameAside.empty(); }

    // No unfinished game to resume: nothing on the board and nothing offered, or the tutorial has
    // not reached its new line.
    bool HasNoGameToResume() const { return (mapBlockList.empty() && blockGroupList.empty()) || tutorialStep < 6; }

    // Whether camera shake and screen-wide flashes are left out: the player's choice, or while
    // there is none (or the stored value is not one of -1, 0, 1) the device's preference.
    bool ReducesMotion() const;
    void SetReducesMotion(bool on) { reduceMotion = on ? 1 : 0; }

    // The vibration strength now (kVibrationOff, kVibrationLight or kVibrationStrong); setting it
    // keeps isOpenShake (vibration on or off) in step.
    std::int32_t VibrationStrength() const;
    void SetVibrationStrength(std::int32_t strength);
    // How long a vibration of `ms` milliseconds lasts at the chosen strength (0: none).
    long long VibrationMs(long long ms) const;
    // A countdown's length with the player's time setting.
    float CountdownSeconds(float seconds) const { return moreTime ? seconds * kMoreTimeFactor : seconds; }
    // The text size as a factor (1, 1.25 or 1.5).
    float TextScale() const { return static_cast<float>(textSize) / 100.0f; }
    static bool IsTextSize(std::int32_t percent) { return percent == 100 || percent == 125 || percent == 150; }
    // Whether the store purchase `id` was granted; Granted keeps it (dropping the oldest past
    // kMaxGrantedPurchases).
    bool WasGranted(const std::string& id) const;
    void Granted(const std::string& id);

    bool operator==(const GameData& o) const;

private:
    void RepairPlaySettings(VektaFramework::Repairs& repairs);
    static engine::DateTime ReadDate(const std::string& text, const char* field);
};

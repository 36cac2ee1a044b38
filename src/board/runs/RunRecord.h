#pragma once
// The run of one game: what the player did, in order, from the game's seed on, so that the game
// can be played again exactly (on the game server, to check a score, or on screen, to watch it).
// Plain values: no engine, no time of its own; the game's clock is handed in by the caller.
//
// A run is small and travels as one text: the base64url form (no padding) of a byte string that
// starts with its format byte. Format 1:
//   format (1 byte) | rules version (varint) | seed (8 bytes, little end first)
//   | colour set (1 byte) | flags (1 byte) | [with kFromState: the random source's four words,
//   8 bytes each] | day number (varint) | clock at the last save (varint, ms)
//   | action count (varint) | per action: code (1 byte) | step delta (varint) | time delta (varint, ms)
// An action's code is 0x80 + slot * 9 + (column - 1) for a drop, else the kind's number. Steps and
// times only grow, so each action stores how far it is from the one before.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runs {

enum class ActionKind : std::uint8_t {
    Drop = 0,            // an offered piece (slot 0..2) dropped under a column (1..9)
    Refresh = 1,         // a new offer for a refresh
    Rainbow = 2,         // the rainbow prop turned an offered piece into a rainbow piece
    ReviveVideo = 3,     // a revival paid with a rewarded video
    ReviveDiamonds = 4,  // a revival paid with diamonds
    Restart = 5,         // the player gave the game up (it ends the run)
};

// "drop", "refresh", "rainbow", "reviveVideo", "reviveDiamonds", "restart".
const char* ActionKindName(ActionKind k);

struct RunAction {
    ActionKind kind = ActionKind::Drop;
    int slot = 0;             // drops: the offer slot, 0..2
    int column = 0;           // drops: the column the piece was dropped under, 1..9 (its left column)
    int step = 0;             // the game's step count when the action was taken (drops before it)
    std::int64_t timeMs = 0;  // the run's game time when the action was taken
    bool operator==(const RunAction&) const = default;
};

struct RunRecord {
    static constexpr std::uint8_t kFormat = 1;
    // Flags.
    static constexpr std::uint8_t kDaily = 1;     // the day's board (seed and colour set of `day`)
    static constexpr std::uint8_t kUnranked = 2;  // played where it cannot rank (offline, a shared code)
    static constexpr std::uint8_t kTutorial = 4;  // began in the guided tutorial: not from the seed alone
    // Began as the game after a restart: the game's random source went on from the game before,
    // so the run starts from the source's state (`state`) rather than from the seed alone.
    static constexpr std::uint8_t kFromState = 8;
    // A day's board played from a code a friend shared (unranked; its day is the player's own).
    static constexpr std::uint8_t kFromCode = 16;
    // Bounds a stored or received run is checked against.
    static constexpr std::size_t kMaxActions = 20000;
    static constexpr std::size_t kMaxTextBytes = 160 * 1024;

    int rules = 0;                          // the rules version the run was played with
    std::uint64_t seed = 0;                 // the game's seed
    std::uint64_t state[4] = {0, 0, 0, 0};  // kFromState: the random source when the game began
    int colorSet = 0;                       // index of the game's colour set (0..6)
    std::uint8_t flags = 0;
    int day = 0;               // daily runs: the day number (days since 1970-01-01)
    std::int64_t clockMs = 0;  // the run's game time when it was last saved (at or after its last action)
    std::vector<RunAction> actions;

    bool IsDaily() const { return (flags & kDaily) != 0; }
    bool FromState() const { return (flags & kFromState) != 0; }
    bool operator==(const RunRecord&) const = default;

    // Appends an action at the run's game time `timeMs` (never earlier than the last one).
    void Add(ActionKind kind, int step, std::int64_t timeMs, int slot = 0, int column = 0);
    // The last action ends the game (a restart).
    bool Ended() const { return !actions.empty() && actions.back().kind == ActionKind::Restart; }

    // The compact text. Encode never fails on a record whose values are in range; values out of
    // range are clamped (a caller's slip never makes an unreadable run).
    std::string Encode() const;
    // Reads a run text; none (and `error` says why) for anything that is not a whole, well-formed
    // run of a known format within the bounds.
    static std::optional<RunRecord> Decode(std::string_view text, std::string& error);
    // The bytes the text stands for, and the text of bytes (base64url without padding); none for
    // a text with other characters or an impossible length.
    static std::string ToText(std::string_view bytes);
    static std::optional<std::string> FromText(std::string_view text);
    // The bytes that identify the game played (format, rules, seed, colour set, flags, day and
    // every action's kind, slot, column and step; no times): two runs with the same identity are
    // the same game.
    std::string Identity() const;
};

}  // namespace runs

#pragma once
// The day's board: one seed and one colour set per calendar day, the same for every player, and
// the short code that lets a friend play the same board. Plain values, shared by the game and the
// game server.
//
// The seed of a day comes from its day number (days since 1970-01-01). A server may mix in a
// secret of its own, so that nobody can work out tomorrow's board; a player without the server
// plays the board of the day number alone, unranked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runs {

struct DailyBoard {
    int day = 0;             // days since 1970-01-01
    std::uint64_t seed = 0;  // below 2^40, so that it fits a code
    int colorSet = 0;        // 0..6
    bool operator==(const DailyBoard&) const = default;
};

// Days since 1970-01-01 of a calendar date (proleptic Gregorian); none for a date that does not
// exist.
std::optional<int> DayNumber(int year, int month, int day);
// The calendar date of a day number, as "yyyy-mm-dd".
std::string DayText(int dayNumber);
// Reads "yyyy-mm-dd" (or "yyyy/mm/dd", with anything after it, e.g. a time) into a day number.
std::optional<int> ParseDayText(std::string_view text);

// The board of a day from its number alone.
DailyBoard DailyBoardOf(int day);
// The board of a day whose seed was mixed elsewhere (a server's secret): the seed is cut to 40
// bits and the colour set follows from it, as for DailyBoardOf.
DailyBoard DailyBoardFromSeed(int day, std::uint64_t seed);

// The code of a board: ten characters of Crockford's base 32 in two groups of five
// ("7KQ2M-X4D9A"), holding the 40-bit seed, the colour set and a check that catches a mistyped
// or swapped character.
std::string SeedCode(std::uint64_t seed, int colorSet);
// The first code found in `text` (a whole share text may be pasted): case, spaces, a missing
// dash and the look-alike letters I, L and O are forgiven. None when no valid code is there.
struct SeedCodeValue {
    std::uint64_t seed = 0;
    int colorSet = 0;
};
std::optional<SeedCodeValue> FindSeedCode(std::string_view text);

}  // namespace runs

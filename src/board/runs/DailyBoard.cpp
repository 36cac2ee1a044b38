/*
 * Converts calendar dates to day numbers and back, derives a board's seed and colour set from a
 * day, and writes and finds the code that carries both. A day number is mixed into a 40-bit seed,
 * and the colour set is mixed from that seed, so equal inputs give equal boards everywhere. A code
 * packs seed and colours into nine base 32 symbols and adds two check symbols. Reading gathers
 * eleven symbols from the text and accepts them only if check, padding and colour range all hold.
 */
#include "board/runs/DailyBoard.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace runs {

namespace {

constexpr char kSymbols[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";  // Crockford's base 32
constexpr int kDataChars = 9;                                    // 40-bit seed, colour set, two zero bits
constexpr int kCheckChars = 2;
constexpr int kCodeChars = kDataChars + kCheckChars;
constexpr int kCheckPrime = 1021;
constexpr std::uint64_t kSeedMask = (std::uint64_t{1} << 40) - 1;

// The arithmetic wraps modulo 2^64 by design of unsigned types. Both the day's seed and its colour
// set depend on these constants, so changing one changes every day's board.
std::uint64_t Mix(std::uint64_t x) {
    // splitmix64's finaliser: every input bit reaches every output bit.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes of UTF-8 text can be. U is not in the alphabet and gives -1.
int SymbolValue(char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == 'I' || c == 'L') return 1;
    if (c == 'O') return 0;
    for (int i = 0; i < 32; ++i)
        if (kSymbols[i] == c) return i;
    return -1;
}

// Weighting by position makes order count. One wrong data symbol shifts the sum by at most 9 * 31
// = 279, and swapping two different ones by at most 8 * 31 = 248; both are below 1021 and not
// zero, so the remainder changes.
int Check(const std::array<int, kDataChars>& v) {
    int sum = 0;
    for (int i = 0; i < kDataChars; ++i) sum += (i + 1) * v[static_cast<size_t>(i)];
    return sum % kCheckPrime;
}

// Expects values of 0 to 31, which both callers ensure by dropping what SymbolValue refuses.
std::optional<SeedCodeValue> FromValues(const std::vector<int>& v) {
    if (v.size() != static_cast<size_t>(kCodeChars)) return std::nullopt;
    std::array<int, kDataChars> data{};
    std::uint64_t bits = 0;
    for (int i = 0; i < kDataChars; ++i) {
        data[static_cast<size_t>(i)] = v[static_cast<size_t>(i)];
        bits = (bits << 5) | static_cast<std::uint64_t>(v[static_cast<size_t>(i)]);
    }
    const int check = v[kDataChars] * 32 + v[kDataChars + 1];
    if (check != Check(data)) return std::nullopt;
    // The bits are, from the top, 40 of seed, 3 of colour set and 2 zeros. Set padding bits or
    // colour set 7 cannot come from SeedCode, so they are refused.
    if ((bits & 3) != 0) return std::nullopt;
    const int colours = static_cast<int>((bits >> 2) & 7);
    if (colours > 6) return std::nullopt;
    return SeedCodeValue{(bits >> 5) & kSeedMask, colours};
}

}  // namespace

std::optional<int> DayNumber(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
    // Days from civil (Howard Hinnant's algorithm).
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DayNumber: day 0 gives era 4, doe 135080, yoe 369 and doy 306, then mp 10, which
// is January of the following civil year, 1970.
std::string DayText(int dayNumber) {
    const int z = dayNumber + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    const int y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, d);
    return out;
}

std::optional<int> ParseDayText(std::string_view text) {
    // Ten characters must be there before the fixed positions below are read.
    if (text.size() < 10) return std::nullopt;
    auto num = [&](size_t at, size_t n) -> int {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const char sep = text[4];
    // Both separators must be the same, so "2024-03/05" is refused.
    if ((sep != '-' && sep != '/') || text[7] != sep) return std::nullopt;
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    return DayNumber(y, m, d);
}

DailyBoard DailyBoardFromSeed(int day, std::uint64_t seed) {
    DailyBoard b;
    b.day = day;
    // The seed is cut before it is mixed again, so the colour set depends only on the 40 bits that
    // a code can carry.
    b.seed = seed & kSeedMask;
    b.colorSet = static_cast<int>(Mix(b.seed ^ 0xC0104u) % 7);
    return b;
}

DailyBoard DailyBoardOf(int day) { return DailyBoardFromSeed(day, Mix(0x7D41'1000ull + static_cast<std::uint64_t>(day))); }

// A colour set outside 0..6 is written as 0. Seed 1 with colour set 0 gives the data symbols
// 000000010 and the check 8 * 1 = 8, so the code is "0000-0001-008".
std::string SeedCode(std::uint64_t seed, int colorSet) {
    const std::uint64_t bits =
        ((seed & kSeedMask) << 5) | (static_cast<std::uint64_t>(colorSet < 0 || colorSet > 6 ? 0 : colorSet) << 2);
    std::array<int, kDataChars> data{};
    for (int i = 0; i < kDataChars; ++i)
        data[static_cast<size_t>(i)] = static_cast<int>((bits >> (5 * (kDataChars - 1 - i))) & 31);
    const int check = Check(data);
    std::string out;
    for (int i = 0; i < kDataChars; ++i) {
        if (i == 4 || i == 8) out += '-';
        out += kSymbols[data[static_cast<size_t>(i)]];
    }
    // The check is at most 1020, and 1020 / 32 = 31, so two symbols always hold it.
    out += kSymbols[check / 32];
    out += kSymbols[check % 32];
    return out;  // "XXXX-XXXX-XXX"
}

std::optional<SeedCodeValue> FindSeedCode(std::string_view text) {
    // First a code in its own form (four, four and three symbols with dashes), then any run of
    // eleven symbols with dashes or spaces between them.
    auto strict = [&](size_t at) -> std::optional<SeedCodeValue> {
        static constexpr size_t kLen = 13;
        if (at + kLen > text.size() || text[at + 4] != '-' || text[at + 9] != '-') return std::nullopt;
        // A symbol directly before or after means that this is a piece of a longer word or number.
        if (at > 0 && SymbolValue(text[at - 1]) >= 0) return std::nullopt;
        if (at + kLen < text.size() && SymbolValue(text[at + kLen]) >= 0) return std::nullopt;
        std::vector<int> v;
        for (size_t i = at; i < at + kLen; ++i) {
            if (i == at + 4 || i == at + 9) continue;
            const int s = SymbolValue(text[i]);
            if (s < 0) return std::nullopt;
            v.push_back(s);
        }
        return FromValues(v);
    };
    // The whole text is tried for the dashed form first, so a proper code wins over a loose run of
    // symbols standing earlier.
    for (size_t at = 0; at < text.size(); ++at)
        if (auto c = strict(at)) return c;
    // A run may start only where a word starts. "0000 0001 008" is found here, and a run that
    // fails its check just moves the search on to the next start.
    for (size_t at = 0; at < text.size(); ++at) {
        if (SymbolValue(text[at]) < 0 || (at > 0 && SymbolValue(text[at - 1]) >= 0)) continue;
        std::vector<int> v;
        size_t i = at;
        for (; i < text.size() && v.size() < static_cast<size_t>(kCodeChars); ++i) {
            const int s = SymbolValue(text[i]);
            if (s >= 0)
                v.push_back(s);
            else if (text[i] != '-' && text[i] != ' ')
                break;
        }
        if (v.size() == static_cast<size_t>(kCodeChars) && (i >= text.size() || SymbolValue(text[i]) < 0))
            if (auto c = FromValues(v)) return c;
    }
    return std::nullopt;
}

}  // namespace runs

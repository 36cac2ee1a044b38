/*
 * Implements calendar dates, durations and their text forms on one integer scale: ticks of 100 ns
 * counted from 0001-01-01 00:00. Calendar fields are derived from the ticks on demand through a
 * pair of day-number conversions, and arithmetic saturates and then clamps to the DateTime range
 * instead of wrapping. Conversion between UTC and local time asks the C library for the zone
 * offset at the given moment. Both parsers move a Cursor over the text, collect what they read in
 * a Parts, and leave validation, AM/PM and zone handling to Finish.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/Clock.h"

namespace engine {

namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = 719162;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of the year and needs no
    // special case. January and February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days, after which the calendar repeats. Subtracting 399 first
    // makes the division round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year; (153 * month + 2) / 5 yields the days before each month. For
    // 1970-01-01 the year is 1969, yoe 369 and doy 306, so doe is 135080, and 4 * 146097 + 135080
    // - 719468 gives 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: day 0 gives 1970-01-01. The same March-based year and 400-year era are
// used.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of a leap year isn't counted
    // into the next one. For day 0, doe 135080 becomes 134991 and yoe 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Turns the March-based month (0 = March) back into 1..12; months 10 and 11 are January and
    // February, which is why the year goes up by one below.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

std::int64_t ClampTicks(std::int64_t t) { return std::clamp<std::int64_t>(t, DateTime::MinTicks, DateTime::MaxTicks); }

// Rounds to the nearest tick. Values near or beyond the 64-bit range saturate before llround,
// whose result would otherwise be unspecified, and NaN counts as zero.
std::int64_t DoubleToTicks(double value, double ticksPerUnit) {
    const double t = value * ticksPerUnit;
    if (!(t == t)) return 0;  // NaN
    if (t >= 9.2e18) return INT64_MAX;
    if (t <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(std::llround(t));
}

std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // An addition can overflow only when both operands have the same sign, so the sign of b tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// Offset of local time from UTC, in seconds, at the UTC instant `utcSeconds` (Unix seconds).
long OffsetAtUtc(std::int64_t utcSeconds) {
    // localtime_r isn't required to read the zone setting itself, so tzset is called first.
    tzset();
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    // An instant the C library can't convert is treated as having no offset.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Offset of local time from UTC, in seconds, for a local wall-clock reading.
long OffsetAtLocal(std::int64_t localSeconds) {
    // Guess with the offset at the same number read as UTC, then refine once (handles DST edges
    // the way mktime would, picking the offset valid after the change).
    long off = OffsetAtUtc(localSeconds);
    // The first guess is taken at the wrong instant, off by the offset itself. At UTC+2, local
    // 12:00 was looked up as 12:00 UTC; this looks it up as 10:00 UTC. The two differ only close
    // to an offset change.
    long off2 = OffsetAtUtc(localSeconds - off);
    if (off2 != off) {
        long off3 = OffsetAtUtc(localSeconds - off2);
        return off3;
    }
    return off;
}

// Division rounding toward negative infinity, where C++ rounds toward zero: FloorDiv(-15, 10) is
// -2, not -1. Times before 1970 depend on it. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Width is a minimum: Pad(7, 2) gives "07", while Pad(2024, 2) still gives "2024".
std::string Pad(long long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A small cursor over the text being parsed.
struct Cursor {
    // A view, so the parsed text must outlive the cursor.
    std::string_view s;
    size_t i = 0;
    bool End() const { return i >= s.size(); }
    // The '\0' at the end lets callers test for a character without checking End first.
    char Peek() const { return End() ? '\0' : s[i]; }
    bool Eat(char c) {
        if (Peek() == c) {
            ++i;
            return true;
        }
        return false;
    }
    void SkipSpaces() {
        while (!End() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    // Reads between minDigits and maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& out, int* digits = nullptr) {
        // Stops at maxDigits even if more digits follow, so "0530" can be read as two pairs. On
        // failure out is untouched, but the digits read stay consumed; callers give up in that
        // case.
        int n = 0;
        long long v = 0;
        while (n < maxDigits && !End() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (n < minDigits) return false;
        out = static_cast<int>(v);
        if (digits) *digits = n;
        return true;
    }
    // May return an empty word when no letter is next; the name lookups then find no match.
    std::string_view Word() {
        size_t start = i;
        while (!End() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
        return s.substr(start, i - start);
    }
};

// Month number (1..12) of an English name or three-letter abbreviation.
int MonthFromName(std::string_view w, bool abbreviatedOnly, bool fullOnly) {
    // With both flags false either form matches, so "Nov" and "november" both give 11. Other
    // shortenings such as "Sept" match nothing, and 0 means no match.
    for (int m = 0; m < 12; ++m) {
        std::string_view full = kMonthNames[m];
        if (!abbreviatedOnly && IEquals(w, full)) return m + 1;
        if (!fullOnly && IEquals(w, full.substr(0, 3))) return m + 1;
    }
    return 0;
}

// Works like MonthFromName. Results are 1..7 with Sunday as 1, one above the DayOfWeek value, so
// that 0 can mean that no day was named.
int DayFromName(std::string_view w, bool abbreviatedOnly, bool fullOnly) {
    for (int d = 0; d < 7; ++d) {
        std::string_view full = kDayNames[d];
        if (!abbreviatedOnly && IEquals(w, full)) return d + 1;
        if (!fullOnly && IEquals(w, full.substr(0, 3))) return d + 1;
    }
    return 0;
}

// Reads "+hh:mm", "+hhmm", "+hh" or "+h" into seconds east of UTC.
bool ReadOffset(Cursor& c, long& seconds) {
    int sign = 0;
    if (c.Eat('+'))
        sign = 1;
    else if (c.Eat('-'))
        sign = -1;
    else
        return false;
    int hh = 0, mm = 0, digits = 0;
    if (!c.Number(1, 2, hh, &digits)) return false;
    if (c.Eat(':')) {
        if (!c.Number(2, 2, mm)) return false;
    } else if (digits == 2 && std::isdigit(static_cast<unsigned char>(c.Peek()))) {
        if (!c.Number(2, 2, mm)) return false;
    }
    if (hh > 14 || mm > 59) return false;
    // The sign covers both parts: "-08:30" gives -30600.
    seconds = sign * (hh * 3600L + mm * 60L);
    return true;
}

// Fields the text doesn't mention keep these defaults, so a format holding only a time yields that
// time on 0001-01-01.
struct Parts {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;  // ticks
    // TryParseExact also keeps -1 here while a 12-hour field has been read without a marker, and
    // resets it to 0 before calling Finish.
    int ampm = 0;               // 0 none, 1 AM, 2 PM
    bool hasZone = false;
    long offset = 0;    // seconds east of UTC
    int dayOfWeek = 0;  // 1..7 (Sunday = 1) when named
};

// Turns the collected fields into a DateTime. out is written only on success. A text with a zone
// gives a UTC value; one without is not shifted and gets assumeKind.
bool Finish(const Parts& p, DateTime& out, DateTimeKind assumeKind) {
    int hour = p.hour;
    if (p.ampm != 0) {
        // With a marker the hour must be 1..12. 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes
        // 15.
        if (hour < 1 || hour > 12) return false;
        if (p.ampm == 1 && hour == 12) hour = 0;
        if (p.ampm == 2 && hour != 12) hour += 12;
    }
    if (!DateTime::IsValidDate(p.year, p.month, p.day, hour, p.minute, p.second)) return false;
    DateTime d(p.year, p.month, p.day, hour, p.minute, p.second, 0, DateTimeKind::Utc);
    std::int64_t ticks = d.Ticks() + p.fraction;
    // Checked before the offset is removed, because the day name belongs to the date as written,
    // which can differ from the UTC date.
    if (p.dayOfWeek != 0 && static_cast<int>(DateTime::FromTicks(ticks).DayOfWeek()) != p.dayOfWeek - 1) return false;
    if (p.hasZone) {
        // The offset counts east of UTC, so it is subtracted: 10:00 at +02:00 is 08:00 UTC.
        ticks -= static_cast<std::int64_t>(p.offset) * TimeSpan::TicksPerSecond;
        // Tested here because FromTicks would clamp an out-of-range result and so hide it.
        if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) return false;
        out = DateTime::FromTicks(ticks, DateTimeKind::Utc);
    } else {
        out = DateTime::FromTicks(ticks, assumeKind);
    }
    return true;
}

// Time of day: "H:m", "H:m:s" or "H:m:s.f..." then an optional AM/PM.
bool ReadTime(Cursor& c, Parts& p) {
    if (!c.Number(1, 2, p.hour)) return false;
    if (!c.Eat(':')) return false;
    if (!c.Number(1, 2, p.minute)) return false;
    if (c.Eat(':')) {
        if (!c.Number(1, 2, p.second)) return false;
        if (c.Eat('.') || c.Eat(',')) {
            int digits = 0;
            std::int64_t frac = 0;
            while (!c.End() && std::isdigit(static_cast<unsigned char>(c.Peek()))) {
                // Digits past the seventh are below one tick; they are consumed but dropped,
                // without rounding.
                if (digits < 7) frac = frac * 10 + (c.Peek() - '0');
                ++digits;
                ++c.i;
            }
            if (digits == 0) return false;
            // Scales a short fraction up to ticks: ".25" is read as 25 with two digits, then
            // multiplied by ten five times to give 2500000.
            for (int k = std::min(digits, 7); k < 7; ++k) frac *= 10;
            p.fraction = frac;
        }
    }
    // The marker is optional. If the next word is something else, such as GMT, the cursor goes
    // back so that ReadZone can read it.
    size_t save = c.i;
    c.SkipSpaces();
    std::string_view w = c.Word();
    if (IEquals(w, "AM"))
        p.ampm = 1;
    else if (IEquals(w, "PM"))
        p.ampm = 2;
    else
        c.i = save;
    return true;
}

// An optional zone after the time: Z, UTC, GMT, an offset, or GMT/UTC followed by an offset.
bool ReadZone(Cursor& c, Parts& p) {
    // Finding no zone is a success with the cursor put back; only a malformed offset fails.
    // Unknown trailing text is left for TryParse to reject.
    size_t save = c.i;
    c.SkipSpaces();
    if (c.End()) {
        c.i = save;
        return true;
    }
    if (c.Peek() == 'Z' || c.Peek() == 'z') {
        ++c.i;
        // The offset stays at its default of 0, which means UTC.
        p.hasZone = true;
        return true;
    }
    if (c.Peek() == '+' || c.Peek() == '-') {
        if (!ReadOffset(c, p.offset)) return false;
        p.hasZone = true;
        return true;
    }
    std::string_view w = c.Word();
    if (IEquals(w, "UTC") || IEquals(w, "GMT")) {
        p.hasZone = true;
        // The offset must follow directly: "GMT+2" gives 7200 seconds, while in "GMT +2" the rest
        // stays unread and TryParse fails.
        if (c.Peek() == '+' || c.Peek() == '-')
            if (!ReadOffset(c, p.offset)) return false;
        return true;
    }
    c.i = save;
    return true;
}

// Accepts year first with '/', '-' or '.', or month/day/year with slashes only. "2024-05-06" is 6
// May and "5/6/2024" is also 6 May; "6.5.2024" is refused.
bool ParseNumericDate(Cursor& c, Parts& p) {
    int a = 0, digitsA = 0;
    if (!c.Number(1, 4, a, &digitsA)) return false;
    char sep = c.Peek();
    if (sep != '/' && sep != '-' && sep != '.') return false;
    ++c.i;
    int b = 0, cc = 0, digitsC = 0;
    if (!c.Number(1, 2, b)) return false;
    // Both separators must be the same, so "2024-05/06" fails.
    if (!c.Eat(sep)) return false;
    if (!c.Number(1, 4, cc, &digitsC)) return false;
    if (digitsA == 4) {
        p.year = a;
        p.month = b;
        p.day = cc;
        // The last number may have four digits because it can be a year; when the year came first
        // it is the day, which has at most two.
        if (digitsC > 2) return false;
    } else if (sep == '/' && digitsC == 4 && digitsA <= 2) {
        p.month = a;
        p.day = b;
        p.year = cc;
    } else {
        return false;
    }
    return true;
}

// "ddd, d MMM yyyy H:m:s" with an optional zone ("Sun, 06 Nov 1994 08:49:37 GMT").
bool ParseNamedDate(Cursor& c, Parts& p) {
    std::string_view w = c.Word();
    int dow = DayFromName(w, false, false);
    if (!dow) return false;
    p.dayOfWeek = dow;
    // The comma and the hyphens are optional, so "Sunday, 06-Nov-1994" is accepted as well.
    c.Eat(',');
    c.SkipSpaces();
    if (!c.Number(1, 2, p.day)) return false;
    c.SkipSpaces();
    c.Eat('-');
    int m = MonthFromName(c.Word(), false, false);
    if (!m) return false;
    p.month = m;
    c.SkipSpaces();
    c.Eat('-');
    if (!c.Number(4, 4, p.year)) return false;
    c.SkipSpaces();
    // The time may be missing, but anything that follows the year must start with one: a zone
    // directly after the date fails.
    if (!c.End()) {
        if (!ReadTime(c, p)) return false;
    }
    return true;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromDays(double d) { return TimeSpan(DoubleToTicks(d, static_cast<double>(TicksPerDay))); }
TimeSpan TimeSpan::FromHours(double h) { return TimeSpan(DoubleToTicks(h, static_cast<double>(TicksPerHour))); }
TimeSpan TimeSpan::FromMinutes(double m) { return TimeSpan(DoubleToTicks(m, static_cast<double>(TicksPerMinute))); }
// For example, 0.25 s becomes 2500000 ticks.
TimeSpan TimeSpan::FromSeconds(double s) { return TimeSpan(DoubleToTicks(s, static_cast<double>(TicksPerSecond))); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(DoubleToTicks(ms, static_cast<double>(TicksPerMillisecond))); }

// ---- DateTime ----

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index. A result of 0 leaves no day valid for a bad month.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return days[month - 1];
}

// The year and month are tested before DaysInMonth is asked about the day. Second 60 is refused,
// so leap seconds can't be represented.
bool DateTime::IsValidDate(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    return millisecond >= 0 && millisecond <= 999;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
    if (!IsValidDate(year, month, day, hour, minute, second, millisecond)) {
        // Invalid fields don't throw: the value becomes 0001-01-01 00:00 and can't be told from
        // that real date. Callers that must notice bad input check IsValidDate first, as Finish
        // does.
        ticks_ = 0;
        return;
    }
    // Shifts the 1970-based day number so that 0001-01-01 is day 0.
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    ticks_ = days * kTicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Out-of-range counts are clamped, which lets the Add methods pass saturated sums straight in.
DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) { return DateTime(ClampTicks(ticks), kind); }

DateTime DateTime::UtcNow() {
    const auto since = Clock::Now().time_since_epoch();
    // Nanoseconds to 100 ns ticks. Adding UnixEpochTicks requires a clock whose epoch is
    // 1970-01-01 UTC.
    const std::int64_t t100 = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return FromTicks(UnixEpochTicks + t100, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms) {
    std::int64_t t;
    // A product too large for 64 bits saturates in the direction of ms; SatAdd and FromTicks then
    // bring it to the nearest end of the range.
    if (__builtin_mul_overflow(ms, TimeSpan::TicksPerMillisecond, &t)) t = ms > 0 ? INT64_MAX : INT64_MIN;
    return FromTicks(SatAdd(UnixEpochTicks, t), DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    const DateTime u = ToUniversalTime();
    // Rounds down, so one tick before 1970 gives -1 instead of sharing 0 with the epoch.
    return FloorDiv(u.ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

int DateTime::Year() const {
    int y, m, d;
    // The whole days since 0001-01-01, moved to the 1970-based count that CivilFromDays takes.
    CivilFromDays(ticks_ / kTicksPerDay - kDaysTo1970, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay - kDaysTo1970, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay - kDaysTo1970, y, m, d);
    return d;
}
int DateTime::DayOfYear() const {
    const int y = Year();
    const std::int64_t jan1 = DaysFromCivil(y, 1, 1) + kDaysTo1970;
    // 1 January differs from itself by 0 days and gives 1; 1 February gives 32.
    return static_cast<int>(ticks_ / kTicksPerDay - jan1) + 1;
}
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const { return FromTicks(SatAdd(ticks_, ticks), kind_); }
DateTime DateTime::AddDays(double days) const { return AddTicks(DoubleToTicks(days, static_cast<double>(kTicksPerDay))); }
DateTime DateTime::AddHours(double h) const { return AddTicks(DoubleToTicks(h, static_cast<double>(TimeSpan::TicksPerHour))); }
DateTime DateTime::AddMinutes(double m) const {
    return AddTicks(DoubleToTicks(m, static_cast<double>(TimeSpan::TicksPerMinute)));
}
DateTime DateTime::AddSeconds(double s) const {
    return AddTicks(DoubleToTicks(s, static_cast<double>(TimeSpan::TicksPerSecond)));
}
DateTime DateTime::AddMilliseconds(double ms) const {
    return AddTicks(DoubleToTicks(ms, static_cast<double>(TimeSpan::TicksPerMillisecond)));
}
DateTime DateTime::AddMonths(int months) const {
    int y = Year(), m = Month(), d = Day();
    // Counts months from year 0 so that year borders need no special case. January 2024 minus one
    // month is 24287, which splits into year 2023 and month index 11, December.
    long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
    long long ny = FloorDiv(total, 12);
    int nm = static_cast<int>(total - ny * 12) + 1;
    // Past either end the result is the limit itself, and the time of day is not kept.
    if (ny < 1) return FromTicks(MinTicks, kind_);
    if (ny > 9999) return FromTicks(MaxTicks, kind_);
    // Shortens the day to fit the target month: 31 January 2024 plus one month is 29 February.
    // Adding a month and taking it off again may therefore not return to the start.
    d = std::min(d, DaysInMonth(static_cast<int>(ny), nm));
    DateTime base(static_cast<int>(ny), nm, d, 0, 0, 0, 0, kind_);
    // Puts back the time of day, down to the tick, which the constructor can't take.
    return FromTicks(base.ticks_ + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Whole seconds serve only to look up the offset. It is applied to the full ticks, so
    // fractions of a second survive.
    const std::int64_t localSeconds = FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
    const long off = OffsetAtLocal(localSeconds);
    return FromTicks(ticks_ - static_cast<std::int64_t>(off) * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // Here the ticks already denote a UTC instant, so OffsetAtUtc answers directly without the
    // guessing that a wall-clock reading needs.
    const std::int64_t utcSeconds = FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
    const long off = OffsetAtUtc(utcSeconds);
    return FromTicks(ticks_ + static_cast<std::int64_t>(off) * TimeSpan::TicksPerSecond, DateTimeKind::Local);
}

// The machine's local offset at this moment. A UTC value also gets the local offset, not zero,
// which is why the 'z' field of ToString tests the kind itself.
TimeSpan DateTime::UtcOffset() const {
    if (kind_ == DateTimeKind::Local) {
        const std::int64_t s = FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
        return TimeSpan(static_cast<std::int64_t>(OffsetAtLocal(s)) * TimeSpan::TicksPerSecond);
    }
    const std::int64_t s = FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
    return TimeSpan(static_cast<std::int64_t>(OffsetAtUtc(s)) * TimeSpan::TicksPerSecond);
}

std::string DateTime::ToString() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay - kDaysTo1970, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    return buf;
}

// Expands runs of a pattern letter into fields: the run's length selects the width or form, as in
// "MM" for 05 and "MMM" for May. Names are English whatever the locale.
std::string DateTime::ToString(std::string_view pattern) const {
    std::string out;
    int y, mo, d;
    CivilFromDays(ticks_ / kTicksPerDay - kDaysTo1970, y, mo, d);
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            size_t end = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
            i += 2;
            continue;
        }
        const size_t n = run(c);
        switch (c) {
            case 'y':
                // One or two letters print the year within its century: 2005 gives "5" for "y" and
                // "05" for "yy". Longer runs print the full year, zero-padded.
                if (n <= 2)
                    out += Pad(y % 100, static_cast<int>(n));
                else
                    out += Pad(y, static_cast<int>(n));
                break;
            case 'M':
                if (n >= 4)
                    out += kMonthNames[mo - 1];
                else if (n == 3)
                    out += std::string(kMonthNames[mo - 1]).substr(0, 3);
                else
                    out += Pad(mo, static_cast<int>(n));
                break;
            case 'd':
                if (n >= 4)
                    out += kDayNames[static_cast<int>(DayOfWeek())];
                else if (n == 3)
                    out += std::string(kDayNames[static_cast<int>(DayOfWeek())]).substr(0, 3);
                else
                    out += Pad(d, static_cast<int>(n));
                break;
            case 'H': out += Pad(Hour(), static_cast<int>(std::min<size_t>(n, 2))); break;
            case 'h': {
                // Hours 0 and 12 both print as 12, and 13 prints as 1.
                int h12 = Hour() % 12;
                if (h12 == 0) h12 = 12;
                out += Pad(h12, static_cast<int>(std::min<size_t>(n, 2)));
                break;
            }
            case 'm': out += Pad(Minute(), static_cast<int>(std::min<size_t>(n, 2))); break;
            case 's': out += Pad(Second(), static_cast<int>(std::min<size_t>(n, 2))); break;
            case 'f': {
                const size_t digits = std::min<size_t>(n, 7);
                std::int64_t frac = ticks_ % TimeSpan::TicksPerSecond;
                // Cuts to the wanted digits without rounding: 1234567 ticks with "fff" gives 123.
                // Pad keeps leading zeros, so 50000 ticks give "005".
                for (size_t k = digits; k < 7; ++k) frac /= 10;
                out += Pad(frac, static_cast<int>(digits));
                break;
            }
            case 't': {
                const char* s = Hour() < 12 ? "AM" : "PM";
                out += n == 1 ? std::string(1, s[0]) : std::string(s);
                break;
            }
            case 'z': {
                const long off =
                    static_cast<long>(kind_ == DateTimeKind::Utc ? 0 : UtcOffset().Ticks() / TimeSpan::TicksPerSecond);
                const char sign = off < 0 ? '-' : '+';
                // The sign is split off first so that hours and minutes come from a positive
                // number: -19800 prints as "-05:30" with "zzz".
                const long a = off < 0 ? -off : off;
                if (n == 1)
                    out += sign + std::to_string(a / 3600);
                else if (n == 2)
                    out += sign + Pad(a / 3600, 2);
                else
                    out += sign + Pad(a / 3600, 2) + ":" + Pad(a % 3600 / 60, 2);
                break;
            }
            // Characters with no meaning in a pattern, such as '-' or ':', are copied as they
            // stand.
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

// Accepts a date that starts with a day name or with a number, then an optional time and zone.
// Spaces around the text are ignored, and a date alone means midnight.
bool DateTime::TryParse(std::string_view text, DateTime& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return false;
    Cursor c{text};
    Parts p;
    if (std::isalpha(static_cast<unsigned char>(c.Peek()))) {
        if (!ParseNamedDate(c, p)) return false;
    } else {
        if (!ParseNumericDate(c, p)) return false;
        if (!c.End()) {
            size_t save = c.i;
            if (c.Peek() == 'T' || c.Peek() == 't')
                ++c.i;
            else
                c.SkipSpaces();
            if (std::isdigit(static_cast<unsigned char>(c.Peek()))) {
                if (!ReadTime(c, p)) return false;
            } else {
                // What follows isn't a time, so the cursor returns to the end of the date and
                // ReadZone gets to see it.
                c.i = save;
            }
        }
    }
    if (!ReadZone(c, p)) return false;
    c.SkipSpaces();
    // Leftover text fails the whole parse, which is what lets ReadZone pass over words it doesn't
    // know.
    if (!c.End()) return false;
    return Finish(p, out, DateTimeKind::Local);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime d;
    if (!TryParse(text, d)) return std::nullopt;
    return d;
}

// Walks the format and the text side by side, and both must be used up completely. Unlike TryParse
// it doesn't trim spaces around the text. out is set only on success.
bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& out, DateTimeKind assumeKind) {
    Cursor c{text};
    Parts p;
    int yearDigits = 0;
    size_t i = 0;
    auto run = [&](char ch) {
        size_t n = 0;
        while (i + n < format.size() && format[i + n] == ch) ++n;
        return n;
    };
    // Matches literal text exactly, including case.
    auto literal = [&](std::string_view lit) {
        if (c.s.substr(c.i, lit.size()) != lit) return false;
        c.i += lit.size();
        return true;
    };
    while (i < format.size()) {
        const char f = format[i];
        if (f == '\'' || f == '"') {
            size_t end = format.find(f, i + 1);
            // Here an unclosed quote makes the call fail, while ToString accepts one.
            if (end == std::string_view::npos) return false;
            if (!literal(format.substr(i + 1, end - i - 1))) return false;
            i = end + 1;
            continue;
        }
        if (f == '\\') {
            if (i + 1 >= format.size() || !literal(format.substr(i + 1, 1))) return false;
            i += 2;
            continue;
        }
        const size_t n = run(f);
        const int w = static_cast<int>(n);
        switch (f) {
            case 'y':
                if (n <= 2) {
                    int yy = 0;
                    if (!c.Number(w, 2, yy)) return false;
                    p.year = yy < 50 ? 2000 + yy : 1900 + yy;  // two-digit years: 1950..2049
                } else {
                    // "yyyy" needs exactly four digits; "yyy" takes three or four.
                    if (!c.Number(w, std::max(w, 4), p.year, &yearDigits)) return false;
                }
                break;
            case 'M':
                if (n >= 3) {
                    // Three letters accept only the abbreviation and four or more only the full
                    // name, so "MMMM" refuses "Nov". "May" fits both.
                    p.month = MonthFromName(c.Word(), n == 3, n >= 4);
                    if (!p.month) return false;
                } else if (!c.Number(w, 2, p.month)) {
                    return false;
                }
                break;
            case 'd':
                if (n >= 3) {
                    // The name doesn't set the date; Finish compares it with the date from the
                    // other fields and fails on a mismatch.
                    p.dayOfWeek = DayFromName(c.Word(), n == 3, n >= 4);
                    if (!p.dayOfWeek) return false;
                } else if (!c.Number(w, 2, p.day)) {
                    return false;
                }
                break;
            case 'H':
            case 'h':
                if (!c.Number(std::min(w, 2), 2, p.hour)) return false;
                // A marker that was read earlier in the text is kept.
                if (f == 'h' && p.ampm == 0) p.ampm = -1;  // 12-hour clock, marker may follow
                break;
            case 'm':
                if (!c.Number(std::min(w, 2), 2, p.minute)) return false;
                break;
            case 's':
                if (!c.Number(std::min(w, 2), 2, p.second)) return false;
                break;
            case 'f': {
                int v = 0, digits = 0;
                // Needs exactly as many digits as the format has letters. Leading zeros count as
                // digits: "045" for "fff" is 45 with three digits, scaled to 450000 ticks.
                if (!c.Number(w, w, v, &digits)) return false;
                std::int64_t frac = v;
                for (int k = digits; k < 7; ++k) frac *= 10;
                p.fraction = frac;
                break;
            }
            case 't': {
                std::string_view word = c.Word();
                // The short and long markers are both accepted, whatever the number of 't'
                // letters.
                if (IEquals(word, "AM") || IEquals(word, "A"))
                    p.ampm = 1;
                else if (IEquals(word, "PM") || IEquals(word, "P"))
                    p.ampm = 2;
                else
                    return false;
                break;
            }
            case 'z':
                // The number of 'z' letters doesn't matter; any form ReadOffset knows is taken,
                // and the result becomes UTC.
                if (!ReadOffset(c, p.offset)) return false;
                p.hasZone = true;
                break;
            default:
                // Other characters must match one for one. A 'Z' in the format is such a
                // character: it sets no zone, so the result gets assumeKind.
                for (size_t k = 0; k < n; ++k)
                    if (!c.Eat(f)) return false;
                break;
        }
        i += n;
    }
    if (!c.End()) return false;
    // No marker came, so the hour is used as read, on the 24-hour scale. Without this reset Finish
    // would demand an hour of 1..12.
    if (p.ampm == -1) p.ampm = 0;
    return Finish(p, out, assumeKind);
}

}  // namespace engine

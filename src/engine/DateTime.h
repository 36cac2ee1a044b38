#pragma once
// A calendar date and time of day, counted in ticks of 100 ns from 0001-01-01 00:00:00, with a
// kind that says whether the value is a local time (the process time zone, $TZ) or UTC.
//
//   DateTime now = DateTime::Now();                 // local, from engine::Clock
//   std::string text = now.ToString();              // "2026/06/15 12:00:00"
//   DateTime back;  DateTime::TryParse(text, back); // reads back what ToString wrote
//   double s = (later - now).TotalSeconds();
//
// Records keep dates as text in the form "yyyy/MM/dd HH:mm:ss"; "0001/01/01 00:00:00" is
// MinValue(), which every rule treats as "long ago". Comparisons look at the ticks only (like the
// clock on the wall: a local and a UTC value with equal ticks compare equal).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Local, Utc };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A signed length of time in ticks.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    static TimeSpan FromDays(double d);
    static TimeSpan FromHours(double h);
    static TimeSpan FromMinutes(double m);
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMilliseconds(double ms);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components (truncated toward zero, like the parts of a clock reading).
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL;      // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL;  // 1970-01-01 00:00 UTC

    // 0001-01-01 00:00:00, local.
    constexpr DateTime() = default;
    // A calendar date and time; out-of-range parts give MinValue() (check with IsValidDate first
    // where the parts come from outside).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Local);
    // Ticks outside the valid range are clamped into it.
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Local);
    static bool IsValidDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    // The wall clock (engine::Clock), as local time, as UTC, and today's local date at midnight.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    // Milliseconds since 1970-01-01 00:00 UTC <-> an instant (Kind Utc).
    static DateTime FromUnixMilliseconds(std::int64_t ms);
    std::int64_t ToUnixMilliseconds() const;  // a local value is converted to UTC first

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    DateTime WithKind(DateTimeKind kind) const { return FromTicks(ticks_, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    // The same day at 00:00:00, same kind.
    DateTime Date() const { return FromTicks(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the kind; results are clamped to [MinValue, MaxValue].
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddMonths(int months) const;  // the day is capped at the length of the target month
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // Conversions through the process time zone ($TZ, re-read on every call). A value already of
    // the wanted kind is returned unchanged.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // Offset of local time from UTC at this instant (a local value is read as local).
    TimeSpan UtcOffset() const;

    // "yyyy/MM/dd HH:mm:ss".
    std::string ToString() const;
    // Custom patterns: yyyy yy MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s fff ff f tt zzz,
    // 'quoted' or "quoted" literals, \c for one literal character, anything else as is. English
    // day and month names.
    std::string ToString(std::string_view pattern) const;

    // The general parser. Reads what ToString() writes and the usual numeric forms:
    // "yyyy/M/d", "yyyy-M-d", "yyyy.M.d", "M/d/yyyy", each optionally followed (after a space or
    // "T") by "H:m", "H:m:s" or "H:m:s.fffffff" and "AM"/"PM"; then optionally "Z", "UTC", "GMT" or
    // an offset "+hh:mm"/"+hhmm". Also "ddd, d MMM yyyy H:m:s" with an optional zone. Without a
    // zone the result is local time; with one it is the instant as UTC (Kind Utc). Leading and
    // trailing white space is ignored; anything else left over makes the text invalid.
    static bool TryParse(std::string_view text, DateTime& out);
    static std::optional<DateTime> Parse(std::string_view text);

    // Parses text that matches `format` exactly (same tokens as ToString(pattern); for "zzz" the
    // offset may be written "+hh:mm", "+hhmm" or "+h"; day names must agree with the date).
    // English names, case-insensitive. A text with an offset gives the UTC instant (Kind Utc);
    // otherwise the clock time is taken as `assumeKind`.
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& out,
                              DateTimeKind assumeKind = DateTimeKind::Local);

    // By ticks only.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Local;
};

}  // namespace engine

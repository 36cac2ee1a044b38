/*
 * Checks engine::DateTime through its public calls: parsing text and printing it back, moving
 * between local time and UTC, calendar steps and Unix milliseconds. Tests whose numbers could hang
 * on the process time zone hold a ZoneScope, so they give the same result on any machine. A
 * DateTime built without a kind compares equal to Utc values in one test and to Local ones in
 * another, so == looks at the date and time alone and Kind() gets checks of its own. The clock
 * test freezes a shared clock and hands it back at the end.
 */
#include <gtest/gtest.h>

#include "time/ZoneScope.h"

#include <cstdlib>
#include <ctime>

#include "engine/Clock.h"
#include "engine/DateTime.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {

TEST(DateTimeTest, TheRecordTextFormReadsBackAndTheInitialTextIsTheSmallestDate) {
    DateTime min;
    ASSERT_TRUE(DateTime::TryParse("0001/01/01 00:00:00", min));
    EXPECT_EQ(min, DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001/01/01 00:00:00");
    // The dates sit on edges: the last second of a leap day, the last day of year 9999, one second
    // after the smallest date and the start of 1970.
    for (const DateTime& d : {DateTime(2026, 6, 15, 4, 5, 6), DateTime(2024, 2, 29, 23, 59, 59), DateTime(9999, 12, 31),
                              DateTime(1, 1, 1, 0, 0, 1), DateTime(1970, 1, 1)}) {
        DateTime back;
        ASSERT_TRUE(DateTime::TryParse(d.ToString(), back)) << d.ToString();
        EXPECT_EQ(back, d) << d.ToString();
        EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    }
}

TEST(DateTimeTest, TheGeneralParserAcceptsTheUsualFormsAndRejectsTheRest) {
    // With UTC as the local zone, the expected numbers hold whether a text with a zone ends up as
    // local or universal time. The +02:00 row moves from 10:00 to 8:00 by its own offset alone.
    ZoneScope utc("UTC");
    struct Case {
        const char* text;
        bool ok;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"2026/6/5", true, 2026, 6, 5, 0, 0, 0},
        {"2026-06-05 7:08", true, 2026, 6, 5, 7, 8, 0},
        {"2026-06-05T07:08:09Z", true, 2026, 6, 5, 7, 8, 9},
        {"6/5/2026 7:08:09 PM", true, 2026, 6, 5, 19, 8, 9},
        {"  2026.06.05 12:00:00 AM ", true, 2026, 6, 5, 0, 0, 0},
        {"Sun, 06 Nov 1994 08:49:37 GMT", true, 1994, 11, 6, 8, 49, 37},
        {"2026-06-05 10:00:00 +02:00", true, 2026, 6, 5, 8, 0, 0},
        {"2026/02/30 00:00:00", false, 0, 0, 0, 0, 0, 0},
        {"2026/13/01", false, 0, 0, 0, 0, 0, 0},
        {"2026/01/01 24:00:00", false, 0, 0, 0, 0, 0, 0},
        {"2026/01/01 10:00:00 trailing", false, 0, 0, 0, 0, 0, 0},
        {"Mon, 06 Nov 1994 08:49:37 GMT", false, 0, 0, 0, 0, 0, 0},  // 6 Nov 1994 was a Sunday
        {"", false, 0, 0, 0, 0, 0, 0},
        {"yesterday", false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        DateTime d;
        ASSERT_EQ(DateTime::TryParse(c.text, d), c.ok) << c.text;
        // Rejected rows carry zeros in place of a date, so they must stop here before the
        // comparison.
        if (!c.ok) continue;
        EXPECT_EQ(d, DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text << " -> " << d.ToString();
    }
}

TEST(DateTimeTest, ExactFormatsOfTheHttpDateHeader) {
    DateTime d;
    // The quoted 'GMT' is literal text and sets no zone; the kind comes from the last argument.
    ASSERT_TRUE(
        DateTime::TryParseExact("Sun, 06 Nov 1994 08:49:37 GMT", "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", d, DateTimeKind::Utc));
    EXPECT_EQ(d, DateTime(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    // Here zzz reads the offset, so the value is shifted to UTC without a kind being passed:
    // 16:49:37 less 8 hours is 08:49:37.
    ASSERT_TRUE(DateTime::TryParseExact("Sun, 06 Nov 1994 16:49:37 +0800", "ddd, dd MMM yyyy HH':'mm':'ss zzz", d));
    EXPECT_EQ(d, DateTime(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    // 03:49:37 plus 5 hours gives the same instant. The row also pins down that day and month
    // names match in lower case and that the offset may contain a colon.
    ASSERT_TRUE(DateTime::TryParseExact("sun, 06 nov 1994 03:49:37 -05:00", "ddd, dd MMM yyyy HH':'mm':'ss zzz", d));
    EXPECT_EQ(d, DateTime(1994, 11, 6, 8, 49, 37));
    // Each text breaks one rule: a one-digit day for dd, the missing literal, an extra character
    // at the end, a weekday that contradicts the date, an unknown month.
    for (const char* bad : {"Sun, 6 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 GMTX",
                            "Mon, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Xyz 1994 08:49:37 GMT"}) {
        EXPECT_FALSE(DateTime::TryParseExact(bad, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", d, DateTimeKind::Utc)) << bad;
    }
}

TEST(DateTimeTest, LocalAndUtcConvertThroughTheProcessZone) {
    // A POSIX TZ value counts hours west of Greenwich, hence the minus sign for a zone ahead of
    // UTC.
    ZoneScope z("CST-8");  // UTC+8, no daylight saving
    const DateTime u(1994, 11, 6, 8, 49, 37, 0, DateTimeKind::Utc);
    const DateTime l = u.ToLocalTime();
    EXPECT_EQ(l, DateTime(1994, 11, 6, 16, 49, 37));
    EXPECT_EQ(l.Kind(), DateTimeKind::Local);
    EXPECT_EQ(l.ToUniversalTime(), u);
    EXPECT_EQ(l.UtcOffset().TotalHours(), 8.0);
    EXPECT_EQ(l.ToString("yyyy-MM-ddTHH:mm:sszzz"), "1994-11-06T16:49:37+08:00");
}

TEST(DateTimeTest, CalendarArithmeticAndParts) {
    const DateTime d(2024, 1, 31, 10, 20, 30, 400);
    // 31 January has no counterpart in February, so the day drops to the last one of the month, 29
    // in 2024. The next line goes by way of 2025 and gets 28.
    EXPECT_EQ(d.AddMonths(1), DateTime(2024, 2, 29, 10, 20, 30, 400));
    EXPECT_EQ(d.AddYears(1).AddMonths(1).Day(), 28);
    EXPECT_EQ(d.AddDays(-31), DateTime(2023, 12, 31, 10, 20, 30, 400));
    EXPECT_EQ(d.DayOfWeek(), engine::DayOfWeek::Wednesday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), engine::DayOfWeek::Monday);
    EXPECT_EQ(d.DayOfYear(), 31);
    EXPECT_EQ(d.Millisecond(), 400);
    EXPECT_EQ(d.Date(), DateTime(2024, 1, 31));
    // The leap day lies between the two dates, which makes the difference two days.
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 28)).TotalDays(), 2.0);
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());  // clamped
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(10), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2026, 2, 29), DateTime::MinValue());  // not a date
    EXPECT_EQ(d.ToString("dddd d MMMM yy h:mm tt fff"), "Wednesday 31 January 24 10:20 AM 400");
}

TEST(DateTimeTest, UnixMillisecondsAndTheEngineClock) {
    ZoneScope z("CST-8");
    // Frozen, the clock gives the same millisecond to each of the UtcNow and Now calls below; a
    // running one could move on between them.
    engine::Clock::Freeze(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'781'496'000'123LL)));
    const DateTime now = DateTime::UtcNow();
    EXPECT_EQ(now.ToUnixMilliseconds(), 1'781'496'000'123LL);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'781'496'000'123LL), now);
    EXPECT_EQ(DateTime::Now().ToUnixMilliseconds(), 1'781'496'000'123LL);
    // The modulo covers an hour that passes midnight in the zone eight hours ahead.
    EXPECT_EQ(DateTime::Now().Hour(), (now.Hour() + 8) % 24);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
    // The engine clock outlives this test, so it must run again for later ones. The checks above
    // are EXPECT, which carry on after a failure, so they can't skip this line.
    engine::Clock::UseSystem();
}

}  // namespace

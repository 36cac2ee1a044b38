/*
 * Keeps one process-wide time and refreshes it in a coroutine. Each round sends a request, turns
 * the reply's date into local time and stores it through SetNow; a failed request or unreadable
 * date stores the device time instead. Now reads that stored value, and with longer refresh
 * intervals adds the real time elapsed since it was stored. The week and remaining-time helpers
 * build on this clock, while the duration formatters are plain arithmetic.
 */
#include "services/time/TimeManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "data/ConstantSetting.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/util/Debugger.h"

namespace VektaFramework {

namespace {

struct TimeState {
    engine::DateTime now;
    std::string url;  // empty: from ConstantSetting
    std::string caFile;
    float interval = 1.0f;  // seconds between asks
    float setAt = 0;        // real time of the last SetNow
    bool hooked = false;
};

TimeState& TheTimeState() {
    static TimeState s;
    // The reset hook is registered once, on first use. The flag is set before registering, so a
    // nested call from the hook does not register again.
    if (!s.hooked) {
        s.hooked = true;
        engine::World::OnReset([] {
            TheTimeState().now = engine::DateTime();
            TheTimeState().url.clear();
            TheTimeState().caFile.clear();
            TheTimeState().interval = 1.0f;
        });
    }
    return s;
}

constexpr long kRequestTimeoutMs = 10000;
constexpr const char* kDefaultTimeSource = "https://www.bing.com/";

// Pads to at least two digits and never cuts: 5 gives "05", 100 gives "100".
std::string D2(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// Keeps empty pieces and returns at least one, even for empty text: "d|h|" gives "d", "h" and "".
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

}  // namespace

void TimeManager::Initialize() { Instance()->Init(); }

void TimeManager::Init() { SetNow(engine::DateTime::Now()); }

engine::DateTime TimeManager::Now() {
    const TimeState& t = TheTimeState();
    // At the one-second interval the stored value is returned as it is; an unset time is also
    // returned unchanged rather than advanced.
    if (t.interval <= 1.0f || t.now == engine::DateTime()) return t.now;
    // With an interval of 300, a time stored at real second 100 and read at 160 comes back 60
    // seconds later. The floor at zero keeps it from running backwards.
    const double since = std::max(0.0, static_cast<double>(engine::Time::realtimeSinceStartup() - t.setAt));
    return t.now.AddSeconds(since);
}
void TimeManager::SetNow(const engine::DateTime& now) {
    TheTimeState().now = now.ToLocalTime();
    // Stored together with the time, because Now measures elapsed seconds from this point.
    TheTimeState().setAt = engine::Time::realtimeSinceStartup();
}
// Values below one second, and NaN, become 1. A running refresh loop picks up the new value after
// its next request, not during the current wait.
void TimeManager::SetRefreshInterval(float seconds) { TheTimeState().interval = std::max(1.0f, seconds); }

engine::DateTime TimeManager::GetToday() { return engine::DateTime::Today(); }

engine::DateTime TimeManager::GetMondayDate(const engine::DateTime& someDate) {
    const int dow = static_cast<int>(someDate.DayOfWeek());  // Sunday = 0, Monday = 1
    // Weeks start on Monday, so Sunday belongs to the Monday six days earlier; a Wednesday (3)
    // goes back two days. The time of day is not cleared here.
    if (dow == 0) return someDate.AddDays(-6);
    return someDate.AddDays(-(dow - 1));
}

engine::DateTime TimeManager::GetSundayDate(const engine::DateTime& someDate) {
    const int dow = static_cast<int>(someDate.DayOfWeek());
    if (dow == 0) return someDate;
    // A Wednesday (3) moves forward four days, to the Sunday that ends the same week.
    return someDate.AddDays(7 - dow);
}

int TimeManager::GetLeftTime(const std::string& timeEndStr) {
    if (timeEndStr.empty()) return 0;
    engine::DateTime end;
    if (!engine::DateTime::TryParse(timeEndStr, end)) {
        engine::Log::Error("time: \"" + timeEndStr + "\" is not a date; no time left");
        return 0;
    }
    const double seconds = (end.ToLocalTime() - Now()).TotalSeconds();
    if (seconds <= 0) return 0;
    // Converting a double beyond the int range is undefined, so long spans stop at the largest
    // int.
    if (seconds >= 2147483647.0) return 2147483647;
    return static_cast<int>(seconds);  // truncated toward zero
}

// Negative durations are shown as zero rather than as "-1:-5".
std::string TimeManager::ConvertSecondsToHmsTimeString(long long s) {
    s = std::max(0LL, s);
    // 3599 gives "59:59" and 3600 gives "01:00:00".
    if (s < 3600) return D2(s % 3600 / 60) + ":" + D2(s % 60);
    return D2(s / 3600) + ":" + D2(s % 3600 / 60) + ":" + D2(s % 60);
}

std::string TimeManager::ConvertSecondsToHms(long long s) {
    s = std::max(0LL, s);
    return D2(s / 3600) + ":" + D2(s % 3600 / 60) + ":" + D2(s % 60);
}

std::string TimeManager::ConvertSecondsToDHM(long long s, const std::string& param) {
    s = std::max(0LL, s);
    // 93784 seconds split into 1 day, 2 hours and 3 minutes; the remaining 4 seconds are dropped.
    const long long days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60;
    const auto parts = Split(param, '|');
    // Three pieces act as suffixes, and further ones are ignored. With fewer, the whole param is
    // the separator: "-" gives "01-02-03".
    if (parts.size() >= 3) return D2(days) + parts[0] + D2(hours) + parts[1] + D2(minutes) + parts[2];
    if (param.empty()) return D2(days) + ":" + D2(hours) + ":" + D2(minutes);
    return D2(days) + param + D2(hours) + param + D2(minutes);
}

engine::DateTime TimeManager::GetTime(std::int64_t timestamp) {
    return engine::DateTime::FromUnixMilliseconds(timestamp).ToLocalTime();
}

engine::DateTime TimeManager::GetTime(const std::string& timestamp) {
    std::int64_t v = 0;
    const char* first = timestamp.data();
    const char* last = first + timestamp.size();
    auto [p, ec] = std::from_chars(first, last, v);
    // The whole text must be consumed, so "123abc" fails, as do a leading space and a number too
    // large for 64 bits.
    if (ec != std::errc() || p != last || timestamp.empty()) {
        engine::Log::Error("time: \"" + timestamp + "\" is not a time stamp");
        return engine::DateTime::MinValue();
    }
    return GetTime(v);
}

std::int64_t TimeManager::GetNowTimeStamp() { return engine::DateTime::UtcNow().ToUnixMilliseconds(); }

bool TimeManager::ParseDateHeader(const std::string& text, engine::DateTime& out) {
    engine::DateTime parsed;
    if (text.find("+0") != std::string::npos) {
        std::string t = text;
        // The format below has no place for "GMT", so every occurrence is removed before parsing.
        for (size_t p; (p = t.find("GMT")) != std::string::npos;) t.erase(p, 3);
        if (!engine::DateTime::TryParseExact(t, "ddd, dd MMM yyyy HH':'mm':'ss zzz", parsed, engine::DateTimeKind::Utc))
            return false;
        out = parsed.ToLocalTime();
        return true;
    }
    // The upper-case copy serves only this test; the original text is parsed. On any failure out
    // is left untouched.
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper.find("GMT") != std::string::npos) {
        if (!engine::DateTime::TryParseExact(text, "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", parsed, engine::DateTimeKind::Utc))
            return false;
        out = parsed.ToLocalTime();
        return true;
    }
    if (!engine::DateTime::TryParse(text, parsed)) return false;
    out = parsed.ToLocalTime();
    return true;
}

std::string TimeManager::TimeSourceUrl() {
    // An address given to SetTimeSource wins over the configured one, and the built-in default
    // comes last.
    if (!TheTimeState().url.empty()) return TheTimeState().url;
    std::string url;
    if (ConstantSetting::Instance()->TryGet("TimeSourceUrl", url) && !url.empty()) return url;
    return kDefaultTimeSource;
}

void TimeManager::SetTimeSource(std::string url, std::string caFile) {
    TheTimeState().url = std::move(url);
    TheTimeState().caFile = std::move(caFile);
}

void TimeManager::OnStart() { StartCoroutine(RefreshLoop()); }

engine::Co TimeManager::RefreshLoop() {
    engine::WaitForSecondsRealtime wait(TheTimeState().interval);
    for (;;) {
        engine::HttpRequest request;
        request.url = TimeSourceUrl();
        request.caFile = TheTimeState().caFile;
        // A connection that never answers would stop the clock for good: give up after a while
        // and fall back to the device clock for this round.
        request.timeoutMs = kRequestTimeoutMs;
        // Only the "Date" header counts; the page behind it is never downloaded.
        request.headersOnly = true;
        auto exchange = engine::Http::Send(request);
        co_await engine::WaitForHttp(exchange);
        // Redirects (3xx) count as answers, since only their date header is needed.
        const bool failed = exchange->networkError || exchange->response.status <= 0 || exchange->response.status >= 400;
        if (!failed) {
            const std::string date = exchange->response.Header("Date");
            if (!date.empty()) {
                // Taken before parsing, as the fallback for a header that cannot be read.
                const engine::DateTime device = engine::DateTime::Now();
                engine::DateTime parsed;
                SetNow(ParseDateHeader(date, parsed) ? parsed : device);
            } else {
                Debugger::Log("DATE is null");
                SetNow(engine::DateTime::Now());
            }
        } else {
            SetNow(engine::DateTime::Now());
        }
        // Counts every finished round, including those that fell back to the device clock.
        ++refreshCount_;
        // Read again each round so that a changed interval takes effect. The wait starts after the
        // reply, so the request's own duration adds to the period.
        wait.seconds = TheTimeState().interval;
        co_await wait;
    }
}

}  // namespace VektaFramework

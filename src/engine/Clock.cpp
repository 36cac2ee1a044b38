/*
 * Gives the current time from one of three sources: the system clock, a fixed instant, or an
 * instant that moves with the engine's real time. The mode and base instant are shared by all
 * callers, and the mode decides how Now uses the base. No lock guards them.
 */
#include "engine/Clock.h"

#include <cstdio>
#include <ctime>

#include "engine/Time.h"

namespace engine {
namespace {
enum class Mode { System, Frozen, Frames };
struct ClockState {
    Mode mode = Mode::System;
    Clock::time_point base{};
};
ClockState& C() {
    static ClockState c;
    return c;
}
}  // namespace

Clock::time_point Clock::Now() {
    switch (C().mode) {
        case Mode::System: return std::chrono::system_clock::now();
        case Mode::Frozen: return C().base;
        case Mode::Frames:
            return C().base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                  std::chrono::duration<double>(Time::realtimeSinceStartup()));
    }
    return std::chrono::system_clock::now();
}

long long Clock::NowMillis() { return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count(); }

void Clock::UseSystem() { C().mode = Mode::System; }
void Clock::Freeze(time_point t) {
    C().mode = Mode::Frozen;
    C().base = t;
}
// Moving a system clock first freezes it at the present, so it no longer runs by itself
// afterwards. In frame mode only the base shifts and time keeps running.
void Clock::Advance(std::chrono::milliseconds d) {
    if (C().mode == Mode::System) {
        C().mode = Mode::Frozen;
        C().base = std::chrono::system_clock::now();
    }
    C().base += d;
}
void Clock::FollowFrames(time_point start) {
    C().mode = Mode::Frames;
    // Subtracting the time already run makes Now equal start at this moment. Called at 5 s with
    // start 10:00:00, the base is 9:59:55, and at 8 s Now gives 10:00:03.
    C().base = start - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(Time::realtimeSinceStartup()));
}
bool Clock::IsSystem() { return C().mode == Mode::System; }

bool Clock::ParseUtc(const std::string& text, time_point& out) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    // Three fields are enough: "2026-12-23" means midnight. On failure out is left untouched.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
    const time_t t = timegm(&tm);
    if (t == static_cast<time_t>(-1)) return false;
    out = std::chrono::system_clock::from_time_t(t);
    return true;
}

}  // namespace engine

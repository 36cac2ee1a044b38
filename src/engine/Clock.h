#pragma once
// The wall clock. Nothing in the game reads the system clock directly: it asks this clock, which
// tests and the simulator can freeze, move, or tie to the frame loop.
#include <chrono>
#include <string>

namespace engine {

class Clock {
public:
    using time_point = std::chrono::system_clock::time_point;
    static time_point Now();
    // Milliseconds since 1970-01-01 00:00 UTC.
    static long long NowMillis();
    static void UseSystem();
    // The clock stands at `t` until moved.
    static void Freeze(time_point t);
    static void Advance(std::chrono::milliseconds d);
    // The clock reads `start` plus the real time the frame loop has run (deterministic).
    static void FollowFrames(time_point start);
    static bool IsSystem();
    // Parses "2026-12-23T10:00:00Z" style UTC instants (for tests and the simulator).
    static bool ParseUtc(const std::string& text, time_point& out);
};

}  // namespace engine

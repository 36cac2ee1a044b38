#pragma once
// The game server's answers to a run it cannot rank: the "status" of an {"ec":1} answer to an
// upload that carries a run. The game drops an upload refused with one of them (sending it again
// would give the same answer); gameserver/README.md lists them for the server's operators.
#include <string_view>

namespace runs {

struct RunVerdict {
    static constexpr const char* kUnreadable = "-20";      // no run, or not a well-formed run
    static constexpr const char* kNotReached = "-21";      // the replay ends with another value
    static constexpr const char* kIllegal = "-22";         // the rules refuse one of its actions
    static constexpr const char* kAlreadyCounted = "-23";  // this player sent this run before
    static constexpr const char* kOthersRun = "-24";       // another player sent this run before
    static constexpr const char* kOtherRules = "-25";      // played by rules this server cannot replay: kept unverified
    static constexpr const char* kTooFast = "-26";         // its game time is shorter than the animations take
    static constexpr const char* kTooSoon = "-27";         // it took less real time than its game time (a server setting)
    static constexpr const char* kNotTheDay = "-28";       // a daily run not of the day's board, or of a day that is over
    static constexpr const char* kNoAttempt = "-29";       // the day's ranked attempt was used or never started
    static constexpr const char* kCannotRank = "-30";      // a run that cannot rank (begun in the tutorial, played unranked)

    // One of the codes above.
    static bool IsRunVerdict(std::string_view status) {
        for (const char* c : {kUnreadable, kNotReached, kIllegal, kAlreadyCounted, kOthersRun, kOtherRules, kTooFast, kTooSoon,
                              kNotTheDay, kNoAttempt, kCannotRank})
            if (status == c) return true;
        return false;
    }
};

}  // namespace runs

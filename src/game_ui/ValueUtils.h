#pragma once
// Time formatting for countdown labels.
#include <string>

class ValueUtils {
public:
    // Seconds as "HH:MM:SS"; hours are not wrapped (100 hours give "100:00:00"). Negative values
    // count as zero.
    static std::string ToTimeFull(long long time);
    // Seconds modulo one hour as "MM:SS".
    static std::string ToTimeMinSec(long long time);
};

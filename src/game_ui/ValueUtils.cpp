/*
 * Formats a count of seconds as zero-padded clock text by division and remainder, after raising
 * negative input to zero.
 */
#include "game_ui/ValueUtils.h"

#include <cstdio>

std::string ValueUtils::ToTimeFull(long long time) {
    if (time < 0) time = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", time / 3600, (time % 3600) / 60, time % 60);
    return buf;
}

std::string ValueUtils::ToTimeMinSec(long long time) {
    if (time < 0) time = 0;
    // 3725 leaves 125, shown as "02:05".
    time %= 3600;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", time / 60, time % 60);
    return buf;
}

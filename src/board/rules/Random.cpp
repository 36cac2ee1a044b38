/*
 * Keeps four 64-bit words and the seed that filled them. Seed expands one number into the words
 * through SplitMix, NextU64 steps them, and Range and Value map its output onto their intervals.
 * ToText and FromText carry seed and words through a string, with SetState deciding whether the
 * words read back are accepted.
 */
#include "board/rules/Random.h"

#include <cstdio>
#include <cstdlib>

namespace rules {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

bool ReadHex(const char*& p, std::uint64_t& out) {
    while (*p == ' ') ++p;
    int digits = 0;
    std::uint64_t v = 0;
    // Stopping at 16 digits keeps v from overflowing; a 17th digit then fails FromText's test for
    // a space or the end.
    for (; digits < 16; ++digits, ++p) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = v * 16 + static_cast<std::uint64_t>(d);
    }
    if (digits == 0) return false;
    out = v;
    return true;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    state_.seed = seed;
    std::uint64_t x = seed;
    for (auto& v : state_.s) v = SplitMix(x);
}

std::uint64_t Random::NextU64() {
    auto& s = state_.s;
    // The result uses s[1] before the update, and t must also be taken before s[1] changes;
    // another order gives another sequence.
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

// The subtraction is done in 64 bits, so the full int range does not overflow. The limit is a
// multiple of span: for span 10 it lies 5 below UINT64_MAX, and the six highest values are drawn
// again. An empty range uses no draw.
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] inclusive.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

bool Random::SetState(const State& s) {
    if (s.s[0] == 0 && s.s[1] == 0 && s.s[2] == 0 && s.s[3] == 0) return false;
    state_ = s;
    return true;
}

std::string Random::ToText() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%llx %llx %llx %llx %llx", static_cast<unsigned long long>(state_.seed),
                  static_cast<unsigned long long>(state_.s[0]), static_cast<unsigned long long>(state_.s[1]),
                  static_cast<unsigned long long>(state_.s[2]), static_cast<unsigned long long>(state_.s[3]));
    return buf;
}

bool Random::FromText(const std::string& text) {
    // Parsed into a local, so a failure halfway leaves state_ as it was.
    State s;
    const char* p = text.c_str();
    if (!ReadHex(p, s.seed)) return false;
    for (auto& v : s.s)
        if (*p != ' ' || !ReadHex(p, v)) return false;
    if (*p != '\0') return false;
    return SetState(s);
}

}  // namespace rules

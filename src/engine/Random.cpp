/*
 * Runs a xoshiro256** generator whose single state sits behind G(). Integer and float draws all go
 * through NextU64, so the order and number of calls decide every later value. Until InitState or
 * SetState is called, the sequence is that of seed 1.
 */
#include "engine/Random.h"

#include "engine/World.h"

namespace engine {
namespace {

struct Gen {
    std::uint64_t s[4];
    std::uint64_t seed;
};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Spreads one seed over four state words. SplitMix gives different outputs for successive steps,
// so the state cannot be all zero, which would make the generator return zero forever.
Gen Seeded(std::uint64_t seed) {
    Gen g;
    g.seed = seed;
    std::uint64_t x = seed;
    for (auto& v : g.s) v = SplitMix(x);
    return g;
}

Gen& G() {
    static Gen g = Seeded(1);
    return g;
}

// k must be 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(std::uint64_t seed) { G() = Seeded(seed); }
std::uint64_t Random::seed() { return G().seed; }

std::uint64_t Random::NextU64() {
    auto& s = G().s;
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

int Random::Range(int min, int maxExclusive) {
    // An empty range uses up no draw, so it leaves the sequence where it was.
    if (maxExclusive <= min) return min;
    // Widened first so that a range from the lowest to the highest int does not overflow. For
    // Range(3, 9) span is 6, the four highest raw values are redrawn, and a remainder of 4 gives
    // 7.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits mapped onto [0, 1] inclusive.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Random::State Random::GetState() {
    State st;
    for (int i = 0; i < 4; ++i) st.s[i] = G().s[i];
    st.seed = G().seed;
    return st;
}

// Resumes in mid-sequence, whereas InitState with the same seed starts over.
void Random::SetState(const State& st) {
    for (int i = 0; i < 4; ++i) G().s[i] = st.s[i];
    G().seed = st.seed;
}

}  // namespace engine

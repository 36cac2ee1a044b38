#pragma once
// The game's one random source. Every random draw of the game goes through it, so a seed
// reproduces a whole game. The generator (xoshiro256**) and the range mapping are our own, so the
// sequence is the same with every compiler and standard library.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
    static std::uint64_t NextU64();
    // Saves and restores the generator's full state (for scripted tests).
    struct State {
        std::uint64_t s[4];
        std::uint64_t seed;
    };
    static State GetState();
    static void SetState(const State& st);
};

}  // namespace engine

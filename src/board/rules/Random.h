#pragma once
// The rules' own random source: one per game, seeded per game, its whole state a value that can be
// saved and restored. The generator (xoshiro256**, seeded through SplitMix64) and the mapping of
// draws onto ranges are written out here, so a seed gives the same numbers with every compiler,
// standard library and platform. They are the same as the engine's random source, so a game
// seeded with S draws what the engine's source seeded with S would draw.
#include <cstdint>
#include <string>

namespace rules {

class Random {
public:
    struct State {
        std::uint64_t s[4] = {0, 0, 0, 0};
        std::uint64_t seed = 0;
        bool operator==(const State&) const = default;
    };

    Random() { Seed(1); }
    explicit Random(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return state_.seed; }

    std::uint64_t NextU64();
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [0, 1], both ends possible.
    float Value();
    // Float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }

    const State& state() const { return state_; }
    // Takes a saved state; false (and nothing changed) for the all-zero state, which would draw
    // zeros for ever.
    bool SetState(const State& s);

    // The state as text: the seed and the four words, in hex, separated by spaces.
    std::string ToText() const;
    // Reads ToText's form; false (and nothing changed) for anything else.
    bool FromText(const std::string& text);

private:
    State state_;
};

}  // namespace rules

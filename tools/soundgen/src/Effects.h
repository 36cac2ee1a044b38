// The game's sound effects and music, as named generators.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace snd {

constexpr int kRate = 22050;  // every file: 22050 Hz, mono, 16-bit

struct Effect {
    std::string key;   // sound key the game plays; also the file name without ".wav"
    std::string note;  // what the sound is for
    std::function<Buffer()> make;
};

// Every sound effect, in a fixed order.
std::vector<Effect> AllEffects();
// The music loops (seamless: the last sample runs straight into the first).
std::vector<Effect> AllMusic();

}  // namespace snd

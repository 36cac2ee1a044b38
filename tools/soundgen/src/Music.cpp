// The game's music: a light, bouncy loop in C major at 120 beats per minute, 16 bars long, made
// of a soft pad, plucked bass, marimba arpeggios, a bell melody and light percussion. It is
// rendered into a wrapping buffer, so notes and reverb ringing past the end continue at the start
// and the loop has no seam.
#include <cmath>

#include "Effects.h"

namespace snd {
namespace {

constexpr double kBeat = 0.5;  // seconds per beat at 120 bpm
constexpr int kBars = 16;

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
};

// C G Am F | C G F G | Am F C G | Am F G G
const Chord kChords[kBars] = {
    {48, false}, {43, false}, {45, true},  {41, false}, {48, false}, {43, false}, {41, false}, {43, false},
    {45, true},  {41, false}, {48, false}, {43, false}, {45, true},  {41, false}, {43, false}, {43, false},
};

struct MelodyNote {
    double beat;  // from the start of the loop
    int midi;
    double length;  // in beats
};

const MelodyNote kMelody[] = {
    // A: C G Am F | C G F G
    {0, 76, 1},
    {1, 79, 1},
    {2, 76, 0.5},
    {2.5, 74, 0.5},
    {3, 72, 1},
    {4, 74, 1.5},
    {5.5, 71, 0.5},
    {6, 74, 1},
    {7, 67, 1},
    {8, 72, 1},
    {9, 76, 1},
    {10, 81, 1.5},
    {11.5, 79, 0.5},
    {12, 77, 1},
    {13, 76, 0.5},
    {13.5, 74, 0.5},
    {14, 72, 2},
    {16, 76, 0.5},
    {16.5, 79, 0.5},
    {17, 84, 1},
    {18, 79, 1},
    {19, 76, 1},
    {20, 74, 1},
    {21, 79, 1},
    {22, 74, 1},
    {23, 71, 1},
    {24, 69, 1},
    {25, 72, 1},
    {26, 77, 1},
    {27, 76, 0.5},
    {27.5, 74, 0.5},
    {28, 74, 2},
    {31, 67, 0.5},
    {31.5, 71, 0.5},
    // B: Am F C G | Am F G G
    {32, 81, 1.5},
    {33.5, 79, 0.5},
    {34, 76, 1},
    {35, 72, 1},
    {36, 77, 1},
    {37, 81, 1},
    {38, 79, 1},
    {39, 77, 1},
    {40, 76, 1.5},
    {41.5, 74, 0.5},
    {42, 72, 1},
    {43, 76, 1},
    {44, 74, 2},
    {46, 79, 2},
    {48, 84, 1},
    {49, 83, 0.5},
    {49.5, 81, 0.5},
    {50, 76, 2},
    {52, 77, 1},
    {53, 76, 0.5},
    {53.5, 77, 0.5},
    {54, 81, 2},
    {56, 79, 1},
    {57, 77, 1},
    {58, 74, 1},
    {59, 71, 1},
    {60, 74, 1},
    {62, 67, 0.5},
    {62.5, 71, 0.5},
    {63, 74, 1},
};

void Kick(Buffer& b, double at) {
    Tone(
        b, at, 0.25, [](double t) { return 48 + 90 * std::exp(-t / 0.03); }, [](double t) { return 0.45 * Env(t, 0.002, 0.09); });
}

void Snare(Buffer& b, double at, uint64_t seed) {
    NoiseSweep(
        b, at, 0.16, Biquad::Type::BandPass, 2600, 1800, 0.9, [](double t) { return 0.13 * Env(t, 0.001, 0.045); }, seed);
    Tone(
        b, at, 0.1, [](double t) { return 210 - 40 * t; }, [](double t) { return 0.09 * Env(t, 0.001, 0.03); });
}

void Hat(Buffer& b, double at, double gain, uint64_t seed) {
    NoiseSweep(
        b, at, 0.05, Biquad::Type::HighPass, 8000, 8000, 0.8, [gain](double t) { return gain * Env(t, 0.0005, 0.012); }, seed);
}

Buffer MainLoop() {
    Buffer b(kRate, kBars * 4 * kBeat, /*wrap=*/true);
    uint64_t seed = 5000;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = kChords[bar];
        const double t0 = bar * 4 * kBeat;
        const int third = ch.minor ? 3 : 4;
        // Pad: the triad an octave and a half above the bass, swelling over the bar.
        for (int iv : {12, 12 + third, 19}) {
            const double f = Note(ch.root + iv);
            for (double det : {-0.0025, 0.0025}) {
                Tone(
                    b, t0, 4 * kBeat + 0.6, [f, det](double) { return f * (1 + det); },
                    [](double t) { return 0.032 * Asr(t, 0.45, 4 * kBeat - 0.2, 0.7); }, 0.35);
            }
        }
        // Bass: root on 1, a push on the "and" of 2, root on 3, fifth on 4.
        const double fr = Note(ch.root), ff = Note(ch.root + 7);
        Pluck(b, t0, fr, 0.9, 0.42, seed++, 0.3);
        Pluck(b, t0 + 1.5 * kBeat, fr, 0.4, 0.3, seed++, 0.5);
        Pluck(b, t0 + 2 * kBeat, fr, 0.9, 0.38, seed++, 0.3);
        Pluck(b, t0 + 3 * kBeat, ff, 0.45, 0.32, seed++, 0.5);
        // Marimba: eighth-note arpeggio over the chord.
        const int arp[8] = {12, 19, 24, 12 + third + 12, 19, 24, 12 + third, 19};
        for (int i = 0; i < 8; ++i) {
            const double accent = (i % 2 == 0) ? 1.0 : 0.75;
            Mallet(b, t0 + i * kBeat * 0.5, Note(ch.root + arp[i] + 12), 0.14, 0.11 * accent);
        }
        // Percussion: kick on 1 and 3, soft snare on 2 and 4, shaker on the off-beats; the second
        // half of the loop adds a kick on the "and" of 3 for a little lift.
        Kick(b, t0);
        Kick(b, t0 + 2 * kBeat);
        if (bar >= 8) Kick(b, t0 + 2.5 * kBeat);
        Snare(b, t0 + kBeat, seed++);
        Snare(b, t0 + 3 * kBeat, seed++);
        for (int i = 0; i < 8; ++i) Hat(b, t0 + i * kBeat * 0.5, (i % 2 == 1) ? 0.07 : 0.03, seed++);
    }
    // Melody: a bell with a soft mallet under it.
    for (const auto& n : kMelody) {
        const double t = n.beat * kBeat;
        const double f = Note(n.midi);
        const double decay = 0.18 + 0.12 * n.length;
        Bell(b, t, f, decay, 0.16, 0.25);
        Mallet(b, t, f, decay * 0.6, 0.1);
        Tone(
            b, t, n.length * kBeat + 0.25, [f](double tt) { return f * (1 + 0.003 * std::sin(kTwoPi * 5.0 * tt)); },
            [len = n.length * kBeat](double tt) { return 0.045 * Asr(tt, 0.02, len, 0.2); });
    }
    Reverb(b, 0.22, 0.55, 0.5);
    RemoveDc(b);
    SoftClip(b, 1.1);
    Normalize(b, 0.7);
    return b;
}

}  // namespace

std::vector<Effect> AllMusic() {
    return {{"music_main", "the game's music, a seamless loop of 16 bars at 120 bpm (32 s)", MainLoop}};
}

}  // namespace snd

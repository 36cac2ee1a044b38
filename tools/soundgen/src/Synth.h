// A small deterministic synthesiser for the game's sound effects and music: oscillators, FM and
// additive bells, plucked strings, filtered noise, envelopes, a reverb, and a 16-bit WAV writer.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace snd {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Note(double midi);

// Mono sample buffer. With `wrap` set, writes past the end continue at the start, so that a piece
// rendered into it loops without a seam.
struct Buffer {
    Buffer(int rate, double seconds, bool wrap = false);
    int rate;
    bool wrap;
    std::vector<double> s;

    size_t Size() const { return s.size(); }
    double Seconds() const { return static_cast<double>(s.size()) / rate; }
    void Add(long long i, double v);
    long long Index(double t) const { return std::llround(t * rate); }
};

// Deterministic white noise (xorshift64*).
class Noise {
public:
    explicit Noise(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double White();  // -1..1

private:
    uint64_t s_;
};

// RBJ biquad filter.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };
    void Set(Type type, double freq, double q, int rate);
    double Process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelope: linear attack to 1, then exponential decay with time constant `decay` (seconds);
// zero outside [0, length].
double Env(double t, double attack, double decay);
// Attack-sustain-release envelope of a held note of the given length.
double Asr(double t, double attack, double length, double release);

using Curve = std::function<double(double)>;  // a value over time in seconds

// Sine (or softened wave) with a frequency and amplitude over time, starting at `start` seconds.
void Tone(Buffer& b, double start, double length, const Curve& freq, const Curve& amp, double harmonics = 0);
// Two-operator FM: carrier freq, modulator at freq × ratio, modulation index over time.
void Fm(Buffer& b, double start, double length, double freq, double ratio, const Curve& index, const Curve& amp);
// Bell or chime: a few inharmonic partials with their own decays. brightness 0..1 adds the upper ones.
void Bell(Buffer& b, double start, double freq, double decay, double gain, double brightness);
// Marimba-like mallet: FM with a fast-falling index.
void Mallet(Buffer& b, double start, double freq, double decay, double gain);
// Plucked string (Karplus-Strong), deterministic.
void Pluck(Buffer& b, double start, double freq, double length, double gain, uint64_t seed, double damping = 0.5);
// Filtered noise: band-pass (or low/high-pass) swept from f0 to f1 over the length.
void NoiseSweep(Buffer& b, double start, double length, Biquad::Type type, double f0, double f1, double q, const Curve& amp,
                uint64_t seed);

// Whole-buffer processing.
void Reverb(Buffer& b, double mix, double roomSeconds, double damping);
void LowPass(Buffer& b, double freq);
void HighPass(Buffer& b, double freq);
void SoftClip(Buffer& b, double drive);
void Normalize(Buffer& b, double peak);
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
// Removes the constant offset (DC) of the buffer.
void RemoveDc(Buffer& b);

struct Stats {
    double seconds, peak, rms;
};
Stats Analyse(const Buffer& b);

// 16-bit PCM mono WAV. Returns false on a write error.
bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace snd

/*
 * Mixes synthesised notes into a mono buffer of doubles, reshapes the result and writes it as a
 * WAV file. Each generator turns its start time into a sample index, runs its own phase, filter or
 * delay line, and adds through Buffer::Add, so notes can overlap. The whole-buffer functions then
 * rewrite the samples in place, so their order matters: a filter or reverb run after Normalize can
 * move the peak again. Samples may go beyond 1 in between, because WriteWav clamps them. Noise
 * comes from explicit seeds, so the same calls give the same samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace snd {

double Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The 0.5 rounds to the nearest sample count, and the floor of one sample keeps the modulo in Add
// from dividing by zero.
Buffer::Buffer(int r, double seconds, bool w) : rate(r), wrap(w), s(static_cast<size_t>(std::max(1.0, seconds * r + 0.5)), 0.0) {}

void Buffer::Add(long long i, double v) {
    const long long n = static_cast<long long>(s.size());
    if (wrap) {
        i %= n;
        // The remainder keeps the sign of the dividend: with n = 100, i = -3 stays -3 and becomes
        // 97 here, while 250 is already 50.
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    s[static_cast<size_t>(i)] += v;
}

// The state must not be zero, as shifts and xors would leave it there; the constructor replaces a
// zero seed.
double Noise::White() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    const uint64_t v = s_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits fit a double exactly. Scaling by 2/2^53 gives 0 up to just under 2, so the
    // result lies in [-1, 1).
    return static_cast<double>(v >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

// Replaces the coefficients but keeps the sample history, which lets NoiseSweep retune a running
// filter without restarting it.
void Biquad::Set(Type type, double freq, double q, int rate) {
    // Staying below half the sample rate keeps sin(w) positive, so alpha is positive and the
    // filter stable. At 22050 Hz the ceiling is 9922.5 Hz.
    freq = std::clamp(freq, 10.0, rate * 0.45);
    const double w = kTwoPi * freq / rate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double alpha = sw / (2.0 * std::max(q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    const double a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here spares Process a division per sample; a0 is above 1, as alpha is
    // positive.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot must be filled first, or both would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The decay counts from the end of the attack: with attack 0.002 and decay 0.5, t = 0.502 gives
// about 0.37. The tail never reaches zero, so the caller's note length has to end it.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (attack > 0 && t < attack) return t / attack;
    return std::exp(-(t - attack) / std::max(decay, 1e-4));
}

// The length includes the attack, and the release comes after it: with length 1 and release 0.5, t
// = 1.25 gives 0.5. A note therefore needs length + release seconds to finish. A zero release
// skips its branch, so nothing is divided by zero.
double Asr(double t, double attack, double length, double release) {
    if (t < 0) return 0;
    if (attack > 0 && t < attack) return t / attack;
    if (t < length) return 1;
    if (t < length + release) return 1 - (t - length) / release;
    return 0;
}

void Tone(Buffer& b, double start, double length, const Curve& freq, const Curve& amp, double harmonics) {
    const long long i0 = b.Index(start);
    const long long n = static_cast<long long>(length * b.rate);
    double phase = 0;
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / b.rate;
        // Summing the phase step by step keeps the wave continuous while the frequency curve
        // moves; computing freq(t) * t would bend the pitch of a glide.
        phase += kTwoPi * freq(t) / b.rate;
        double v = std::sin(phase);
        // The overtones come on top of the fundamental without rescaling, so the peak can grow to
        // at most 1 + 0.87 * harmonics.
        if (harmonics > 0) v += harmonics * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase) + 0.12 * std::sin(4 * phase));
        b.Add(i0 + i, v * amp(t));
    }
}

void Fm(Buffer& b, double start, double length, double freq, double ratio, const Curve& index, const Curve& amp) {
    const long long i0 = b.Index(start);
    const long long n = static_cast<long long>(length * b.rate);
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / b.rate;
        // The frequency is constant here, so the phase can come straight from t. The modulator
        // shifts the carrier's phase by up to index(t) radians.
        const double m = std::sin(kTwoPi * freq * ratio * t);
        b.Add(i0 + i, std::sin(kTwoPi * freq * t + index(t) * m) * amp(t));
    }
}

void Bell(Buffer& b, double start, double freq, double decay, double gain, double brightness) {
    // Partials of a small bar/bell: ratios, relative gains, relative decays.
    static const double kRatio[] = {1.0, 2.0, 2.76, 4.07, 5.4, 6.8};
    static const double kGain[] = {1.0, 0.42, 0.30, 0.18, 0.12, 0.07};
    static const double kDecay[] = {1.0, 0.62, 0.45, 0.30, 0.22, 0.16};
    const int parts = brightness > 0.5 ? 6 : (brightness > 0.2 ? 4 : 3);
    for (int p = 0; p < parts; ++p) {
        const double f = freq * kRatio[p];
        // Partials near or above half the sample rate would alias. At 22050 Hz a 2000 Hz bell
        // keeps 4.07 (8140 Hz) but loses 5.4 (10800 Hz).
        if (f > b.rate * 0.45) continue;
        // Brightness scales only the partials from the fourth up: at 0.4 the fourth gets 0.18 *
        // 0.4 = 0.072 of the gain.
        const double g = gain * kGain[p] * (p >= 3 ? brightness : 1.0);
        const double d = decay * kDecay[p];
        // Seven time constants bring the partial down to about a thousandth, so cutting it there
        // is barely audible; the cap of 6 s bounds the work for long decays.
        Tone(
            b, start, std::min(d * 7.0, 6.0), [f](double) { return f; }, [g, d](double t) { return g * Env(t, 0.002, d); });
    }
}

void Mallet(Buffer& b, double start, double freq, double decay, double gain) {
    // High notes get a smaller modulation index so that their sidebands stay below Nyquist.
    const double index = 2.2 * std::clamp(1500.0 / freq, 0.25, 1.0);
    Fm(
        b, start, std::min(decay * 7.0, 4.0), freq, 4.0, [index](double t) { return index * std::exp(-t / 0.018); },
        [gain, decay](double t) { return gain * Env(t, 0.001, decay); });
    // A soft second partial gives the wooden body.
    Tone(
        b, start, std::min(decay * 4.0, 3.0), [freq](double) { return freq * 3.93; },
        [gain, decay](double t) { return 0.12 * gain * Env(t, 0.001, decay * 0.25); });
}

void Pluck(Buffer& b, double start, double freq, double length, double gain, uint64_t seed, double damping) {
    // The delay line holds one period in whole samples: 440 Hz at 22050 Hz is 50.1, rounded to 50.
    // At least two are needed so that each sample has a different neighbour to average with.
    const int period = std::max(2, static_cast<int>(std::lround(b.rate / freq)));
    std::vector<double> line(static_cast<size_t>(period));
    Noise n(seed);
    // A low-passed noise burst as the excitation: softer, rounder attack.
    double lp = 0;
    for (auto& v : line) {
        lp += 0.5 * (n.White() - lp);
        v = lp;
    }
    const long long i0 = b.Index(start);
    const long long total = static_cast<long long>(length * b.rate);
    // Loss per trip round the line: damping 0.5 gives 0.991. High notes make more trips per second
    // and so die away faster.
    const double keep = 0.996 - damping * 0.01;
    size_t pos = 0;
    for (long long i = 0; i < total; ++i) {
        const size_t next = (pos + 1) % line.size();
        const double out = line[pos];
        // Averaging with the sample due next is a mild low-pass, so upper partials fade before the
        // fundamental, as on a real string.
        line[pos] = keep * 0.5 * (line[pos] + line[next]);
        pos = next;
        const double t = static_cast<double>(i) / b.rate;
        // The string may still ring at the end, so the last 30 ms ramp down linearly to avoid a
        // click; 15 ms before the end the factor is 0.5.
        const double fade = t > length - 0.03 ? std::max(0.0, (length - t) / 0.03) : 1.0;
        b.Add(i0 + i, out * gain * fade);
    }
}

void NoiseSweep(Buffer& b, double start, double length, Biquad::Type type, double f0, double f1, double q, const Curve& amp,
                uint64_t seed) {
    Noise n(seed);
    Biquad f;
    const long long i0 = b.Index(start);
    const long long total = static_cast<long long>(length * b.rate);
    for (long long i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / b.rate;
        // Retuning every 16 samples saves the costly pow and trigonometry. Sample 0 is included,
        // so the filter is set before its first use.
        if ((i & 15) == 0) {
            const double u = length > 0 ? t / length : 0;
            // The sweep is even in pitch rather than in hertz: from 200 to 3200 the midpoint is
            // 800. Both ends must be above zero.
            f.Set(type, f0 * std::pow(f1 / f0, u), q, b.rate);
        }
        b.Add(i0 + i, f.Process(n.White()) * amp(t));
    }
}

namespace {
// One feedback comb with a one-pole low-pass in its loop (Schroeder / Freeverb style).
struct Comb {
    std::vector<double> buf;
    size_t pos = 0;
    double store = 0;
    double Process(double x, double feedback, double damp) {
        // Reading before writing makes the buffer length the delay in samples.
        const double out = buf[pos];
        // A larger damp keeps more of the previous value, so high frequencies fade faster with
        // each trip.
        store = out * (1 - damp) + store * damp;
        buf[pos] = x + store * feedback;
        pos = (pos + 1) % buf.size();
        return out;
    }
};
struct AllPass {
    std::vector<double> buf;
    size_t pos = 0;
    double Process(double x) {
        const double bo = buf[pos];
        const double out = -x + bo;
        // Half of the delayed value goes round again, so one input becomes a series of echoes,
        // each half the last.
        buf[pos] = x + bo * 0.5;
        pos = (pos + 1) % buf.size();
        return out;
    }
};
}  // namespace

void Reverb(Buffer& b, double mix, double room, double damping) {
    static const int kComb[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAll[] = {556, 441, 341, 225};
    // The delay lengths are samples at 44100 Hz; at 22050 Hz 1116 becomes 558, which keeps the
    // same time.
    const double scale = b.rate / 44100.0;
    std::vector<Comb> combs;
    for (int d : kComb) combs.push_back({std::vector<double>(static_cast<size_t>(std::max(8.0, d * scale)), 0.0)});
    std::vector<AllPass> alls;
    for (int d : kAll) alls.push_back({std::vector<double>(static_cast<size_t>(std::max(8.0, d * scale)), 0.0)});
    // Must stay below 1 or the combs would never die out. A room of 0.5 gives 0.84, and 1 reaches
    // the cap.
    const double feedback = std::clamp(0.7 + room * 0.28, 0.0, 0.98);
    // For a looping buffer, run the reverb over two passes so the tail of the end reaches the
    // start; only the second pass is kept.
    const int passes = b.wrap ? 2 : 1;
    // The wet signal is kept apart so that a second pass still reads the dry samples.
    std::vector<double> out(b.s.size());
    // Only the part above the bass feeds the room, so low thumps do not leave a boomy tail.
    Biquad feed;
    feed.Set(Biquad::Type::HighPass, 300, 0.707, b.rate);
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < b.s.size(); ++i) {
            const double x = feed.Process(b.s[i]) * 0.12;
            double acc = 0;
            // The combs run side by side and are summed; the all-passes then run in series to
            // thicken the echoes.
            for (auto& c : combs) acc += c.Process(x, feedback, damping);
            for (auto& a : alls) acc = a.Process(acc);
            out[i] = acc;
        }
    }
    // The dry part drops half as fast as the wet part rises: mix 0.3 gives 0.85 dry and 0.3 wet.
    for (size_t i = 0; i < b.s.size(); ++i) b.s[i] = b.s[i] * (1 - mix * 0.5) + out[i] * mix;
}

void LowPass(Buffer& b, double freq) {
    Biquad f;
    f.Set(Biquad::Type::LowPass, freq, 0.707, b.rate);
    for (auto& v : b.s) v = f.Process(v);
}

void HighPass(Buffer& b, double freq) {
    Biquad f;
    f.Set(Biquad::Type::HighPass, freq, 0.707, b.rate);
    for (auto& v : b.s) v = f.Process(v);
}

// Dividing by tanh(drive) keeps 1 at 1 while lifting quieter samples: with drive 2, 0.5 becomes
// about 0.79. The drive must not be zero.
void SoftClip(Buffer& b, double drive) {
    const double norm = std::tanh(drive);
    for (auto& v : b.s) v = std::tanh(v * drive) / norm;
}

void Normalize(Buffer& b, double peak) {
    double m = 0;
    for (double v : b.s) m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to scale from and stays as it is.
    if (m <= 0) return;
    const double k = peak / m;
    for (auto& v : b.s) v *= k;
}

void FadeEdges(Buffer& b, double in, double out) {
    const size_t n = b.s.size();
    // Each fade is cut to the buffer length; if the two overlap, their factors multiply. A
    // zero-length fade skips its loop and its division.
    const size_t ni = std::min(n, static_cast<size_t>(in * b.rate));
    const size_t no = std::min(n, static_cast<size_t>(out * b.rate));
    for (size_t i = 0; i < ni; ++i) b.s[i] *= static_cast<double>(i) / static_cast<double>(ni);
    for (size_t i = 0; i < no; ++i) b.s[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(no);
}

void RemoveDc(Buffer& b) {
    // A gentle DC blocker: a one-pole high-pass near 10 Hz.
    double x1 = 0, y1 = 0;
    const double r = 1.0 - kTwoPi * 10.0 / b.rate;
    if (b.wrap) {
        // Warm the filter up on the buffer itself so that a loop has no step at its start.
        for (double v : b.s) {
            y1 = v - x1 + r * y1;
            x1 = v;
        }
    }
    for (auto& v : b.s) {
        const double y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
}

Stats Analyse(const Buffer& b) {
    Stats st{b.Seconds(), 0, 0};
    double sum = 0;
    for (double v : b.s) {
        st.peak = std::max(st.peak, std::fabs(v));
        sum += v * v;
    }
    st.rms = b.s.empty() ? 0 : std::sqrt(sum / static_cast<double>(b.s.size()));
    return st;
}

namespace {
// Writing byte by byte gives the little-endian order WAV needs on any host.
void Put16(std::ofstream& f, uint16_t v) {
    const char c[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(c, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
    const char c[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
                       static_cast<char>(v >> 24)};
    f.write(c, 4);
}
}  // namespace

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(b.s.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36. One second at
    // 22050 Hz gives 44100 + 36 = 44136.
    Put32(f, 36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<uint32_t>(b.rate));
    Put32(f, static_cast<uint32_t>(b.rate * 2));
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    // Triangular dither from a fixed generator keeps quiet tails smooth and the file reproducible.
    Noise n(0xD17BE5u);
    for (double v : b.s) {
        const double d = (n.White() + n.White()) * 0.5;
        // Dither of up to one step can push a full-scale sample to 32768, so the value is clamped
        // again before the 16-bit cast.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0 + d);
        Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(q, -32768L, 32767L))));
    }
    return static_cast<bool>(f);
}

}  // namespace snd

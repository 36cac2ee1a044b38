// The game's sound effects. Every effect is a short, dry-ish sound in one family: soft mallets,
// glassy bells and airy noise, tuned to C major so that overlapping effects sit well together and
// with the music.
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace snd {
namespace {

// C major pentatonic, the scale of every melodic effect.
double Penta(int degree, int baseMidi = 72) {
    static const int kSteps[5] = {0, 2, 4, 7, 9};
    const int oct = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    const int idx = degree - oct * 5;
    return baseMidi + 12 * oct + kSteps[idx];
}

// A soft click: a few milliseconds of band-passed noise.
void Click(Buffer& b, double at, double freq, double gain, uint64_t seed) {
    NoiseSweep(
        b, at, 0.03, Biquad::Type::BandPass, freq, freq * 0.8, 1.2, [gain](double t) { return gain * Env(t, 0.0005, 0.006); },
        seed);
}

// A bubbly "pop": a sine that drops quickly in pitch.
void Pop(Buffer& b, double at, double f0, double f1, double len, double gain) {
    Tone(
        b, at, len, [=](double t) { return f1 + (f0 - f1) * std::exp(-t / (len * 0.25)); },
        [=](double t) { return gain * Env(t, 0.002, len * 0.3); });
}

// A soft airy sparkle: high band-passed noise with random-ish tiny bell grains.
void Sparkle(Buffer& b, double at, double len, double gain, uint64_t seed, int grains, int baseMidi = 91) {
    NoiseSweep(
        b, at, len, Biquad::Type::BandPass, 7000, 9500, 2.0,
        [=](double t) { return gain * 0.35 * Asr(t, len * 0.15, len * 0.4, len * 0.45); }, seed);
    Noise n(seed ^ 0xABCDEFull);
    for (int i = 0; i < grains; ++i) {
        const double t = at + len * (static_cast<double>(i) + 0.5 * (n.White() + 1)) / grains;
        const int deg = static_cast<int>((n.White() + 1) * 3.5);
        Bell(b, t, Note(Penta(deg, baseMidi)), 0.09, gain * 0.35, 0.6);
    }
}

Buffer Finish(Buffer b, double peak = 0.85, double reverb = 0.18) {
    if (reverb > 0) Reverb(b, reverb, 0.45, 0.45);
    RemoveDc(b);
    // Nothing useful lives below 60 Hz on a phone; 1:1 FM in particular leaves a slow drift there.
    HighPass(b, 60);
    FadeEdges(b, 0.001, 0.02);
    Normalize(b, peak);
    return b;
}

// ---- piece handling -------------------------------------------------------------------------
Buffer CatchBlock() {
    Buffer b(kRate, 0.22);
    // Picking a piece up: a light upward "bloop" with a tick.
    Tone(
        b, 0.0, 0.16, [](double t) { return 420 + 900 * std::min(1.0, t / 0.08); },
        [](double t) { return 0.55 * Env(t, 0.004, 0.045); });
    Click(b, 0.0, 3200, 0.5, 11);
    Mallet(b, 0.035, Note(84), 0.06, 0.25);
    return Finish(std::move(b), 0.7, 0.08);
}

Buffer PutdownBlock() {
    Buffer b(kRate, 0.35);
    // A chunky wooden set-down: low knock, body thump and a short rattle.
    Pop(b, 0.0, 190, 90, 0.16, 0.9);
    Mallet(b, 0.0, Note(55), 0.05, 0.5);
    Mallet(b, 0.0, Note(67), 0.035, 0.25);
    NoiseSweep(
        b, 0.0, 0.08, Biquad::Type::LowPass, 2500, 600, 0.8, [](double t) { return 0.5 * Env(t, 0.001, 0.015); }, 21);
    Click(b, 0.045, 1800, 0.18, 22);
    return Finish(std::move(b), 0.85, 0.1);
}

// ---- matches --------------------------------------------------------------------------------
// The crush of combo k (1..6): a glassy pop plus a chime that climbs with the combo; higher combos
// add notes and sparkle.
Buffer Crush(int k) {
    Buffer b(kRate, 0.45 + 0.06 * k);
    NoiseSweep(
        b, 0.0, 0.12, Biquad::Type::BandPass, 2600, 900, 1.4, [](double t) { return 0.55 * Env(t, 0.001, 0.025); },
        100 + static_cast<uint64_t>(k));
    Pop(b, 0.0, 900 + 60 * k, 300, 0.1, 0.45);
    const int base = 2 * (k - 1);  // climbs two pentatonic degrees per combo step
    const int notes = std::min(k, 3);
    for (int i = 0; i < notes; ++i) {
        const double t = 0.015 + 0.045 * i;
        Bell(b, t, Note(Penta(base + 2 * i)), 0.16 + 0.02 * k, 0.45, 0.3 + 0.1 * k);
        Mallet(b, t, Note(Penta(base + 2 * i) - 12), 0.07, 0.25);
    }
    if (k >= 4) Sparkle(b, 0.06, 0.25 + 0.04 * k, 0.22 + 0.04 * k, 300 + static_cast<uint64_t>(k), 2 * k - 4, 91 + (k - 4) * 2);
    return Finish(std::move(b), 0.8 + 0.02 * k, 0.16 + 0.02 * k);
}

Buffer CrushColour() {
    Buffer b(kRate, 1.1);
    // The rainbow crush: a sweeping glissando of bells through two octaves over a shimmer.
    NoiseSweep(
        b, 0.0, 0.18, Biquad::Type::BandPass, 3000, 1000, 1.2, [](double t) { return 0.45 * Env(t, 0.001, 0.035); }, 401);
    for (int i = 0; i < 10; ++i) Bell(b, 0.02 + 0.035 * i, Note(Penta(i, 72)), 0.2, 0.32, 0.7);
    Bell(b, 0.38, Note(96), 0.45, 0.35, 0.9);
    Bell(b, 0.38, Note(91), 0.45, 0.25, 0.6);
    Sparkle(b, 0.05, 0.7, 0.4, 402, 10, 93);
    Tone(
        b, 0.0, 0.9, [](double t) { return 330 + 660 * std::min(1.0, t / 0.4); },
        [](double t) { return 0.12 * Asr(t, 0.05, 0.3, 0.5); }, 0.4);
    return Finish(std::move(b), 0.85, 0.3);
}

// ---- feedback -------------------------------------------------------------------------------
// The banner of a good step (grade 0 good .. 3 amazing): a rising major figure that grows richer.
Buffer Encourage(int level) {
    static const int kFigures[4][6] = {
        {0, 4, -1, -1, -1, -1},  // good: do - mi
        {0, 4, 7, -1, -1, -1},   // great: do - mi - sol
        {0, 4, 7, 12, -1, -1},   // perfect: up to the octave
        {0, 4, 7, 12, 16, 19},   // amazing: two octaves of the chord
    };
    const double step = 0.075 - 0.005 * level;
    int count = 0;
    while (count < 6 && kFigures[level][count] >= 0) ++count;
    Buffer b(kRate, 0.55 + step * count + 0.2 * level);
    const int root = 72 + (level == 1 ? 2 : 0) + (level == 3 ? -5 : 0);
    for (int i = 0; i < count; ++i) {
        const double t = step * i;
        const double f = Note(root + kFigures[level][i]);
        Mallet(b, t, f, 0.12, 0.5);
        Bell(b, t, f, 0.18 + 0.04 * level, 0.35, 0.4 + 0.15 * level);
    }
    // Final chord on the last note.
    const double tEnd = step * (count - 1);
    const int top = root + kFigures[level][count - 1];
    Bell(b, tEnd, Note(top - 5), 0.35 + 0.1 * level, 0.22, 0.4);
    Bell(b, tEnd, Note(top - 8), 0.35 + 0.1 * level, 0.18, 0.4);
    if (level >= 2) Sparkle(b, tEnd, 0.35 + 0.1 * level, 0.3, 500 + static_cast<uint64_t>(level), 4 + 3 * level);
    if (level == 3) {
        Tone(
            b, tEnd, 0.7, [f = Note(top - 24)](double) { return f; }, [](double t) { return 0.2 * Env(t, 0.01, 0.25); }, 0.6);
    }
    return Finish(std::move(b), 0.85, 0.25);
}

// Result grade (0 "d" .. 4 "s"): a short stamp, then a figure whose brightness follows the grade.
Buffer Grade(int level) {
    Buffer b(kRate, 0.8 + 0.18 * level);
    // Stamp: a low thump and a snap.
    Pop(b, 0.0, 160, 60, 0.2, 0.8);
    NoiseSweep(
        b, 0.0, 0.1, Biquad::Type::LowPass, 4000, 800, 0.9, [](double t) { return 0.5 * Env(t, 0.001, 0.02); },
        600 + static_cast<uint64_t>(level));
    // d: a gentle falling pair; c: level pair; b, a, s: rising figures of growing length.
    static const int kFig[5][5] = {
        {7, 4, -100, -100, -100}, {4, 7, -100, -100, -100}, {0, 4, 7, -100, -100}, {0, 4, 7, 12, -100}, {0, 4, 7, 12, 16},
    };
    double t = 0.09;
    int last = 0;
    for (int i = 0; i < 5 && kFig[level][i] > -100; ++i) {
        const double f = Note(67 + kFig[level][i]);
        Mallet(b, t, f, 0.1 + 0.02 * level, 0.55);
        Bell(b, t, f, 0.15 + 0.05 * level, 0.25 + 0.05 * level, 0.2 * level);
        last = kFig[level][i];
        t += 0.085;
    }
    t -= 0.085;
    if (level >= 2) {
        Bell(b, t, Note(67 + last - 12), 0.4 + 0.1 * level, 0.25, 0.3);
        Bell(b, t, Note(67 + last - 5), 0.4 + 0.1 * level, 0.2, 0.3);
    }
    if (level >= 3) Sparkle(b, t, 0.4 + 0.1 * level, 0.25 + 0.05 * level, 610 + static_cast<uint64_t>(level), 3 * level);
    return Finish(std::move(b), 0.85, 0.22);
}

Buffer TimeDown() {
    Buffer b(kRate, 0.16);
    // A clock tick: a bright woodblock and its click.
    Mallet(b, 0.0, 1180, 0.025, 0.7);
    Click(b, 0.0, 4200, 0.45, 700);
    Pop(b, 0.0, 700, 520, 0.05, 0.25);
    return Finish(std::move(b), 0.75, 0.05);
}

Buffer Revive() {
    Buffer b(kRate, 1.6);
    // Coming back: a rising swell of air into a bright major chord.
    NoiseSweep(
        b, 0.0, 0.8, Biquad::Type::BandPass, 300, 5000, 1.6, [](double t) { return 0.5 * Asr(t, 0.6, 0.7, 0.1); }, 800);
    Tone(
        b, 0.0, 0.8, [](double t) { return Note(55) * std::pow(2.0, 2.0 * t / 0.8); },
        [](double t) { return 0.18 * Asr(t, 0.5, 0.7, 0.1); }, 0.5);
    const int chord[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Bell(b, 0.72 + 0.02 * i, Note(chord[i]), 0.55, 0.35, 0.6);
        Tone(
            b, 0.72, 0.85, [f = Note(chord[i] - 12)](double) { return f; },
            [](double t) { return 0.12 * Asr(t, 0.02, 0.3, 0.5); }, 0.3);
    }
    Sparkle(b, 0.75, 0.8, 0.35, 801, 10, 93);
    return Finish(std::move(b), 0.85, 0.35);
}

Buffer PropRefresh() {
    Buffer b(kRate, 0.6);
    // Shuffling the offer: a quick whoosh that swirls down and up, with three ticks.
    NoiseSweep(
        b, 0.0, 0.42, Biquad::Type::BandPass, 600, 4200, 2.2,
        [](double t) { return 0.6 * std::sin(kPi * std::min(1.0, t / 0.42)); }, 900);
    Tone(
        b, 0.02, 0.4, [](double t) { return 500 + 500 * std::sin(kTwoPi * t * 5.0) * 0.3 + 900 * t; },
        [](double t) { return 0.18 * Asr(t, 0.03, 0.25, 0.12); });
    for (int i = 0; i < 3; ++i) Mallet(b, 0.08 + 0.1 * i, Note(Penta(4 + 2 * i)), 0.06, 0.35);
    Bell(b, 0.38, Note(Penta(11)), 0.16, 0.3, 0.6);
    return Finish(std::move(b), 0.8, 0.15);
}

Buffer PropColourUse() {
    Buffer b(kRate, 1.0);
    // The rainbow prop: a magic wand — a fast upward glide of bells and a shimmering tail.
    for (int i = 0; i < 8; ++i) Bell(b, 0.03 * i, Note(Penta(3 + i, 72)), 0.14, 0.3, 0.8);
    Tone(
        b, 0.0, 0.35, [](double t) { return 600 * std::pow(2.0, 2.0 * t / 0.3); },
        [](double t) { return 0.14 * Asr(t, 0.02, 0.2, 0.13); });
    Bell(b, 0.26, Note(96), 0.35, 0.3, 1.0);
    Sparkle(b, 0.2, 0.7, 0.45, 1000, 12, 94);
    return Finish(std::move(b), 0.82, 0.3);
}

Buffer PropColourFull() {
    Buffer b(kRate, 0.85);
    // The rainbow bar is full: a bright two-note "ready" chime.
    Bell(b, 0.0, Note(84), 0.28, 0.45, 0.7);
    Bell(b, 0.0, Note(79), 0.28, 0.2, 0.5);
    Bell(b, 0.12, Note(91), 0.4, 0.45, 0.8);
    Bell(b, 0.12, Note(88), 0.4, 0.22, 0.5);
    Sparkle(b, 0.12, 0.45, 0.25, 1100, 5);
    return Finish(std::move(b), 0.8, 0.25);
}

Buffer NumAppear() {
    Buffer b(kRate, 0.25);
    // A number pops onto the result panel.
    Pop(b, 0.0, 520, 1200, 0.09, 0.6);
    Mallet(b, 0.01, Note(79), 0.06, 0.45);
    Click(b, 0.0, 2500, 0.25, 1200);
    return Finish(std::move(b), 0.75, 0.1);
}

Buffer NumAddLong() {
    Buffer b(kRate, 0.95);
    // The score counting up: rapid ticks climbing in pitch, finished by a ding.
    const int ticks = 16;
    for (int i = 0; i < ticks; ++i) {
        const double t = 0.045 * i;
        const double f = Note(76) * std::pow(2.0, static_cast<double>(i) / ticks);
        Mallet(b, t, f, 0.018, 0.45);
        Click(b, t, 3800, 0.12, 1300 + static_cast<uint64_t>(i));
    }
    Bell(b, 0.045 * ticks, Note(88), 0.2, 0.45, 0.6);
    Bell(b, 0.045 * ticks, Note(84), 0.2, 0.25, 0.4);
    return Finish(std::move(b), 0.75, 0.12);
}

Buffer NewRecord() {
    Buffer b(kRate, 2.0);
    // A small fanfare: brassy arpeggio, a held chord, timpani-like thumps and sparkle.
    auto Brass = [&](double at, double midi, double len, double gain) {
        const double f = Note(midi);
        for (double det : {-0.08, 0.08}) {
            Fm(
                b, at, len + 0.3, f * (1 + det * 0.01), 1.0, [len](double t) { return 1.6 * Asr(t, 0.04, len, 0.2) + 0.4; },
                [=](double t) { return gain * Asr(t, 0.02, len, 0.25); });
        }
    };
    const int fig[4] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) Brass(0.11 * i, fig[i], 0.09, 0.22);
    Brass(0.44, 84, 0.8, 0.24);
    Brass(0.44, 79, 0.8, 0.16);
    Brass(0.44, 76, 0.8, 0.14);
    for (int i = 0; i < 2; ++i) Pop(b, 0.33 + 0.11 * i, 140, 70, 0.25, 0.5);
    Pop(b, 0.44, 120, 55, 0.5, 0.7);
    Sparkle(b, 0.45, 1.1, 0.35, 1400, 14, 96);
    return Finish(std::move(b), 0.85, 0.3);
}

Buffer ButtonClick() {
    Buffer b(kRate, 0.12);
    Pop(b, 0.0, 900, 600, 0.05, 0.5);
    Click(b, 0.0, 3000, 0.4, 1500);
    Mallet(b, 0.0, Note(88), 0.03, 0.3);
    return Finish(std::move(b), 0.7, 0.04);
}

Buffer PopupOpen() {
    Buffer b(kRate, 0.3);
    NoiseSweep(
        b, 0.0, 0.16, Biquad::Type::BandPass, 900, 3500, 1.8,
        [](double t) { return 0.35 * std::sin(kPi * std::min(1.0, t / 0.16)); }, 1600);
    Pop(b, 0.06, 400, 800, 0.12, 0.45);
    Mallet(b, 0.1, Note(84), 0.07, 0.3);
    return Finish(std::move(b), 0.7, 0.12);
}

// A piece let go where it does not fit: a dull, falling two-note "bonk" (minor, unlike the rest).
Buffer DropFail() {
    Buffer b(kRate, 0.34);
    for (int i = 0; i < 2; ++i) {
        const double at = 0.11 * i;
        const double f = Note(i == 0 ? 55 : 51);
        Tone(
            b, at, 0.16, [f](double t) { return f * (1.0 - 0.12 * std::min(1.0, t / 0.12)); },
            [](double t) { return 0.55 * Env(t, 0.003, 0.05); }, 0.35);
        Click(b, at, 900, 0.25, 1700 + static_cast<uint64_t>(i));
    }
    return Finish(std::move(b), 0.7, 0.05);
}

// A press the board cannot take yet (it still moves): two quiet, muffled wooden taps, "not yet".
Buffer PressWait() {
    Buffer b(kRate, 0.2);
    for (int i = 0; i < 2; ++i) {
        const double at = 0.075 * i;
        Mallet(b, at, Note(i == 0 ? 64 : 62), 0.03, 0.4);
        Click(b, at, 1400, 0.15, 1900 + static_cast<uint64_t>(i));
    }
    LowPass(b, 2400);
    return Finish(std::move(b), 0.4, 0.03);
}

// The stack nears the bottom row: a soft, low two-note swell that rises and settles, a warning
// that does not startle (it comes again only after the danger has passed once).
Buffer DangerNear() {
    Buffer b(kRate, 0.7);
    for (int i = 0; i < 2; ++i) {
        const double at = 0.18 * i;
        const double f = Note(i == 0 ? 57 : 60);
        Tone(
            b, at, 0.4, [f](double) { return f; }, [](double t) { return 0.5 * Asr(t, 0.05, 0.12, 0.22); }, 0.25);
    }
    LowPass(b, 1800);
    return Finish(std::move(b), 0.5, 0.15);
}

// A new line pushes in from the top: an airy downward sweep ending in a soft wooden thud.
Buffer NewLine() {
    Buffer b(kRate, 0.5);
    NoiseSweep(
        b, 0.0, 0.26, Biquad::Type::BandPass, 3200, 700, 1.4,
        [](double t) { return 0.32 * std::sin(kPi * std::min(1.0, t / 0.26)); }, 1800);
    Pop(b, 0.2, 260, 110, 0.22, 0.6);
    Mallet(b, 0.21, Note(60), 0.08, 0.35);
    Mallet(b, 0.21, Note(67), 0.07, 0.2);
    return Finish(std::move(b), 0.75, 0.12);
}

}  // namespace

std::vector<Effect> AllEffects() {
    std::vector<Effect> out;
    out.push_back({"catch_block", "a piece is picked up", CatchBlock});
    out.push_back({"putdown_block", "a piece is dropped onto the board", PutdownBlock});
    for (int k = 1; k <= 6; ++k) {
        out.push_back({"crush0" + std::to_string(k),
                       "a group is removed at combo " + std::to_string(k) + (k == 6 ? " or more" : ""),
                       [k] { return Crush(k); }});
    }
    out.push_back({"crush_colour", "a group with a rainbow cell is removed", CrushColour});
    static const char* kGradeLetters = "dcbas";
    for (int g = 0; g <= 4; ++g) {
        out.push_back(
            {"grade_" + std::to_string(g), std::string("result grade \"") + kGradeLetters[g] + "\"", [g] { return Grade(g); }});
    }
    static const char* kEncourage[4] = {"good", "great", "perfect", "amazing"};
    for (int e = 0; e < 4; ++e) {
        out.push_back({std::string("encourage_") + kEncourage[e], std::string("step banner \"") + kEncourage[e] + "\"",
                       [e] { return Encourage(e); }});
    }
    out.push_back({"time_down", "one second of the revival countdown", TimeDown});
    out.push_back({"revive", "the board is cleared for a revival", Revive});
    out.push_back({"prop_refresh", "the offer is refreshed", PropRefresh});
    out.push_back({"prop_colour_use", "the rainbow prop is used", PropColourUse});
    out.push_back({"prop_colour_full", "the rainbow bar becomes full", PropColourFull});
    out.push_back({"num_appear", "a number appears on the result panel", NumAppear});
    out.push_back({"num_add_long", "the score counts up on the result panel", NumAddLong});
    out.push_back({"new_record", "the score passes the best score", NewRecord});
    out.push_back({"button_click", "a button is pressed (extra)", ButtonClick});
    out.push_back({"popup_open", "a popup opens (extra)", PopupOpen});
    out.push_back({"drop_fail", "a piece is let go where it does not fit", DropFail});
    out.push_back({"new_line", "a new line pushes in from the top", NewLine});
    out.push_back({"press_wait", "a piece is pressed while the board still moves (the press waits for nothing)", PressWait});
    out.push_back({"danger_near", "the stack reaches row 9 or 10 (the warning glow comes on)", DangerNear});
    return out;
}

}  // namespace snd

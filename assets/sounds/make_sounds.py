#!/usr/bin/env python3
"""Makes the game's own small sound effects and music loop (synthesised, 22.05 kHz mono 16-bit).

Run from this folder: python3 make_sounds.py. The WAV files are checked in; rerun after a change.
"""
import math
import struct
import wave

RATE = 22050


def tone(freqs, dur, vol=0.5, attack=0.005, decay=None, shape="sine", sweep=0.0):
    n = int(RATE * dur)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        else:
            env *= max(0.0, 1.0 - t / dur)
        s = 0.0
        for f in freqs:
            f = f * (1.0 + sweep * t / dur)
            ph = 2 * math.pi * f * t
            if shape == "square":
                s += 1.0 if math.sin(ph) >= 0 else -1.0
            elif shape == "tri":
                s += 2 / math.pi * math.asin(math.sin(ph))
            else:
                s += math.sin(ph)
        out.append(vol * env * s / len(freqs))
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def write(name, samples):
    with wave.open(name + ".wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


NOTE = {n: 440.0 * 2 ** ((i - 9) / 12) for i, n in enumerate("C C# D D# E F F# G G# A A# B".split())}


def note(n, octave=5):
    return NOTE[n] * 2 ** (octave - 4)


write("catch_block", tone([note("E", 5)], 0.08, 0.35, decay=0.03, sweep=0.3))
write("putdown_block", tone([note("C", 4), note("G", 4)], 0.12, 0.45, decay=0.04, shape="tri", sweep=-0.3))
for combo in range(1, 7):
    base = note("C", 5) * 2 ** ((combo - 1) * 2 / 12)
    write("crush0%d" % combo, seq(tone([base], 0.07, 0.4, decay=0.05), tone([base * 1.5], 0.12, 0.4, decay=0.06)))
write("crush_colour", seq(*[tone([note(n, 6)], 0.06, 0.35, decay=0.05) for n in "C E G B".split()]))
for lv in range(5):
    write("grade_%d" % lv, seq(*[tone([note("C", 5) * 2 ** (k * 4 / 12)], 0.1, 0.4, decay=0.08) for k in range(lv + 2)]))
for i, word in enumerate(["good", "great", "perfect", "amazing"]):
    root = note("G", 4) * 2 ** (i * 2 / 12)
    write("encourage_" + word, seq(tone([root, root * 1.25], 0.1, 0.4, decay=0.1), tone([root * 1.5, root * 2], 0.25, 0.4, decay=0.15)))
write("time_down", tone([note("A", 5)], 0.1, 0.35, decay=0.05, shape="square"))
write("revive", seq(*[tone([note(n, 5)], 0.08, 0.4, decay=0.07) for n in "C D E F G A B".split()]))
write("prop_refresh", tone([note("D", 5)], 0.3, 0.35, decay=0.12, sweep=0.8))
write("prop_colour_use", seq(*[tone([note(n, 6)], 0.05, 0.3, decay=0.04) for n in "G E C E G".split()]))
write("prop_colour_full", seq(tone([note("C", 6), note("E", 6)], 0.12, 0.35, decay=0.1), tone([note("G", 6), note("C", 7)], 0.3, 0.35, decay=0.2)))
write("num_appear", tone([note("B", 5)], 0.06, 0.3, decay=0.03))
write("num_add_long", tone([note("C", 5)], 0.6, 0.25, decay=0.5, shape="tri", sweep=1.0))
write("new_record", seq(*[tone([note(n, 5), note(n, 6)], 0.12, 0.4, decay=0.1) for n in "C E G".split()], tone([note("C", 6), note("G", 6)], 0.5, 0.4, decay=0.3)))

# Music: a calm eight-bar loop of soft chords (4 s).
bar = []
for chord in (["C", "E", "G"], ["A", "C", "E"], ["F", "A", "C"], ["G", "B", "D"]):
    bar.extend(tone([note(n, 4) for n in chord], 1.0, 0.18, attack=0.05, decay=0.8, shape="tri"))
write("bgm", bar)

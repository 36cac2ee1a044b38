#!/usr/bin/env python3
"""Writes a 16-bit PCM WAV as IMA ADPCM (4 bits a sample, a quarter of the size), a WAV form that
SDL's own WAV reader decodes: the page's sounds then play through the game's mixer exactly as the
desktop's do (same timing, lengths, volumes), only stored smaller.

    python3 tools/web/adpcm.py in.wav out.wav

Mono and stereo; blocks of 512 bytes per channel; a fact chunk gives the exact sample count, so a
sound keeps its length to the sample."""
import struct
import sys

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88,
         97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724,
         796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026,
         4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
         20350, 22385, 24623, 27086, 29794, 32767]
INDEX = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK = 512  # bytes per channel and block


def read_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAV file")
    pos, fmt, pcm = 12, None, None
    while pos + 8 <= len(data):
        kind, n = struct.unpack("<4sI", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif kind == b"data":
            pcm = body
        pos += 8 + n + (n & 1)
    if not fmt or pcm is None or fmt[0] != 1 or fmt[5] != 16:
        raise SystemExit(f"{path}: only 16-bit PCM")
    channels, rate = fmt[1], fmt[2]
    samples = struct.unpack(f"<{len(pcm) // 2}h", pcm[:len(pcm) // 2 * 2])
    return channels, rate, [samples[c::channels] for c in range(channels)]


class Channel:
    def __init__(self):
        self.predictor, self.index = 0, 0

    def code(self, sample):
        step = STEPS[self.index]
        diff = sample - self.predictor
        nibble = 0
        if diff < 0:
            nibble, diff = 8, -diff
        delta = step >> 3
        if diff >= step:
            nibble |= 4
            diff -= step
            delta += step
        step >>= 1
        if diff >= step:
            nibble |= 2
            diff -= step
            delta += step
        step >>= 1
        if diff >= step:
            nibble |= 1
            delta += step
        self.predictor += -delta if nibble & 8 else delta
        self.predictor = max(-32768, min(32767, self.predictor))
        self.index = max(0, min(88, self.index + INDEX[nibble & 7]))
        return nibble


def encode(channels, chans):
    per_block = (BLOCK - 4) * 2 + 1
    total = len(chans[0])
    state = [Channel() for _ in range(channels)]
    out = bytearray()
    for start in range(0, total, per_block):
        for c in range(channels):
            first = chans[c][start]
            state[c].predictor = first
            out += struct.pack("<hBB", first, state[c].index, 0)
        # Then 4-byte words per channel, 8 samples each, interleaved.
        rest = [list(chans[c][start + 1:start + per_block]) for c in range(channels)]
        for r in rest:
            r += [r[-1] if r else chans[0][start]] * (per_block - 1 - len(r))
        for word in range(0, per_block - 1, 8):
            for c in range(channels):
                nibbles = [state[c].code(s) for s in rest[c][word:word + 8]]
                for i in range(0, 8, 2):
                    out.append(nibbles[i] | (nibbles[i + 1] << 4))
    return out, total


def write(dst, channels, rate, chans):
    body, total = encode(channels, chans)
    align = BLOCK * channels
    per_block = (BLOCK - 4) * 2 + 1
    byte_rate = rate * align // per_block
    fmt = struct.pack("<HHIIHHHH", 0x11, channels, rate, byte_rate, align, 4, 2, per_block)
    fact = struct.pack("<I", total)
    riff = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
    riff += b"data" + struct.pack("<I", len(body)) + bytes(body)
    open(dst, "wb").write(b"RIFF" + struct.pack("<I", len(riff)) + riff)


def main():
    write(sys.argv[2], *read_wav(sys.argv[1]))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Cuts the two shipped fonts (a web page's, a phone's) down to the characters the game's texts
use (Debian's fonttools).

usage: subset_fonts.py OUT_DIR LATIN_FONT CJK_FONT TEXT_ROOT...

Every character of the files under the TEXT_ROOTs (the assets' JSON and the sources' literals)
is kept, plus printable ASCII, Latin-1, general punctuation and the CJK punctuation and
full-width forms, so that a name or number coming from a server still draws.
"""
import os
import subprocess
import sys


def used_characters(roots):
    chars = set()
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith((".json", ".cpp", ".h")):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(ch for ch in f.read() if ord(ch) > 0x7E)
    return chars


def subset(font, out, chars, ranges):
    codes = {ord(c) for c in chars}
    for lo, hi in ranges:
        codes.update(range(lo, hi + 1))
    unicodes = ",".join("U+%04X" % c for c in sorted(codes))
    args = ["pyftsubset", font, "--unicodes=" + unicodes, "--output-file=" + out,
            "--layout-features=*", "--no-hinting", "--desubroutinize", "--font-number=0"]
    subprocess.run(args, check=True)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    out_dir, latin, cjk, roots = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(out_dir, exist_ok=True)
    chars = used_characters(roots)
    base = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x20AC, 0x20AC)]
    subset(latin, os.path.join(out_dir, "latin.ttf"), chars, base)
    subset(cjk, os.path.join(out_dir, "cjk.ttf"), chars, base + [(0x3000, 0x303F), (0xFF00, 0xFFEF)])


if __name__ == "__main__":
    main()

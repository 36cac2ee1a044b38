#!/usr/bin/env python3
"""Cuts the two shipped fonts (a web page's, a phone's) down to the characters the game's texts
use (Debian's fonttools).

usage: subset_fonts.py OUT_DIR LATIN_FONT CJK_FONT TEXT_ROOT...

Every character of the files under the TEXT_ROOTs (the assets' JSON and the sources' literals)
is kept, plus printable ASCII, Latin-1, general punctuation and the CJK punctuation and
full-width forms, so that a name or number coming from a server still draws.
"""
import os
import re
import subprocess
import sys


ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")
BYTE_RUN = re.compile(r"(?:\\x[0-9A-Fa-f]{2})+")


def escaped_characters(text):
    """The characters a source or JSON text spells as escapes: \\u25B6, \\U0001F600, or a
    string's UTF-8 bytes one by one (\\xE5\\xB7\\xB2)."""
    chars = set()
    for m in ESCAPE.finditer(text):
        code = int(m.group(1) or m.group(2), 16)
        if 0xD800 <= code <= 0xDFFF or code > 0x10FFFF:
            continue  # half of a JSON surrogate pair, or nothing
        chars.add(chr(code))
    for m in BYTE_RUN.finditer(text):
        raw = bytes(int(h, 16) for h in m.group(0).split("\\x")[1:])
        chars.update(raw.decode("utf-8", errors="ignore"))
    return chars


def used_characters(roots):
    chars = set()
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith((".json", ".cpp", ".h")):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    text = f.read()
                chars.update(ch for ch in text if ord(ch) > 0x7E)
                chars.update(ch for ch in escaped_characters(text) if ord(ch) > 0x7E)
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

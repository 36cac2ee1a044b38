#!/usr/bin/env python3
"""The assets as the page ships them: the sounds in IMA ADPCM (adpcm.py: a quarter of the size,
still read by SDL's WAV reader and played by the game's mixer), without the pictures the game
never draws (the store icon, the loading picture with its title baked in) and without notes.

    python3 tools/web/page_assets.py assets OUT"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import adpcm  # noqa: E402

# Pictures made for stores and other builds: no screen of the game loads them.
NOT_DRAWN = {os.path.join("art", "app_icon.png"), os.path.join("art", "launch.png")}


def main():
    src, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    staging = out + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    for folder, _, files in os.walk(src):
        rel = os.path.relpath(folder, src)
        os.makedirs(os.path.join(staging, rel), exist_ok=True)
        for name in sorted(files):
            path = os.path.normpath(os.path.join(rel, name))
            if path in NOT_DRAWN or name.endswith(".md"):
                continue
            there = os.path.join(staging, path)
            if name.endswith(".wav"):
                channels, rate, chans = adpcm.read_wav(os.path.join(src, path))
                adpcm.write(there, channels, rate, chans)
            else:
                shutil.copyfile(os.path.join(src, path), there)
    shutil.rmtree(out, ignore_errors=True)
    os.replace(staging, out)


if __name__ == "__main__":
    main()

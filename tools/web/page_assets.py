#!/usr/bin/env python3
"""The assets as the page ships them: the sounds in IMA ADPCM (adpcm.py: a quarter of the size,
still read by SDL's WAV reader and played by the game's mixer), without the pictures the game
never draws (the store icon, the loading picture with its title baked in) and without notes; with
SCALER (scale_art, built by tools/web/build.sh) the pictures made at 2 px per design px are
shipped at 1.5, the most the page's canvas draws them at on a phone's screen (sprites.json says
so with "fileScale", and the game draws them at their full size).

    python3 tools/web/page_assets.py assets OUT [SCALER]"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import adpcm  # noqa: E402

# Pictures made for stores and other builds: no screen of the game loads them.
NOT_DRAWN = {os.path.join("art", "app_icon.png"), os.path.join("art", "launch.png")}
# Design pixels are drawn at most this large in the page (a phone's canvas, in its own pixels).
PAGE_PX_PER_DESIGN_PX = 1.5


def scale_art(staging, scaler):
    """Pictures stored larger than the page draws them are scaled down, in one run of the tool."""
    path = os.path.join(staging, "art", "sprites.json")
    doc = json.load(open(path, encoding="utf-8"))
    pairs = []
    for entry in doc.get("sprites", []):
        png = os.path.join(staging, "art", entry.get("file", ""))
        made = float(entry.get("pxPerDesignPx", 0) or 0)
        if made <= PAGE_PX_PER_DESIGN_PX or not os.path.isfile(png):
            continue
        entry["fileScale"] = PAGE_PX_PER_DESIGN_PX / made
        pairs.append((entry["fileScale"], png))
    for factor in sorted({f for f, _ in pairs}):
        args = [scaler, repr(factor)]
        for f, png in pairs:
            if f == factor:
                args += [png, png]
        subprocess.run(args, check=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(doc, out, ensure_ascii=False, indent=1)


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
    if len(sys.argv) > 3 and sys.argv[3] and os.access(sys.argv[3], os.X_OK):
        scale_art(staging, sys.argv[3])
    shutil.rmtree(out, ignore_errors=True)
    os.replace(staging, out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The assets as the page ships them: the sounds in IMA ADPCM (adpcm.py: a quarter of the size,
still read by SDL's WAV reader and played by the game's mixer), without the pictures the game
never draws (the store icon, the loading picture with its title baked in) and without notes; with
SCALER (scale_art, built by tools/web/build.sh) the pictures made at 2 px per design px are
shipped at 1.5, the most the page's canvas draws them at on a phone's screen (sprites.json says
so with "fileScale", and the game draws them at their full size).

The pictures are then made smaller for the download, where that keeps their look:
- the large opaque backgrounds (BACKGROUNDS) become JPEG at quality 90 without colour
  subsampling (ImageMagick's convert); while the page loads, the browser decodes each
  art/NAME.jpg and pre.js writes it into the page's files as art/NAME.png, which the game reads;
- every other picture gets a palette of at most 256 colours with its alpha (pngquant), kept only
  when pngquant's own quality measure stays at QUANT_QUALITY or better, so pictures with many
  fine hues (the rainbow cells) stay as they are.
Without convert or pngquant on the machine the pictures ship as they are (with a warning).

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
# Soft, opaque backgrounds: JPEG keeps their look at a third of PNG's size.
BACKGROUNDS = {"launch_bg", "game_bg"}
JPEG_QUALITY = 90
# pngquant's quality (0-100, from its error against the picture) a palette picture must reach.
QUANT_QUALITY = 90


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


def backgrounds_as_jpeg(staging):
    """The opaque backgrounds become art/NAME.jpg instead of art/NAME.png (the page turns each
    back into art/NAME.png while it loads, so the game and sprites.json know only the PNG)."""
    convert, identify = shutil.which("convert"), shutil.which("identify")
    if not convert or not identify:
        print("page assets: no ImageMagick (convert); the backgrounds ship as PNG", file=sys.stderr)
        return
    for name in sorted(BACKGROUNDS):
        png = os.path.join(staging, "art", name + ".png")
        if not os.path.isfile(png):
            continue
        # A picture with any transparency keeps its PNG (JPEG has no alpha).
        opaque = subprocess.run([identify, "-format", "%[opaque]", png], check=True, capture_output=True, text=True)
        if opaque.stdout.strip().lower() != "true":
            print(f"page assets: art/{name}.png is not opaque; it stays PNG", file=sys.stderr)
            continue
        jpg = png[:-4] + ".jpg"
        subprocess.run([convert, png, "-strip", "-quality", str(JPEG_QUALITY), "-sampling-factor", "1x1", jpg], check=True)
        os.remove(png)


def quantise(staging):
    """Every PNG of the art folder with a palette where that keeps it at QUANT_QUALITY."""
    pngquant = shutil.which("pngquant")
    if not pngquant:
        print("page assets: no pngquant; the pictures ship with all their colours", file=sys.stderr)
        return
    art = os.path.join(staging, "art")
    pngs = sorted(os.path.join(art, n) for n in os.listdir(art) if n.endswith(".png"))
    # One thread: pngquant's threads spin far more CPU than they save on pictures this small.
    env = dict(os.environ, OMP_NUM_THREADS="1")
    # In place; a picture that would lose too much (99) or grow (98) is left as it is.
    done = subprocess.run([pngquant, "--quality", f"{QUANT_QUALITY}-100", "--speed", "3", "--strip",
                           "--skip-if-larger", "--force", "--ext", ".png", "--"] + pngs, env=env)
    if done.returncode not in (0, 98, 99):
        raise SystemExit(f"page assets: pngquant failed ({done.returncode})")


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
    backgrounds_as_jpeg(staging)
    quantise(staging)
    shutil.rmtree(out, ignore_errors=True)
    os.replace(staging, out)


if __name__ == "__main__":
    main()

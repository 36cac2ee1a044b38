#!/usr/bin/env python3
"""Makes the page's small icon from the game's app icon: an 8-bit RGBA PNG scaled down by
averaging (straight alpha weighted by coverage), written as an 8-bit RGBA PNG.

    python3 tools/web/icon.py assets/art/app_icon.png build-web/icon.png [size]"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, w = 8, [], 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour != 6 or interlace:
                raise SystemExit(f"{path}: only 8-bit RGBA, not interlaced")
        elif kind == b"IDAT":
            idat.append(chunk)
        pos += 12 + n
    raw, stride = zlib.decompress(b"".join(idat)), w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                p = a
            elif f == 2:
                p = b
            elif f == 3:
                p = (a + b) >> 1
            elif f == 4:
                q = a + b - c
                pa, pb, pc = abs(q - a), abs(q - b), abs(q - c)
                p = a if pa <= pb and pa <= pc else b if pb <= pc else c
            else:
                p = 0
            line[i] = (line[i] + p) & 255
        rows.append(line)
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 64
    w, h, rows = read_png(src)
    out = []
    for y in range(size):
        y0, y1 = y * h // size, max(y * h // size + 1, (y + 1) * h // size)
        line = bytearray()
        for x in range(size):
            x0, x1 = x * w // size, max(x * w // size + 1, (x + 1) * w // size)
            acc = [0, 0, 0, 0]
            for yy in range(y0, y1):
                r = rows[yy]
                for xx in range(x0, x1):
                    a = r[xx * 4 + 3]
                    acc[0] += r[xx * 4] * a
                    acc[1] += r[xx * 4 + 1] * a
                    acc[2] += r[xx * 4 + 2] * a
                    acc[3] += a
            n = (y1 - y0) * (x1 - x0)
            if acc[3]:
                line += bytes((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], acc[3] // n))
            else:
                line += b"\x00\x00\x00\x00"
        out.append(line)
    write_png(dst, size, size, out)


if __name__ == "__main__":
    main()

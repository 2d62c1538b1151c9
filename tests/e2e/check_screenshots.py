#!/usr/bin/env python3
"""Checks the game's screenshots: each is a real frame (not blank), shows sky
at the top, the tower down the middle and at least three palette colours, and
the two differ. Standard library only: PNGs are read with zlib and struct.

usage: check_screenshots.py CONFIG_JSON FIRST.png SECOND.png
"""
import colorsys
import json
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA is read here")
        elif kind == b"IDAT":
            idat += chunk
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        prev = line
    return width, height, rows


def hsv(p):
    return colorsys.rgb_to_hsv(p[0] / 255, p[1] / 255, p[2] / 255)


def hue_distance(a, b):
    d = abs(a - b) % 1.0
    return min(d, 1 - d) * 360


def is_sky(p):
    r, g, b = p
    return b > 120 and b > r + 12 and b >= g


def is_tower(p):
    h, s, v = hsv(p)
    return s < 0.2 and v > 0.5


def check(path, palette):
    w, h, rows = read_png(path)
    problems, facts = [], {}
    # Not blank: many colours and real contrast.
    colours = {(p[0] >> 3, p[1] >> 3, p[2] >> 3) for row in rows[::4] for p in row[::4]}
    lum = [0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2] for row in rows[::4] for p in row[::4]]
    mean = sum(lum) / len(lum)
    spread = (sum((l - mean) ** 2 for l in lum) / len(lum)) ** 0.5
    facts["colours"], facts["contrast"] = len(colours), round(spread, 1)
    # A bare sky gradient has about 50 of these colours; a frame with a scene, well over 100.
    if len(colours) < 80 or spread < 8:
        problems.append(f"looks blank: {len(colours)} colours, luminance spread {spread:.1f}")
    # Sky at the top, beside the tower.
    top = [p for row in rows[: h * 15 // 100] for p in row[::2]]
    sky = sum(map(is_sky, top)) / len(top)
    facts["sky_top"] = round(sky, 3)
    if sky < 0.15:
        problems.append(f"no sky in the top rows ({sky:.1%} sky-like pixels)")
    # The tower: a pale, unsaturated column down the middle, sky at the sides.
    band = range(h * 20 // 100, h * 80 // 100, 3)
    middle = [rows[y][x] for y in band for x in range(w // 2 - 15, w // 2 + 16, 5)]
    tower = sum(map(is_tower, middle)) / len(middle)
    facts["tower_middle"] = round(tower, 3)
    if tower < 0.5:
        problems.append(f"no tower down the middle ({tower:.1%} tower-like pixels)")
    # Palette colours: saturated pixels near each palette hue.
    counts = {name: 0 for name, _ in palette}
    for row in rows[::2]:
        for p in row[::2]:
            ph, ps, pv = hsv(p)
            if ps < 0.5 or pv < 0.35:
                continue
            for name, hue in palette:
                if hue_distance(ph, hue) < 10:
                    counts[name] += 1
    seen = sorted(name for name, n in counts.items() if n >= 40)
    facts["palette_seen"] = seen
    return (w, h, rows), problems, facts


def main():
    config, first, second = sys.argv[1:4]
    palette = [(c["name"], colorsys.rgb_to_hsv(*c["rgb"])[0]) for c in json.load(open(config))["palette"]]
    failed = False
    images = []
    seen = set()
    for path in (first, second):
        image, problems, facts = check(path, palette)
        images.append(image)
        seen.update(facts["palette_seen"])
        print(f"{path}: {json.dumps(facts)}")
        for p in problems:
            print(f"FAIL {path}: {p}")
            failed = True
    # The start of a run repaints the obstacles towards the plane's colour, so
    # one frame may show few; the two together must show the palette at work.
    if len(seen) < 3:
        print(f"FAIL: only {len(seen)} palette colours show in the two ({sorted(seen)})")
        failed = True
    (w1, h1, a), (w2, h2, b) = images
    if (w1, h1) != (w2, h2):
        print(f"FAIL: sizes differ: {w1}x{h1} and {w2}x{h2}")
        sys.exit(1)
    changed = sum(
        1 for y in range(0, h1, 2) for x in range(0, w1, 2)
        if max(abs(a[y][x][k] - b[y][x][k]) for k in range(3)) > 24)
    share = changed / ((h1 // 2) * (w1 // 2))
    print(f"changed between the two: {share:.1%}")
    if share < 0.02:
        print("FAIL: the two screenshots are (nearly) the same")
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

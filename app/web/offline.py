#!/usr/bin/env python3
"""Makes what turns the browser build into an installable offline app, beside
the page in FOLDER: the icons (drawn here, no image files), the manifest and
the service worker (sw.js, from the template beside this script), whose cache
is named after a hash of every file it keeps, so a new build gets a new cache,
and which knows each file's own hash, so it never keeps a file of another build.
Standard library only.

    offline.py FOLDER

A file whose bytes would not change is left alone (its time too), so the
compressed copies and the browser's caches stay valid across no-op builds.
"""
import hashlib
import json
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The files the page needs to start with no network; the worker keeps them.
# index.html first: the worker keeps it as "./", the address the page is opened at.
# The game's own pages in pages/ are kept beside them.
PAGE_FILES = ("index.html", "skyfold.js", "skyfold.wasm")
ICON_SIZES = (192, 512)
MANIFEST = "manifest.webmanifest"

# One sky colour, the page's own background: with a handful of edge shades
# the icons fit a small palette and cost a few KB on the first visit.
SKY = (0x99, 0xcc, 0xff)
WING = (0xff, 0xff, 0xff)
FOLD = (0xc9, 0xd6, 0xe6)
KEEL = (0x9a, 0xab, 0xc2)
STRIPE = (0xff, 0x5a, 0x6e)

# The paper plane in a 0..1 box (y down), seen from below and to the side,
# nose up and to the right; drawn back to front. Everything stays inside the
# middle 80 %, the part a maskable icon always shows.
SHAPES = (
    (KEEL, ((0.78, 0.22), (0.46, 0.62), (0.40, 0.74))),
    (WING, ((0.78, 0.22), (0.18, 0.50), (0.44, 0.56))),
    (FOLD, ((0.78, 0.22), (0.44, 0.56), (0.50, 0.80))),
    (STRIPE, ((0.66, 0.31), (0.55, 0.37), (0.57, 0.55), (0.61, 0.46))),
)


def coverage(polygon, size, samples=4):
    """Per pixel, the share of it inside the polygon (scanlines, `samples`
    rows a pixel and exact spans along each row)."""
    cover = [0.0] * (size * size)
    points = [(x * size, y * size) for x, y in polygon]
    edges = list(zip(points, points[1:] + points[:1]))
    for row in range(size * samples):
        y = (row + 0.5) / samples
        crossings = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= y < y1) or (y1 <= y < y0):
                crossings.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        crossings.sort()
        line = int(y) * size
        for left, right in zip(crossings[0::2], crossings[1::2]):
            left, right = max(0.0, left), min(float(size), right)
            px = int(left)
            while px < right and px < size:
                inside = min(right, px + 1) - max(left, px)
                if inside > 0:
                    cover[line + px] += inside / samples
                px += 1
    return cover


EDGE_LEVELS = 16  # shades of coverage along an edge


def draw_icon(size):
    """RGB rows of the icon: the plane on the sky, its edges smoothed."""
    pixels = [[SKY] * size for _ in range(size)]
    for colour, polygon in SHAPES:
        cover = coverage(polygon, size)
        for i, c in enumerate(cover):
            if c <= 0:
                continue
            c = round(min(c, 1.0) * EDGE_LEVELS) / EDGE_LEVELS
            row = pixels[i // size]
            under = row[i % size]
            row[i % size] = tuple(round(u + (v - u) * c) for u, v in zip(under, colour))
    return pixels


def png(pixels):
    """An 8-bit PNG: indexed when the colours fit a palette, else RGB."""
    size = len(pixels)
    palette = sorted({px for row in pixels for px in row})

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    chunks = []
    if len(palette) <= 256:
        index = {px: i for i, px in enumerate(palette)}
        raw = b"".join(b"\0" + bytes(index[px] for px in row) for row in pixels)
        chunks.append(chunk(b"PLTE", b"".join(bytes(px) for px in palette)))
        colour_type = 3
    else:
        raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in pixels)
        colour_type = 2
    header = struct.pack(">IIBBBBB", size, size, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(chunks) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def manifest():
    return (json.dumps({
        "name": "Skyfold",
        "short_name": "Skyfold",
        "description": "One-touch paper plane arcade: hold to climb, let go to sink.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#99ccff",
        "theme_color": "#99ccff",
        "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png",
                   "purpose": "any maskable"} for s in ICON_SIZES],
    }, indent=2) + "\n").encode()


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    temp = path + ".part"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)
    return True


def main(argv):
    if len(argv) != 1 or not os.path.isdir(argv[0]):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = argv[0]
    missing = [n for n in PAGE_FILES if not os.path.isfile(os.path.join(folder, n))]
    if missing:
        print(f"offline: no {', '.join(missing)} in {folder} (the page is not built)", file=sys.stderr)
        return 1
    kept = list(PAGE_FILES)
    # The game's own pages (privacy policy, licences), which its links open.
    pages = os.path.join(folder, "pages")
    if os.path.isdir(pages):
        kept += [f"pages/{n}" for n in sorted(os.listdir(pages)) if n.endswith(".html")]
    for s in ICON_SIZES:
        name = f"icon-{s}.png"
        path = os.path.join(folder, name)
        write_if_changed(path, png(draw_icon(s)))
        kept.append(name)
    write_if_changed(os.path.join(folder, MANIFEST), manifest())
    kept.append(MANIFEST)

    with open(os.path.join(HERE, "sw.js"), "rb") as f:
        template = f.read()
    digest = hashlib.sha256(template)
    files = {}
    for name in kept:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + data)
        files["./" if name == PAGE_FILES[0] else name] = hashlib.sha256(data).hexdigest()
    build = digest.hexdigest()[:16]
    worker = (template.replace(b"@BUILD@", build.encode())
              .replace(b"@FILES@", json.dumps(files, indent=2).encode()))
    write_if_changed(os.path.join(folder, "sw.js"), worker)
    print(f"offline: build {build}, {len(kept)} files kept offline")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

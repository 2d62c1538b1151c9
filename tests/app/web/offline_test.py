#!/usr/bin/env python3
"""The offline app's files (app/web/offline.py): the manifest, the icons
it draws and the service worker named after the build. Standard library only.
"""
import hashlib
import json
import os
import re
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "app", "web"))
import offline  # noqa: E402


def read_png(path):
    """Width, height and RGB rows of an 8-bit RGB or indexed PNG with filter 0 rows."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width, height, palette = 8, b"", 0, 0, None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
        assert zlib.crc32(kind + body) == crc, f"bad {kind} checksum"
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 3), "not 8-bit RGB or indexed"
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * (1 if palette else 3) + 1
    rows = [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]
    if palette:
        rows = [b"".join(palette[i] for i in row) for row in rows]
    return width, height, rows


class OfflineFilesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        for name, data in (("index.html", b"<!doctype html>"), ("skyfold.js", b"var Module;"),
                           ("skyfold.wasm", b"\0asm\1\0\0\0")):
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
        # The game's own pages sit in pages/; anything else there is not kept.
        os.mkdir(os.path.join(self.folder, "pages"))
        for name, data in (("privacy.html", b"<title>Privacy</title>"), ("notes.txt", b"x")):
            with open(os.path.join(self.folder, "pages", name), "wb") as f:
                f.write(data)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def make(self):
        with open(os.devnull, "w") as quiet:
            stdout, sys.stdout = sys.stdout, quiet
            try:
                self.assertEqual(offline.main([self.folder]), 0)
            finally:
                sys.stdout = stdout

    def worker(self):
        with open(os.path.join(self.folder, "sw.js"), encoding="utf-8") as f:
            text = f.read()
        build = re.search(r"const BUILD = '([0-9a-f]+)';", text)
        files = re.search(r"const FILES = (\{.*?\});", text, re.S)
        self.assertIsNotNone(build, "the worker names no build")
        self.assertIsNotNone(files, "the worker lists no files")
        return build.group(1), json.loads(files.group(1))

    def test_the_manifest_makes_a_full_screen_portrait_app(self):
        self.make()
        with open(os.path.join(self.folder, "manifest.webmanifest"), encoding="utf-8") as f:
            manifest = json.load(f)
        self.assertEqual(manifest["name"], "Skyfold")
        self.assertEqual(manifest["display"], "fullscreen")
        self.assertEqual(manifest["orientation"], "portrait")
        self.assertEqual(manifest["start_url"], "./")
        sizes = sorted(int(icon["sizes"].split("x")[0]) for icon in manifest["icons"])
        self.assertEqual(sizes, [192, 512])
        for icon in manifest["icons"]:
            with self.subTest(icon=icon["src"]):
                width, height, _ = read_png(os.path.join(self.folder, icon["src"]))
                self.assertEqual(f"{width}x{height}", icon["sizes"])

    def test_the_icon_shows_a_plane_on_the_sky(self):
        self.make()
        size, _, rows = read_png(os.path.join(self.folder, "icon-192.png"))
        pixel = lambda x, y: tuple(rows[y][x * 3:x * 3 + 3])  # noqa: E731
        # The corners are sky, as a maskable icon's edge must be (no plane there).
        for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
            with self.subTest(corner=(x, y)):
                r, g, b = pixel(x, y)
                self.assertGreater(b, r)
        # The wing (white) and the stripe (red) are drawn where they were placed.
        self.assertEqual(pixel(int(0.40 * size), int(0.48 * size)), offline.WING)
        r, g, b = pixel(int(0.60 * size), int(0.42 * size))
        self.assertGreater(r, 200)
        self.assertLess(g, 150)
        colours = {pixel(x, y) for y in range(size) for x in range(size)}
        self.assertGreater(len(colours), 20, "a flat icon: nothing drawn, or edges not smoothed")

    def test_the_icons_stay_small(self):
        self.make()
        for size in offline.ICON_SIZES:
            with self.subTest(size=size):
                self.assertLess(os.path.getsize(os.path.join(self.folder, f"icon-{size}.png")), 6144)

    def test_the_worker_keeps_every_file_the_page_starts_with(self):
        self.make()
        build, files = self.worker()
        self.assertEqual(len(build), 16)
        self.assertEqual(set(files), {"./", "skyfold.js", "skyfold.wasm", "manifest.webmanifest",
                                      "icon-192.png", "icon-512.png", "pages/privacy.html"})
        # Each with the hash of its bytes, the page as "./", the address it is opened at.
        for name, hash in files.items():
            with self.subTest(file=name):
                path = os.path.join(self.folder, "index.html" if name == "./" else name)
                with open(path, "rb") as f:
                    self.assertEqual(hash, hashlib.sha256(f.read()).hexdigest())

    def test_a_new_build_gets_a_new_cache_and_the_same_build_the_same(self):
        self.make()
        first, _ = self.worker()
        sw = os.path.join(self.folder, "sw.js")
        written = os.stat(sw).st_mtime_ns
        self.make()
        self.assertEqual(self.worker()[0], first)
        self.assertEqual(os.stat(sw).st_mtime_ns, written, "an unchanged build rewrote the worker")
        for name in ("skyfold.wasm", "index.html", "skyfold.js"):
            with self.subTest(changed=name):
                with open(os.path.join(self.folder, name), "ab") as f:
                    f.write(b"\n")
                before = self.worker()[0]
                self.make()
                self.assertNotEqual(self.worker()[0], before)

    def test_a_missing_or_wrong_folder_is_refused(self):
        with open(os.devnull, "w") as quiet:
            stderr, sys.stderr = sys.stderr, quiet
            try:
                self.assertEqual(offline.main([]), 2)
                self.assertEqual(offline.main([os.path.join(self.folder, "nowhere")]), 2)
            finally:
                sys.stderr = stderr
        os.remove(os.path.join(self.folder, "skyfold.wasm"))
        with open(os.devnull, "w") as quiet:
            stderr, sys.stderr = sys.stderr, quiet
            try:
                self.assertEqual(offline.main([self.folder]), 1)
            finally:
                sys.stderr = stderr
        self.assertFalse(os.path.exists(os.path.join(self.folder, "sw.js")))


if __name__ == "__main__":
    unittest.main()

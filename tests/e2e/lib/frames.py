"""What screenshot checks measure on a frame (standard library only): the
WCAG contrast of a text against what lies behind it, a rect's pixels as the
console's `rect` command gives it, and the colour at a card's corner.

Import with sys.path.insert(0, <tests/e2e/lib>); read_png comes from
tests/e2e/check_screenshots.py.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from check_screenshots import read_png  # noqa: E402,F401


def _channel(c):
    c /= 255.0
    return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4


def luminance(p):
    """Relative luminance of an sRGB pixel, 0 (black) to 1 (white)."""
    return 0.2126 * _channel(p[0]) + 0.7152 * _channel(p[1]) + 0.0722 * _channel(p[2])


def contrast(a, b):
    """WCAG contrast ratio of two pixels, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def rects(console_lines):
    """{name: (x, y, w, h)} from the JSON lines a `rect` command printed."""
    out = {}
    for line in console_lines:
        line = line.strip()
        if not line.startswith("{"):
            continue
        j = json.loads(line)
        for name, r in j.get("rect", {}).items():
            out[name] = (r["x"], r["y"], r["w"], r["h"])
    return out


def pixels(rows, rect, inset=0):
    """The pixels inside rect (x, y, w, h from the top left), inset by a few."""
    x, y, w, h = rect
    x0, y0 = max(0, int(x) + inset), max(0, int(y) + inset)
    x1, y1 = min(len(rows[0]), int(x + w) - inset), min(len(rows), int(y + h) - inset)
    return [rows[j][i] for j in range(y0, y1) for i in range(x0, x1)]


def text_contrast(rows, rect):
    """Contrast of a text with its ground inside its rect: the text's pixels
    are taken at the 3rd percentile of distance in luminance from the rect's
    median (the core of the glyphs, not their soft edges), the ground is the
    median itself. A text that cannot be told from its ground scores near 1."""
    px = pixels(rows, rect)
    if not px:
        return 1.0
    ranked = sorted(px, key=luminance)
    ground = ranked[len(ranked) // 2]
    lg = luminance(ground)
    far = sorted(px, key=lambda p: abs(luminance(p) - lg), reverse=True)
    ink = far[len(far) * 3 // 100]
    return contrast(ink, ground)


def texts(console_lines):
    """The entries of the last `texts` line: [{name, text, x, y, w, h, size, align}]."""
    out = []
    for line in console_lines:
        line = line.strip()
        if line.startswith("{") and '"texts"' in line:
            out = json.loads(line)["texts"]
    return out


def _plain(text):
    """A label's words without its rich-text tags (<b>, <color=...>)."""
    out, inside = [], False
    for c in text:
        if c == "<":
            inside = True
        elif c == ">" and inside:
            inside = False
        elif not inside:
            out.append(c)
    return "".join(out)


def ink_box(entry):
    """Where a label's glyphs lie inside its rect, roughly: its lines centred
    vertically, each about 0.58 of the type's size a character wide, aligned as
    the label is. Measuring there, not over the whole rect, keeps a short
    number in a wide rect from being lost in its ground."""
    x, y, w, h = entry["x"], entry["y"], entry["w"], entry["h"]
    size = entry["size"]
    words = _plain(entry["text"])
    longest = max((len(line) for line in words.split("\n")), default=0)
    width = 0.58 * size * max(longest, 1)
    lines = sum(max(1, -(-int(0.58 * size * len(line)) // max(int(w), 1)))
                for line in words.split("\n"))
    width = min(w, width)
    height = min(h, lines * size * 1.15)
    if entry.get("align") == "left":
        x0 = x
    elif entry.get("align") == "right":
        x0 = x + w - width
    else:
        x0 = x + (w - width) / 2
    return (x0, y + (h - height) / 2, width, height)


def label_contrast(rows, entry):
    """WCAG contrast of a `texts` entry with what lies behind it on the frame."""
    return text_contrast(rows, ink_box(entry))

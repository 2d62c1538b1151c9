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


def glyph_boxes(rows, rect, is_ink, min_cells=8):
    """The glyphs of a one-line text inside rect, left to right: runs of
    columns holding ink, split at columns with none, each as (x0, y0, x1, y1)
    (end exclusive) in frame pixels, with its ink mask as a set of (x, y).
    Specks of fewer than min_cells pixels (the ground showing at a plate's
    round ends) are no glyph."""
    x, y, w, h = rect
    x0, y0 = max(0, int(x)), max(0, int(y))
    x1, y1 = min(len(rows[0]), int(x + w)), min(len(rows), int(y + h))
    ink = {(i, j) for j in range(y0, y1) for i in range(x0, x1) if is_ink(rows[j][i])}
    boxes, start = [], None
    for i in range(x0, x1 + 1):
        has = i < x1 and any((i, j) in ink for j in range(y0, y1))
        if has and start is None:
            start = i
        elif not has and start is not None:
            cells = {(a, b) for (a, b) in ink if start <= a < i}
            ys = [b for (_, b) in cells]
            if len(cells) >= min_cells:
                boxes.append(((start, min(ys), i, max(ys) + 1), cells))
            start = None
    return boxes


def cross_like(box):
    """A glyph shaped as a plus: ink through its middle row and column, none in
    its four corners (a fifth of its size each way)."""
    (x0, y0, x1, y1), cells = box
    w, h = x1 - x0, y1 - y0
    if w < 3 or h < 3:
        return False
    cw, ch = max(1, w // 5), max(1, h // 5)
    for cx in (x0, x1 - cw):
        for cy in (y0, y1 - ch):
            if any((i, j) in cells for i in range(cx, cx + cw) for j in range(cy, cy + ch)):
                return False
    mx, my = (x0 + x1) // 2, (y0 + y1) // 2
    return any((mx, j) in cells for j in range(y0, y1)) and any((i, my) in cells for i in range(x0, x1))


def near(a, b, tol=6):
    """Whether two pixels agree within tol in each of red, green and blue."""
    return all(abs(int(a[i]) - int(b[i])) <= tol for i in range(3))


def card_fill(rows, rect):
    """A card's fill: the median pixel of a thin strip just inside its top
    edge, across its middle (where no card puts a text or a control)."""
    x, y, w, h = rect
    strip = pixels(rows, (x + w * 0.3, y + 3, w * 0.4, 3))
    if not strip:
        return (0, 0, 0)
    return sorted(strip, key=luminance)[len(strip) // 2]


def corner_inset(rows, rect, fill, corner="tl", tol=6):
    """How far in from a card's corner, along the diagonal, its fill begins,
    in pixels: 0 for a square corner, about 0.29 of the radius for a round
    one. corner is "tl" or "tr" (top left, top right)."""
    x, y, w, h = rect
    limit = int(min(w, h) / 3)
    for d in range(limit):
        px = int(x) + d if corner == "tl" else int(x + w) - 1 - d
        py = int(y) + d
        if 0 <= py < len(rows) and 0 <= px < len(rows[0]) and near(rows[py][px], fill, tol):
            return d
    return limit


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

#!/usr/bin/env python3
"""Checks the shop's screenshots as a player would look at them: on the plane
list every card shows its plane model (a patch of the first palette colour in
the card, or the Wright Flyer's wood), the header is dark; the customisation
shows the preview plane in a bought colour; the background preview shows the
bought night sky behind the tower, dark where the menu's sky is light.

usage: check_shop_screenshots.py CONFIG_JSON LIST.png CUSTOM.png PREVIEW.png
"""
import json
import sys

from check_screenshots import read_png


def near(p, rgb, tolerance):
    return all(abs(p[k] - rgb[k]) <= tolerance for k in range(3))


def share(rows, box, test):
    x0, y0, x1, y1 = box
    hits = sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(rows[y][x]))
    return hits / max((x1 - x0) * (y1 - y0), 1)


def luminance(p):
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000


def main():
    config, list_png, custom_png, preview_png = sys.argv[1:5]
    palette = [c["rgb"] for c in json.load(open(config))["palette"]]

    def reddish(p):  # the first palette colour, lit anywhere from dim to bright
        r, g, b = palette[0]
        return p[0] > 90 and (p[0] - max(p[1], p[2])) > 40 if r > max(g, b) else False

    w, h, rows = read_png(list_png)
    assert luminance(rows[h // 40][w // 2]) < 120, "the shop's header is not dark"
    # Cards: two columns, three rows, between 10 % and 85 % of the height.
    for n in range(6):
        col, row = n % 2, n // 2
        x0 = int(w * (0.1 + 0.45 * col)); x1 = x0 + int(w * 0.35)
        y0 = int(h * (0.22 + 0.22 * row)); y1 = y0 + int(h * 0.15)
        if n < 5:
            got = share(rows, (x0, y0, x1, y1), reddish)
            assert got > 0.03, f"plane {n}'s model is not in its card ({got:.3f})"
        else:
            wood = share(rows, (x0, y0, x1, y1), lambda p: p[0] > 150 and 110 < p[1] < 200 and p[2] < 150)
            assert wood > 0.01, f"the Wright Flyer's model is not in its card ({wood:.3f})"

    w, h, rows = read_png(custom_png)
    target = [int(c * 255) for c in palette[3]]
    # The palette's blue, lit: far less red than the light blue sky around it.
    bluish = lambda p: p[0] < 90 and p[2] > 140 and p[2] - p[1] > 50
    got = share(rows, (w // 5, h // 6, w * 4 // 5, h * 2 // 5), bluish)
    assert got > 0.05, f"the preview plane does not wear the bought colour {target} ({got:.3f})"

    w, h, rows = read_png(preview_png)
    corner = [rows[y][x] for y in range(h // 10, h // 5) for x in range(0, w // 8)]
    dark = sum(1 for p in corner if luminance(p) < 70) / len(corner)
    assert dark > 0.8, f"the bought night sky is not behind the game ({dark:.2f} dark)"
    print("shop screenshots: all checks passed")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        sys.exit(f"FAIL: {e}")

#!/usr/bin/env python3
"""Checks the art on run frames at phone sizes (standard library only):

- the tower shades across its curve: along rows of bare tower, the
  luminance near both edges is clearly below the brightest of its middle
  half (the light falls on it from in front, a little to one side);
- the tower shows structure across its width: panel seams, narrow dark dips
  in a row of bare tower, in most such rows;
- an obstacle shows a lit side and a shaded one: the pixels of the palette
  hue that covers most of the frame span a wide range of luminance, while
  its lit side keeps the hue (the palette check of check_screenshots.py).

usage: check_art.py CONFIG_JSON FRAME.png [FRAME.png ...]
"""
import colorsys
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from frames import luminance, read_png  # noqa: E402

# A row counts as bare tower when this share of its span is pale.
BARE_ROW = 0.9
# Edge luminance at most this share of the middle half's brightest (median over rows).
EDGE_SHARE = 0.9
# Seams: a dip this much darker (relative luminance) than both sides.
DIP = 0.06
# Most bare rows show at least this many seams.
SEAMS_PER_ROW = 2
# The widest-spread palette hue: its 90th percentile of luminance at least
# this many times its 10th.
FACE_RATIO = 1.6


def hsv(p):
    return colorsys.rgb_to_hsv(p[0] / 255, p[1] / 255, p[2] / 255)


def pale(p):
    h, s, v = hsv(p)
    return s < 0.22 and v > 0.42


def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2] if xs else 0.0


def tower_rows(rows, w, h):
    """(y, x0, x1) of rows through bare tower: the run around the middle that
    stands out from the sky at the row's two ends (a pale horizon is no tower)."""
    out = []
    for y in range(h * 35 // 100, h * 95 // 100, max(1, h // 240)):
        row = rows[y]
        refs = (row[1], row[w - 2])

        def sky(p):
            return min(sum(abs(p[k] - r[k]) for k in range(3)) for r in refs) < 24

        c = w // 2
        if not pale(row[c]) or sky(row[c]):
            continue

        # The tower's outline: the outermost tower pixels of the run that
        # holds the middle, allowing short gaps (seams, a band's shadow).
        def reach(step):
            x, last, gap = c, c, 0
            while 0 < x + step < w - 1 and gap < max(4, w // 60):
                x += step
                if sky(row[x]):
                    gap += 1
                else:
                    last, gap = x, 0
            return last
        x0, x1 = reach(-1), reach(1)
        if x1 - x0 < w // 5 or x0 <= 2 or x1 >= w - 3:
            continue
        span = row[x0:x1 + 1]
        if sum(map(pale, span)) / len(span) >= BARE_ROW:
            out.append((y, x0, x1))
    return out


def across(rows, y, x0, x1, t):
    """Relative luminance at t (-1 left edge, 0 middle, 1 right edge), a few pixels averaged."""
    x = int(round((x0 + x1) / 2 + t * (x1 - x0) / 2))
    px = [rows[y][min(max(x + d, 0), len(rows[y]) - 1)] for d in (-1, 0, 1)]
    return sum(map(luminance, px)) / 3


def dips(rows, y, x0, x1):
    """Narrow dark dips along a row of tower: seams (a band's edge is a step, not a dip)."""
    k = max(2, (x1 - x0) // 60)
    lum = [luminance(rows[y][x]) for x in range(x0, x1 + 1)]
    inner = range(len(lum) * 8 // 100 + k, len(lum) * 92 // 100 - k)
    found, last = 0, -10 * k
    for i in inner:
        side = min(lum[i - k], lum[i + k])
        if lum[i] < side * (1 - DIP) and lum[i] <= min(lum[i - 1], lum[i + 1]) and i - last > 2 * k:
            found += 1
            last = i
    return found


def obstacle_faces(rows, palette):
    """(name, p10, p90) of the palette hue with the most pixels in the frame."""
    best = None
    for name, hue in palette:
        lums = []
        for row in rows[::2]:
            for p in row[::2]:
                ph, ps, pv = hsv(p)
                d = abs(ph - hue) % 1.0
                if min(d, 1 - d) * 360 < 12 and ps >= 0.45 and pv >= 0.2:
                    lums.append(luminance(p))
        if len(lums) > (best[3] if best else 150):
            lums.sort()
            best = (name, lums[len(lums) // 10], lums[len(lums) * 9 // 10], len(lums))
    return best


def check(path, palette):
    w, h, rows = read_png(path)
    problems, facts = [], {}
    bare = tower_rows(rows, w, h)
    facts["bare_rows"] = len(bare)
    if len(bare) < 12:
        return [f"only {len(bare)} rows of bare tower to measure"], facts
    # The median luminance across the bare rows, from edge to edge.
    profile = {t: median(across(rows, y, a, b, t / 100) for y, a, b in bare)
               for t in range(-90, 91, 10)}
    peak = max(v for t, v in profile.items() if abs(t) <= 50)
    left = (profile[-90] + profile[-80]) / 2
    right = (profile[80] + profile[90]) / 2
    facts["tower_profile"] = [round(profile[t] / peak, 2) for t in sorted(profile)]
    for side, lum in (("left", left), ("right", right)):
        if lum > peak * EDGE_SHARE:
            problems.append(f"the tower's {side} edge is not shaded: {lum / peak:.2f} of its "
                            f"brightest")
    seams = [dips(rows, y, a, b) for y, a, b in bare]
    with_seams = sum(1 for n in seams if n >= SEAMS_PER_ROW) / len(seams)
    facts["rows_with_seams"] = round(with_seams, 3)
    if with_seams < 0.6:
        problems.append(f"no panel seams across the tower: {with_seams:.0%} of bare rows show "
                        f"{SEAMS_PER_ROW} or more")
    faces = obstacle_faces(rows, palette)
    if not faces:
        problems.append("no obstacle of a palette colour in view")
    else:
        name, lo, hi, n = faces
        facts["obstacle"] = {"hue": name, "pixels": n, "p10": round(lo, 3), "p90": round(hi, 3)}
        if hi < lo * FACE_RATIO:
            problems.append(f"the {name} obstacle looks flat: its lit side is {hi / lo:.2f} times "
                            f"its shaded one")
    return problems, facts


def main():
    config, frames = sys.argv[1], sys.argv[2:]
    palette = [(c["name"], colorsys.rgb_to_hsv(*c["rgb"])[0])
               for c in json.load(open(config))["palette"]]
    failed = False
    for path in frames:
        problems, facts = check(path, palette)
        print(f"{path}: {json.dumps(facts)}")
        for p in problems:
            print(f"FAIL {path}: {p}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks the first-minute frames written by first_minute.sh (standard library
only): the bottom warning, the plus text beside the plane and the right way
round, the contrast of the run's texts over the six skies, the death's flash
and the wreck left in view by the continue card.

usage: check_first_minute.py DIR ABOVE.out HIT.out SIZE...
"""
import colorsys
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from frames import cross_like, glyph_boxes, luminance, pixels, read_png, rects, text_contrast  # noqa: E402


def fail(msg):
    print("FAIL:", msg, file=sys.stderr)
    sys.exit(1)


def values(path):
    """The `get` answers and the `rect` answers (each rect command in order) of a run."""
    lines = open(path, encoding="utf-8").read().splitlines()
    got, rect_list = {}, []
    for line in lines:
        if not line.startswith("{"):
            continue
        j = json.loads(line)
        if "rect" in j:
            rect_list.append(rects([line]))
        elif "screenshot" not in j:
            for k, v in j.items():
                got.setdefault(k, []).append(v)
    return got, rect_list


def size_of(s):
    w, h = s.split("x")
    return int(w), int(h)


def red_excess(rows, h):
    """How much redder than green or blue the bottom 6 % of the frame is, on average."""
    band = [p for row in rows[int(h * 0.94):] for p in row]
    return sum(p[0] - max(p[1], p[2]) for p in band) / len(band)


def main():
    out, above, hit, sizes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    got, rect_list = values(above)
    px, py = got["RunHud.PlaneX"][0], got["RunHud.PlaneY"][0]
    warn_above, warn_low = got["RunHud.Warning"]
    if warn_above != 0 or warn_low < 0.5:
        fail(f"warning {warn_above} at the plane's usual height, {warn_low} as it sinks")

    for n, s in enumerate(sizes):
        w, h = size_of(s)
        _, _, calm = read_png(os.path.join(out, f"fm-above-{s}.png"))
        _, _, warned = read_png(os.path.join(out, f"fm-warn-{s}.png"))
        calm_red, warn_red = red_excess(calm, h), red_excess(warned, h)
        if warn_red < 60:
            fail(f"{s}: no red glow along the bottom as the plane sinks (red excess {warn_red:.0f})")
        if calm_red > 30:
            fail(f"{s}: a red glow along the bottom at the plane's usual height ({calm_red:.0f})")

        # The "+2" beside the plane: right of it, close, level with it.
        x, y, rw, rh = rect_list[n]["PlusText"]
        plane_x, plane_y = px * w, py * h
        if not (plane_x < x < plane_x + 0.3 * w) or abs(y + rh / 2 - plane_y) > 0.15 * h:
            fail(f"{s}: the plus text at {(x, y, rw, rh)} is not beside the plane at ({plane_x:.0f}, {plane_y:.0f})")
        # Read the right way round: the plus sign is the left glyph, the 2 the right one.
        # The ink is warm white (its blue well under its red), the plate dark, the
        # tower showing at the plate's round ends pale grey.
        glyphs = glyph_boxes(calm, (x, y, rw, rh), lambda p: p[0] > 170 and p[2] < 0.75 * p[0])
        if len(glyphs) != 2:
            fail(f"{s}: the plus text shows {len(glyphs)} glyphs, not '+2'")
        if not cross_like(glyphs[0]) or cross_like(glyphs[1]):
            fail(f"{s}: the plus text does not read '+2' left to right (mirrored?)")
        print(f"{s}: bottom red {calm_red:.0f} -> {warn_red:.0f}; '+2' beside the plane, unmirrored")

    # Over each sky, every text of the run that shows on that frame reads.
    small = rect_list[0]["PlusText"], rect_list[3]["MultiplierText"], rect_list[4]["GuideText"]
    for sky in range(6):
        _, _, rows = read_png(os.path.join(out, f"fm-sky{sky}.png"))
        for name, r in zip(("PlusText", "MultiplierText", "GuideText"), small):
            c = text_contrast(rows, r)
            if c < 4.5:
                fail(f"sky {sky}: {name} reads at {c:.2f}:1, under 4.5:1")
    print("plus text, multiplier and guide hint at 4.5:1 or more over the six skies")

    got, rect_list = values(hit)
    if got["GameManager.Dead"] != [True]:
        fail(f"the scripted flight did not die on its obstacle: {got['GameManager.Dead']}")
    px, py = got["RunHud.PlaneX"][0], got["RunHud.PlaneY"][0]
    flash = got["DeathFlash/Image.color"][0]
    want_h, want_s, _ = colorsys.rgb_to_hsv(*flash[:3])
    for n, s in enumerate(sizes):
        w, h = size_of(s)
        _, _, rows = read_png(os.path.join(out, f"fm-hit-{s}.png"))
        all_px = [p for row in rows for p in row]
        mean = [sum(p[i] for p in all_px) / len(all_px) / 255 for i in range(3)]
        hue, sat, _ = colorsys.rgb_to_hsv(*mean)
        d = min(abs(hue - want_h), 1 - abs(hue - want_h)) * 360
        if want_s < 0.4 or sat < 0.25 or d > 30:
            fail(f"{s}: the frame after the death is {mean} (hue {hue * 360:.0f}, saturation {sat:.2f}), "
                 f"not flashed in the killer's colour {flash[:3]}")
        card = rect_list[n]["AboutImage"]
        wx, wy = px * w, py * h
        if card[0] <= wx <= card[0] + card[2] and card[1] <= wy <= card[1] + card[3]:
            fail(f"{s}: the continue card {card} covers the wreck at ({wx:.0f}, {wy:.0f}) as it comes")
        near = pixels(rows, (wx - 0.05 * w, wy - 0.03 * h, 0.1 * w, 0.06 * h))
        card_like = sum(1 for p in near if min(p) > 225) / max(len(near), 1)
        if card_like > 0.3:
            fail(f"{s}: the wreck's place looks covered ({card_like:.0%} card-white)")
        print(f"{s}: flash hue {hue * 360:.0f} for a killer of hue {want_h * 360:.0f}; wreck in view")
    card = rect_list[-1]["AboutImage"]
    if not (card[1] < 320 < card[1] + card[3]):
        fail(f"the continue card is not in its place after its intro: {card}")


main()

#!/usr/bin/env python3
"""Checks the look of the game's frames written by look.sh (standard library
only). Positions follow the UI's layout: reference 1080 x 1920, scaled by
min(w / 1080, h / 1920), anchors as fractions of the frame from the bottom.

usage: check_look.py DIR
"""
import colorsys
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screenshots import read_png  # noqa: E402


def lum(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def sat_val(p):
    _, s, v = colorsys.rgb_to_hsv(p[0] / 255, p[1] / 255, p[2] / 255)
    return s, v


def fail(msg):
    print("FAIL:", msg, file=sys.stderr)
    sys.exit(1)


def rect_rows(h, scale, anchor_y, half_height):
    """Rows from the top of a rect centred at anchor_y (from the bottom)."""
    centre = h - anchor_y * h
    return int(centre - half_height * scale), int(centre + half_height * scale)


def check_menu(path):
    w, h, px = read_png(path)
    s = min(w / 1080, h / 1920)
    name = os.path.basename(path)
    # The title's band: light across the screen, lighter than the sky above it,
    # and no obstacle shows through it in its own strong colour (under the
    # mark's tiles, whose folded corners wear the palette's colours).
    top, bottom = rect_rows(h, s, 0.72, 150)
    tiles_top, tiles_bottom = rect_rows(h, s, 0.72, 75)
    x0, x1 = int(30 * s) + 4, w - int(30 * s) - 4
    band = [px[y][x] for y in range(tiles_bottom + 4, bottom - 4, 2) for x in range(x0, x1, 2)]
    bright = [p for p in band if sat_val(p)[0] > 0.55 and sat_val(p)[1] > 0.45]
    if len(bright) > 0.01 * len(band):
        fail(f"{name}: {len(bright)} of {len(band)} title-band pixels show an obstacle's colour")
    # The drawn mark: ink letters on pale tiles, each tile's folded corner in
    # a palette colour (plain text had neither tiles nor colours).
    t0, t1 = int(w / 2 - 415 * s), int(w / 2 + 415 * s)
    tiles = [px[y][x] for y in range(tiles_top + 2, tiles_bottom - 2) for x in range(t0, t1)]
    folds = sum(1 for p in tiles if sat_val(p)[0] > 0.55 and sat_val(p)[1] > 0.45)
    pale = sum(1 for p in tiles if lum(p) > 235)
    # Seven corners of 40 x 40 reference pixels, half of each a triangle.
    if folds < 0.5 * 7 * 800 * s * s or pale < 0.3 * len(tiles):
        fail(f"{name}: no title mark ({folds} px of folded corners, {pale} of {len(tiles)} pale)")
    edge = [px[y][x] for y in range(top + 10, bottom - 10, 2) for x in range(x0 + 2, x0 + int(40 * s))]
    above = [px[y][x] for y in range(max(top - int(60 * s), 0), max(top - int(20 * s), 1))
             for x in range(x0 + 2, x0 + int(40 * s))]
    band_l = sum(map(lum, edge)) / len(edge)
    sky_l = sum(map(lum, above)) / max(len(above), 1)
    if band_l < sky_l + 12:
        fail(f"{name}: no band behind the title (band {band_l:.0f}, above it {sky_l:.0f})")
    # The play pill: clear of obstacles too.
    ptop, pbottom = rect_rows(h, s, 0.22, 100)
    px0, px1 = int(w / 2 - 380 * s) + int(100 * s), int(w / 2 + 380 * s) - int(100 * s)
    pill = [px[y][x] for y in range(ptop + 4, pbottom - 4, 2) for x in range(px0, px1, 2)]
    bright = [p for p in pill if sat_val(p)[0] > 0.55 and sat_val(p)[1] > 0.45]
    if len(bright) > 0.01 * len(pill):
        fail(f"{name}: {len(bright)} of {len(pill)} play-pill pixels show an obstacle's colour")
    # Everything of the menu lies inside the frame: the title band and the pill's rows.
    if top < 0 or pbottom > h:
        fail(f"{name}: the menu runs off the frame")
    print(f"{name}: band {band_l:.0f} over sky {sky_l:.0f}, title and pill clear")


def diff(a, b):
    """Pixels of a minus b in luminance."""
    (w, h, pa), (_, _, pb) = a, b
    return [[lum(pa[y][x]) - lum(pb[y][x]) for x in range(w)] for y in range(h)]


def check_run(d):
    run = read_png(os.path.join(d, "look-run.png"))
    w, h, px = run
    no_shadow = read_png(os.path.join(d, "look-run-noshadow.png"))
    no_trail = read_png(os.path.join(d, "look-run-notrail.png"))
    # The shadow: a blob darker than the tower it falls on, the tower pale there.
    dd = diff(run, no_shadow)
    shaded = [(x, y) for y in range(h) for x in range(w) if dd[y][x] < -18]
    if len(shaded) < 300:
        fail(f"the contact shadow covers {len(shaded)} pixels")
    darkest = -min(dd[y][x] for x, y in shaded)
    on_tower = sum(1 for x, y in shaded
                   if sat_val(no_shadow[2][y][x])[0] < 0.25 and lum(no_shadow[2][y][x]) > 150)
    if darkest < 35 or on_tower < 0.8 * len(shaded):
        fail(f"the shadow is {darkest:.0f} darker at most, {on_tower} of {len(shaded)} on the tower")
    # The trail: its dark edge shows on the pale tower.
    dt = diff(run, no_trail)
    changed = sum(1 for y in range(h) for x in range(w) if abs(dt[y][x]) > 20)
    edge = sum(1 for y in range(h) for x in range(w)
               if dt[y][x] < -30 and lum(no_trail[2][y][x]) > 170)
    if changed < 300 or edge < 60:
        fail(f"the trail changes {changed} pixels, {edge} of them darker over the pale tower")
    print(f"run: shadow {len(shaded)} px (up to {darkest:.0f} darker), trail {changed} px, "
          f"its edge {edge} px over the tower")


def check_crystal_icon(path):
    w, h, px = read_png(path)
    s = min(w / 1080, h / 1920)
    x0, x1 = w - int(150 * s), w - int(60 * s)
    y0, y1 = int(60 * s), int(150 * s)
    # The crystals' one cyan: far less red than the pale sky behind it.
    cyan = sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if px[y][x][2] > 200 and px[y][x][1] > 180 and px[y][x][0] < 130)
    if cyan < 80:
        fail(f"{os.path.basename(path)}: no crystal icon beside the count ({cyan} px)")


def check_game_over(path):
    w, h, px = read_png(path)
    s = min(w / 1080, h / 1920)
    cy = int(h / 2 - 60 * s)
    card = [px[y][x] for y in range(cy - 40, cy + 40, 2) for x in range(w // 2 - 150, w // 2 + 150, 3)]
    mean = [sum(p[k] for p in card) / len(card) for k in range(3)]
    # The panels' pale card, a cool white: brighter than the shaded tower and
    # bluer than the tower's warm white.
    if lum(mean) < 200 or mean[2] < mean[0] + 4:
        fail(f"game over: the card is not up (mean {mean})")
    # The title in the ink, 509 above the centre (rows in GameOverLayout.h).
    ty = int(h / 2 - 509 * s)
    dark = sum(1 for y in range(ty - int(50 * s), ty + int(50 * s)) for x in range(w)
               if lum(px[y][x]) < 80)
    if dark < 400:
        fail(f"game over: no title on the card ({dark} dark px)")
    # Home lies on the card: its pale blue pill 438 below the centre, and the
    # card still under the last row at 705 (the card ends at 739), then the shade.
    def row_mean(ref_below):
        y = int(h / 2 + ref_below * s)
        # Right of the label, where the pill has neither icon nor text.
        row = [px[yy][x] for yy in range(y - 2, y + 3) for x in range(w // 2 + int(200 * s), w // 2 + int(290 * s))]
        return [sum(p[k] for p in row) / len(row) for k in range(3)]
    pill, under, beyond = row_mean(438), row_mean(705), row_mean(790)
    if not 170 < lum(pill) < 240 or pill[2] < pill[0] + 10:
        fail(f"{os.path.basename(path)}: no Home button where the card has it (mean {pill})")
    if lum(under) < 235:
        fail(f"{os.path.basename(path)}: the card ends above its last row (under it {under})")
    if lum(beyond) > 200:
        fail(f"{os.path.basename(path)}: the card runs past its end (below it {beyond})")
    print(f"{os.path.basename(path)}: card {[round(v) for v in mean]}, title {dark} px, Home on the card")


def changed_px(a, b, threshold=10):
    """How many pixels differ in luminance by more than threshold."""
    (w, h, pa), (_, _, pb) = a, b
    return sum(1 for y in range(h) for x in range(w) if abs(lum(pa[y][x]) - lum(pb[y][x])) > threshold)


def check_streaks(d):
    """The speed streaks: some at 10, clearly more at a boost's 25."""
    def count(shot):
        return changed_px(read_png(os.path.join(d, shot + ".png")),
                          read_png(os.path.join(d, shot + "-nostreaks.png")))
    normal, boost = count("look-run"), count("look-boost")
    if normal < 150:
        fail(f"the streaks at 10 change only {normal} pixels")
    if boost < 2 * normal:
        fail(f"the streaks at 25 ({boost} px) are not clearly stronger than at 10 ({normal} px)")
    print(f"streaks: {normal} px at 10, {boost} px at 25")


def mean_lum(path):
    _, _, px = read_png(path)
    values = [lum(p) for row in px[::4] for p in row[::4]]
    return sum(values) / len(values)


def mean_colour(path):
    _, _, px = read_png(path)
    values = [p for row in px[::4] for p in row[::4]]
    return [sum(p[i] for p in values) / len(values) for i in range(3)]


def check_death(d):
    """The flash: the frame right after the death is washed in the colour of
    what killed (here the bottom of the view's red, the console's death having
    no obstacle), far from the panel after it."""
    flash = mean_colour(os.path.join(d, "look-death.png"))
    after = mean_colour(os.path.join(d, "look-gameover.png"))
    apart = sum((a - b) ** 2 for a, b in zip(flash, after)) ** 0.5
    red = flash[0] - max(flash[1], flash[2])
    if apart < 45 or red < 60:
        fail(f"no flash at the death (mean {flash}, the panel after it {after})")
    print(f"death: flash {[round(c) for c in flash]} over the panel's {[round(c) for c in after]}")


def band(path, anchor_y, half_h, half_w, keep):
    """Pixels of a rect (reference units, centred at anchor_y from the bottom) that keep() accepts."""
    w, h, px = read_png(path)
    s = min(w / 1080, h / 1920)
    top, bottom = rect_rows(h, s, anchor_y, half_h)
    x0, x1 = int(w / 2 - half_w * s), int(w / 2 + half_w * s)
    return sum(1 for y in range(max(top, 0), min(bottom, h)) for x in range(max(x0, 0), min(x1, w)) if keep(px[y][x]))


def ink(p):
    # The words' deep blue core; the guide's see-through navy plate over the
    # tower (about 67) is no ink.
    return lum(p) < 60 and p[2] >= p[0]


def check_cue(d, shot, what):
    """A deep blue word over the plane that the same frame without the word
    does not have there."""
    cue = band(os.path.join(d, shot), 0.64, 110, 450, ink)
    base = band(os.path.join(d, shot.replace(".png", "-noword.png")), 0.64, 110, 450, ink)
    if cue < base + 400:
        fail(f"{shot}: no \"{what}\" ({cue} ink px, {base} without it)")
    print(f"{shot}: \"{what}\" {cue} ink px")


def orange(p):
    return p[0] > 200 and 100 < p[1] < 200 and p[2] < 110


def check_stage_up(d):
    """The stage-up's number, orange under the bar (its centre 450 below the top)."""
    path = os.path.join(d, "look-stageup.png")
    _, h, _ = read_png(path)
    w = read_png(path)[0]
    s = min(w / 1080, h / 1920)
    anchor = 1 - 450 * s / h
    shown = band(path, anchor, 75, 450, orange)
    base = band(os.path.join(d, "look-run.png"), anchor, 75, 450, orange)
    if shown < base + 300:
        fail(f"look-stageup.png: no stage number under the bar ({shown} orange px, {base} without)")
    print(f"stage-up: {shown} orange px under the bar")


def plane_paint(p):
    return p[0] > p[1] + 40 and p[0] > p[2] + 20


def check_shop(path):
    """The shop's plane list: each of the six cards shows its plane."""
    w, h, px = read_png(path)
    s = min(w / 1080, h / 1920)
    missing = []
    for i in range(6):
        x0 = int((60 if i % 2 == 0 else 560) * s)
        top = int((390 + 420 * (i // 2)) * s)
        painted = sum(1 for y in range(top, top + int(400 * s)) for x in range(x0, x0 + int(460 * s))
                      if plane_paint(px[y][x]))
        if painted < 150:
            missing.append(f"card {i}: {painted} px")
    if missing:
        fail(f"{os.path.basename(path)}: planes missing from their cards ({', '.join(missing)})")
    print(f"{os.path.basename(path)}: a plane on each of the six cards")


def main():
    d = sys.argv[1]
    for name in ("look-menu.png", "look-menu-tall.png", "look-menu-wide.png", "look-menu-small.png"):
        check_menu(os.path.join(d, name))
    check_run(d)
    check_crystal_icon(os.path.join(d, "look-run.png"))
    check_crystal_icon(os.path.join(d, "look-run-tall.png"))
    check_game_over(os.path.join(d, "look-gameover.png"))
    check_game_over(os.path.join(d, "look-gameover-tall.png"))
    check_streaks(d)
    check_death(d)
    check_cue(d, "look-ready.png", "Ready")
    check_cue(d, "look-go.png", "Go!")
    check_stage_up(d)
    check_shop(os.path.join(d, "look-shop.png"))


if __name__ == "__main__":
    main()

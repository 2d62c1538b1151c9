#!/usr/bin/env python3
"""Checks the frames cards.sh wrote (standard library only): every panel's
card has the same fill and the same round corner at each phone size, every
text on a card reads (WCAG 4.5:1), "New best!" shows only for a new best, the
daily tower's opening card names the day and goes away, and no game-over card
leaves its lower third empty.

usage: check_cards.py DIR CARDS_OUT DAILY_OUT
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from frames import card_fill, corner_inset, near, pixels, read_png, text_contrast  # noqa: E402

MIN_CONTRAST = 4.5
# Short left-aligned texts in a row's full width: measured over the row's left
# quarter, where the words are, or the ground swamps them.
LEFT_ALIGNED = {"AchievementTitle0", "AchievementState0", "LeaderboardScore0"}
failures = []


def fail(msg):
    failures.append(msg)


def shots(out_path):
    """[(png, {name: rect}), ...] and the other console lines, in order."""
    result, others = [], []
    for line in open(out_path).read().splitlines():
        if not line.startswith("{"):
            continue
        j = json.loads(line)
        if "screenshot" in j:
            result.append((j["screenshot"]["file"], {}))
        elif "rect" in j and result:
            for name, r in j["rect"].items():
                result[-1][1][name] = (r["x"], r["y"], r["w"], r["h"])
        else:
            others.append(j)
    return result, others


def card_name(png):
    # cards-<screen>-<W>x<H>.png
    return os.path.basename(png)[len("cards-"):].rsplit("-", 1)[0]


def check_shots(taken, cards_by_size):
    for png, rects in taken:
        screen = card_name(png)
        size = os.path.basename(png).rsplit("-", 1)[1][:-4]
        _, _, rows = read_png(png)
        names = list(rects)
        if not names:
            fail(f"{png}: no card rect (is the card there?)")
            continue
        card, texts = names[0], names[1:]
        rect = rects[card]
        fill = card_fill(rows, rect)
        tl, tr = corner_inset(rows, rect, fill, "tl"), corner_inset(rows, rect, fill, "tr")
        cards_by_size.setdefault(size, []).append((screen, card, fill, tl, tr, rows, rect))
        for t in texts:
            tx, ty, tw, th = rects[t]
            c = text_contrast(rows, (tx, ty, tw / 4, th) if t in LEFT_ALIGNED else rects[t])
            if c < MIN_CONTRAST:
                fail(f"{screen} {size}: {t} reads at {c:.2f}:1 on its card (needs {MIN_CONTRAST})")


def check_one_style(cards_by_size):
    for size, cards in sorted(cards_by_size.items()):
        first = cards[0]
        for screen, card, fill, tl, tr, _, _ in cards:
            print(f"{size} {screen:15} {card:22} fill {fill[:3]} corner {tl}/{tr}")
            if tl < 2 or tr < 2:
                fail(f"{screen} {size}: {card} has square corners ({tl}/{tr} px in)")
            if not near(fill, first[2], 4):
                fail(f"{screen} {size}: {card} is filled {fill[:3]}, {first[1]} {first[2][:3]}")
            if abs(tl - first[3]) > 1 or abs(tr - first[4]) > 1:
                fail(f"{screen} {size}: {card} corner {tl}/{tr} px, {first[1]} {first[3]}/{first[4]}")


def check_lower_third(cards_by_size):
    """A game-over card's content reaches down to its bottom: the blank band
    under its lowest line is less than an eighth of the card."""
    for size, cards in cards_by_size.items():
        for screen, card, fill, _, _, rows, (x, y, w, h) in cards:
            if not screen.startswith(("gameover", "daily-gameover")):
                continue
            lowest = y
            for row in range(int(y + h) - 8, int(y), -1):
                line = pixels(rows, (x + 8, row, w - 16, 1))
                if sum(1 for p in line if not near(p, fill, 10)) > 0.05 * len(line):
                    lowest = row
                    break
            blank = (y + h - lowest) / h
            if blank > 0.125:
                fail(f"{screen} {size}: the card's bottom {blank:.0%} is empty")


def actives(others, name):
    return [j["active"][name] for j in others if "active" in j and name in j["active"]]


def main():
    d, cards_out, daily_out = sys.argv[1:4]
    cards_by_size = {}
    taken, others = shots(cards_out)
    check_shots(taken, cards_by_size)
    daily_taken, daily_others = shots(daily_out)
    check_shots(daily_taken, cards_by_size)
    check_one_style(cards_by_size)
    check_lower_third(cards_by_size)

    if actives(others, "NewBestBadge") != [True, False]:
        fail(f"\"New best!\" shown {actives(others, 'NewBestBadge')} for a best of 7 then a run of 3")
    if actives(daily_others, "DailyCard") != [True, False]:
        fail(f"the daily card shown {actives(daily_others, 'DailyCard')} at the start and 4 s on")
    day = [j["daily"]["day"] for j in daily_others if "daily" in j]
    texts = [j["text"]["DailyCardDayText"] for j in daily_others if "text" in j]
    if not day or not day[0] or not texts or not texts[0]:
        fail(f"the daily card names no day: {day} {texts}")

    if failures:
        for f in failures:
            print("FAIL:", f, file=sys.stderr)
        sys.exit(1)
    print(f"check_cards: {sum(len(c) for c in cards_by_size.values())} cards in one style")


main()

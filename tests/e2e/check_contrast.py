#!/usr/bin/env python3
"""Measures every text contrast.sh found on its frames: each screenshot line
of a session's output is followed by the `texts` line of the same frame and
size. Every text needs a WCAG contrast of 4.5:1 with what lies behind it.
On a 9:19.5 phone the shop's lists also reach into the lower quarter of the
frame: their lowest text that reads lies there.

usage: check_contrast.py TMP_DIR SHOTS_DIR
"""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from frames import label_contrast, read_png  # noqa: E402

MIN_CONTRAST = 4.5


def frames_of(out_path):
    """[(png, [texts entries])] in the order the session printed them."""
    pairs, shot = [], None
    for raw in open(out_path, encoding="utf-8"):
        raw = raw.strip()
        if not raw.startswith("{"):
            continue
        j = json.loads(raw)
        if "screenshot" in j:
            shot = j["screenshot"]["file"]
        elif "texts" in j and shot:
            pairs.append((shot, j["texts"]))
            shot = None
    return pairs


# On a 9:19.5 phone the shop's lists reach into the lower quarter: the lowest
# text that reads there (a card's name) lies below this share of the height.
TALL_SHOP_REACH = 0.75


def main():
    tmp, shots = sys.argv[1], sys.argv[2]
    failures, measured = [], 0
    worst = {}
    for out in sorted(glob.glob(os.path.join(tmp, "sky?.out"))):
        for png, entries in frames_of(out):
            if not os.path.exists(png):
                failures.append(f"{png}: no screenshot")
                continue
            _, _, rows = read_png(png)
            shot = os.path.basename(png)
            if not entries:
                failures.append(f"{shot}: no text found on the frame")
            for e in entries:
                ratio = label_contrast(rows, e)
                measured += 1
                key = e["name"]
                if key not in worst or ratio < worst[key][0]:
                    worst[key] = (ratio, shot, e["text"])
                if ratio < MIN_CONTRAST:
                    failures.append(f"{shot}: {e['name']} {e['text']!r} reads at {ratio:.2f}:1")
            if shot.startswith(("shop-", "skies-")) and "540x1170" in shot:
                read = [e["y"] + e["h"] for e in entries if label_contrast(rows, e) >= MIN_CONTRAST]
                lowest = max(read, default=0) / len(rows)
                if lowest < TALL_SHOP_REACH:
                    failures.append(f"{shot}: the shop's lowest readable text ends at {lowest:.0%} "
                                    f"of the height; the lower part is left empty")
    for name, (ratio, shot, text) in sorted(worst.items(), key=lambda kv: kv[1][0]):
        print(f"{ratio:5.2f}:1  {name} {text!r} (worst on {shot})")
    if failures:
        print("\n".join("FAIL: " + f for f in failures), file=sys.stderr)
        sys.exit(1)
    if measured == 0:
        sys.exit("FAIL: no text was measured")
    print(f"{measured} texts measured, every one at {MIN_CONTRAST}:1 or more")


if __name__ == "__main__":
    main()

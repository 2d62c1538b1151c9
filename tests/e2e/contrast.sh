#!/usr/bin/env bash
# Every text over the game reads on every sky: real frames of the menu, of a
# run (flown by the autopilot, so obstacles pass behind the score) and of the
# shop (its plane list, a plane on offer, its sky list and a sky tried over the
# live game), on each of the six skies, at the three phone sizes, with every text the
# scene shows then (the console's `texts`, not a list kept here) measured
# against what lies behind it: WCAG contrast of 4.5:1 or more
# (check_contrast.py). The shop fills a tall phone too: on a 540 x 1170 frame
# its lists reach into the lower quarter. SKYFOLD_SCREENSHOT_DIR keeps the images.
set -euo pipefail

BIN=${1:?usage: contrast.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/frames.bash
source "$HERE/lib/frames.bash"
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=${SKYFOLD_SCREENSHOT_DIR:-$TMP}
mkdir -p "$OUT"
SIZES=(360x640 540x1170 720x1280)

# shots NAME: a screenshot and the texts on it at each size.
shots() {
  for size in "${SIZES[@]}"; do
    echo "screenshot $OUT/$1-$size.png $size"
    echo "texts $size"
  done
}

for sky in 0 1 2 3 4 5; do
  # The sky in use is read at start, so it is stored in a first launch.
  printf 'pref Skybox int %s\n' "$sky" >"$TMP/sky$sky-prep.txt"
  {
    echo "wait 1"
    shots "menu-sky$sky"
    echo "tap ShopButton"
    echo "wait 1"
    shots "shop-sky$sky"
    # A plane on offer, the sky list, and a sky tried over the live game.
    echo "tap PlaneButton1"
    echo "wait 0.5"
    shots "offer-sky$sky"
    echo "tap BackgroundsButton"
    echo "wait 0.5"
    shots "skies-sky$sky"
    echo "tap SkyButton4"
    echo "wait 1"
    shots "preview-sky$sky"
    echo "tap SkyboxBackButton"
    echo "wait 0.5"
    echo "tap BackButton"
    echo "wait 1"
    echo "tap PlayButton"
    echo "autopilot on"
    echo "wait 5"
    shots "run-sky$sky"
  } >"$TMP/sky$sky.txt"
  for part in prep ""; do
    name=sky$sky${part:+-$part}
    draw "$name" 5 "$TMP/data$sky"
  done
done
python3 "$HERE/check_contrast.py" "$TMP" "$OUT"
echo "contrast: ok (${OUT})"

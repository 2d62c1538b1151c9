#!/usr/bin/env bash
# The art at phone size, checked on real frames of the game drawn headless:
# the tower shades across its width (darker towards both edges, so its curve
# shows) and shows panel seams across it, and the obstacles show a lit and a
# shaded side while keeping their palette hues. Each of the three phone sizes
# (360 x 640, 540 x 1170, 720 x 1280) is a frame of a run a few seconds in,
# and the tall one again under the night sky.
# SKYFOLD_SCREENSHOT_DIR keeps the images.
set -euo pipefail

BIN=${1:?usage: art.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/frames.bash
source "$HERE/lib/frames.bash"
ROOT=$(cd "$HERE/../.." && pwd)
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=${SKYFOLD_SCREENSHOT_DIR:-$TMP}
mkdir -p "$OUT"

{
  echo "wait 1"
  echo "tap PlayButton"
  printf 'press\nwait 0.25\nrelease\nwait 0.35\npress\nwait 0.25\nrelease\n'
  for size in 360x640 540x1170 720x1280; do echo "screenshot $OUT/art-run-$size.png $size"; done
  # The same frame under the starry night, the darkest of the skies.
  echo "call SkyboxChanger.ChangeSkybox 2"
  echo "frames 1"
  echo "screenshot $OUT/art-run-night-540x1170.png 540x1170"
} >"$TMP/art.txt"

draw art 6 "$TMP/data"
python3 "$HERE/check_art.py" "$ROOT/assets/config.json" "$OUT"/art-run-*.png
echo "art: ok (${OUT})"

#!/usr/bin/env bash
# The look a player judges in the first seconds, checked on real frames of the
# game drawn headless (SDL's offscreen driver): the menu keeps its title and
# play control clear of the attract mode's obstacles, also on a tall phone and
# a landscape window; in a run the plane throws its contact shadow on the tower
# and its trail stands out from the tower; the game-over panel comes up over
# the frozen tower. Each look is compared with the same frame drawn without it
# (the console switches the shadow or the trail off between two screenshots of
# one frame), so a check fails when the look is gone. SKYFOLD_SCREENSHOT_DIR
# keeps the images.
set -euo pipefail

BIN=${1:?usage: look.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=${SKYFOLD_SCREENSHOT_DIR:-$TMP}
mkdir -p "$OUT"

{
  echo "wait 1"
  echo "screenshot $OUT/look-menu.png"
  echo "screenshot $OUT/look-menu-tall.png 540x1170"
  echo "screenshot $OUT/look-menu-wide.png 1280x720"
  echo "screenshot $OUT/look-menu-small.png 360x640"
  echo "tap PlayButton"
  for _ in 1 2 3; do printf 'press\nwait 0.25\nrelease\nwait 0.35\n'; done
  echo "screenshot $OUT/look-run.png"
  echo "set Player/Renderer.castsContactShadow false"
  echo "screenshot $OUT/look-run-noshadow.png"
  echo "set Player/Renderer.castsContactShadow true"
  echo "set Trail/TrailRenderer.width 0"
  echo "screenshot $OUT/look-run-notrail.png"
  echo "set Trail/TrailRenderer.width 0.3"
  echo "screenshot $OUT/look-run-tall.png 540x1170"
  echo "call PaperPlaneCollisionControl.CallStopCylinder"
  echo "wait 1.5"
  echo "screenshot $OUT/look-gameover.png"
} >"$TMP/look.txt"

set +e
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BIN" --headless --seed 6 --data "$TMP/data" \
  --script "$TMP/look.txt" >"$TMP/out.txt" 2>"$TMP/err.txt"
status=$?
set -e
if [[ $status -ne 0 ]]; then
  if grep -q "unknown.*screenshot" "$TMP/err.txt"; then
    echo "this build has no window client; skipped"
    exit 77
  fi
  if grep -q "no GL context" "$TMP/err.txt"; then
    echo "no GL context can be made here; skipped"
    exit 77
  fi
  cat "$TMP/err.txt" >&2
  echo "FAIL: the headless run ended with status $status" >&2
  exit 1
fi
python3 "$HERE/check_look.py" "$OUT"
echo "look: ok (${OUT})"

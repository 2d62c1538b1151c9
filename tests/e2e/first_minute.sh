#!/usr/bin/env bash
# The first minute, on real frames drawn headless at three phone sizes: as the
# plane sinks towards the bottom of the view (where leaving it kills) a red
# glow and an arrow stand on the bottom edge, and none while it flies at its
# usual height; the "+N" of a break sits beside the plane on its plate, reads
# the right way round, and the streak's multiplier shows, both (and the
# guide's hint) readable at WCAG 4.5:1 over each of the six skies; a death
# flashes the screen in the colour of what killed, and the continue card comes
# up from below, leaving the wreck in view for its first frames.
# SKYFOLD_SCREENSHOT_DIR keeps the images.
set -euo pipefail

BIN=${1:?usage: first_minute.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/frames.bash
source "$HERE/lib/frames.bash"
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=${SKYFOLD_SCREENSHOT_DIR:-$TMP}
mkdir -p "$OUT"
SIZES="360x640 540x1170 720x1280"

# A break's "+2" and the multiplier it brings, with the plane where runs start
# and the guide's first hint up; every sky drawn on that one frame; then the
# plane left to sink.
{
  echo "wait 1"
  echo "tap PlayButton"
  echo "frames 20"
  echo "set GameManager.ScoreTierCounter 3"
  echo "call GameManager.Streak"
  echo "set GameManager.Score 5"
  echo "frames 8"
  echo "get RunHud.PlaneX"
  echo "get RunHud.PlaneY"
  echo "get RunHud.Warning"
  for s in $SIZES; do
    echo "screenshot $OUT/fm-above-$s.png $s"
    echo "rect PlusText $s"
  done
  echo "rect MultiplierText 360x640"
  echo "rect GuideText 360x640"
  for sky in 0 1 2 3 4 5; do
    echo "call SkyboxChanger.ChangeSkybox $sky"
    echo "screenshot $OUT/fm-sky$sky.png 360x640"
  done
  echo "call SkyboxChanger.ChangeSkybox 0"
  echo "wait 1.9"
  echo "get RunHud.Warning"
  for s in $SIZES; do echo "screenshot $OUT/fm-warn-$s.png $s"; done
} >"$TMP/above.txt"

# A steady rhythm that meets an obstacle of another colour on this seed.
{
  echo "wait 1"
  echo "tap PlayButton"
  for _ in 1 2 3 4 5; do printf 'press\nframes 15\nrelease\nframes 21\n'; done
  printf 'press\nframes 15\nrelease\nframes 21\n'
  echo "get GameManager.Dead"
  echo "frames 2"
  echo "get RunHud.PlaneX"
  echo "get RunHud.PlaneY"
  echo "get DeathFlash/Image.color"
  for s in $SIZES; do
    echo "screenshot $OUT/fm-hit-$s.png $s"
    echo "rect AboutImage $s"
  done
  echo "wait 0.6"
  echo "screenshot $OUT/fm-card-360x640.png 360x640"
  echo "rect AboutImage 360x640"
} >"$TMP/hit.txt"

run() {
  draw "$1" 3 "$TMP/data-$1"
}
run above
run hit
python3 "$HERE/check_first_minute.py" "$OUT" "$TMP/above.out" "$TMP/hit.out" $SIZES
echo "first minute: ok (${OUT})"

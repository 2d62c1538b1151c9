#!/usr/bin/env bash
# The look a player judges in the first seconds, checked on real frames of the
# game drawn headless (SDL's offscreen driver): the menu keeps its title and
# play control clear of the attract mode's obstacles, also on a tall phone and
# a landscape window; in a run the plane throws its contact shadow on the tower
# and its trail stands out from the tower; the game-over card (the panels' pale
# card, its title in the ink, Home on it) comes up over
# the frozen tower. Speed streaks flow past the plane, clearly more of them at a
# boost's 25 than at 10; a death flashes the screen; a retry says "Ready" and
# then "Go!"; a stage-up pops its number under the bar; the shop opens with its
# planes on their cards. Each look is compared with the same frame drawn without it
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
  echo "call SpeedStreaks.Hide"
  echo "screenshot $OUT/look-run-nostreaks.png"
  echo "call SpeedStreaks.Show"
  echo "set PlaneModel/Renderer.castsContactShadow false"
  echo "screenshot $OUT/look-run-noshadow.png"
  echo "set PlaneModel/Renderer.castsContactShadow true"
  echo "set Trail/TrailRenderer.width 0"
  echo "screenshot $OUT/look-run-notrail.png"
  echo "set Trail/TrailRenderer.width 0.3"
  echo "screenshot $OUT/look-run-tall.png 540x1170"
  # A boost: the tower at 25, the orbit at 200.
  echo "set GameManager.Fever true"
  echo "call BoostAndShield.FeverMode"
  echo "wait 0.6"
  echo "get GameManager.CylinderSpeed"
  echo "screenshot $OUT/look-boost.png"
  echo "call SpeedStreaks.Hide"
  echo "screenshot $OUT/look-boost-nostreaks.png"
  echo "call SpeedStreaks.Show"
  echo "call BoostAndShield.StopBoost"
  echo "wait 0.3"
  echo "call PaperPlaneCollisionControl.CallStopCylinder"
  echo "frames 2"
  echo "screenshot $OUT/look-death.png"
  echo "wait 1.5"
  echo "screenshot $OUT/look-gameover.png"
  echo "screenshot $OUT/look-gameover-tall.png 540x1170"
  # The respawn's hold says "Ready", its end "Go!".
  echo "tap RetryButton"
  echo "wait 1.6"
  echo "screenshot $OUT/look-ready.png"
  # The same frame without its word, so the word alone is measured.
  echo "set ReadyText/Text.text \"\""
  echo "screenshot $OUT/look-ready-noword.png"
  echo "wait 1.5"
  echo "screenshot $OUT/look-go.png"
  echo "set ReadyText/Text.text \"\""
  echo "screenshot $OUT/look-go-noword.png"
  echo "call PaperPlaneCollisionControl.CallStopCylinder"
  echo "wait 1"
  echo "tap HomeButton"
  echo "wait 1.5"
  echo "tap ShopButton"
  echo "wait 1"
  echo "screenshot $OUT/look-shop.png"
} >"$TMP/look.txt"

# A stage-up a quarter of a minute into a run flown by the autopilot.
{
  echo "frames 1"
  echo "tap PlayButton"
  echo "autopilot on"
  echo "wait 15.3"
  echo "active StageUpText"
  echo "get GameManager.Stage"
  echo "screenshot $OUT/look-stageup.png"
} >"$TMP/stage.txt"

run() {
  local name=$1 seed=$2 status
  set +e
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BIN" --headless --seed "$seed" --data "$TMP/data-$name" \
    --script "$TMP/$name.txt" >"$TMP/$name.out" 2>"$TMP/$name.err"
  status=$?
  set -e
  if [[ $status -ne 0 ]]; then
    if grep -q "unknown.*screenshot" "$TMP/$name.err"; then
      echo "this build has no window client; skipped"
      exit 77
    fi
    if grep -q "no GL context" "$TMP/$name.err"; then
      echo "no GL context can be made here; skipped"
      exit 77
    fi
    cat "$TMP/$name.err" >&2
    echo "FAIL: the headless run $name ended with status $status" >&2
    exit 1
  fi
}
run look 6
run stage 4
grep -q 'CylinderSpeed": *25' "$TMP/look.out" || { echo "FAIL: the boost did not run at 25: $(cat "$TMP/look.out")" >&2; exit 1; }
grep -q '"StageUpText": *true' "$TMP/stage.out" || { echo "FAIL: no stage-up cue 15 s in: $(cat "$TMP/stage.out")" >&2; exit 1; }
python3 "$HERE/check_look.py" "$OUT"
echo "look: ok (${OUT})"

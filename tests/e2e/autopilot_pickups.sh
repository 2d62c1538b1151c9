#!/usr/bin/env bash
# A run flown by the autopilot through the real binary: it picks up crystals
# (the stored balance rises from nothing), boosts through gates of its own
# colour, and its score keeps rising while it lives.
set -euo pipefail

BIN=${1:?usage: autopilot_pickups.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
DATA=$TMP/data

SEED=${AUTOPILOT_SEED:-3}
# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

{
  echo "frames 1"
  echo "autopilot on"
  echo "tap PlayButton"
  for _ in 1 2 3 4 5 6 7 8 9; do
    echo "wait 10"
    echo "get GameManager.Score"
  done
  echo "get Autopilot.Flown"
  echo "get Autopilot.Boosts"
  echo "prefs"
} >"$TMP/flight.txt"
run flight
check "$TMP/flight.out" '
scores = [l["GameManager.Score"] for l in lines[:9]]
flown = lines[9]["Autopilot.Flown"]
boosts = lines[10]["Autopilot.Boosts"]
prefs = lines[11]["prefs"]
assert flown > 89, "the pilot died after %s s" % flown
assert all(b > a for a, b in zip(scores, scores[1:])), "the score stalled: %s" % scores
assert boosts >= 1, "no boost in 90 s"
assert prefs.get("Crystals", 0) >= 5, "crystals stored: %s" % prefs.get("Crystals")
' || fail "the autopilot's run"

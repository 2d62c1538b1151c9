#!/usr/bin/env bash
# Runs flown by the autopilot through the real binary, with the tower held at
# the first tier (the one with the most pole donuts): each run picks up
# crystals (the stored balance rises from nothing); nearly every run lives its
# two minutes with its score rising (the pilot is good, not perfect: about one
# run in twenty dies at this tier, so one of five may); and between them they
# boost through a gate (the autopilot's count of boosts begun).
set -euo pipefail

BIN=${1:?usage: autopilot_pickups.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

{
  echo "frames 1"
  echo "autopilot on"
  echo "tap PlayButton"
  for _ in 1 2 3 4; do
    for _ in 1 2 3; do
      echo "set GameManager.DifficultyTier 0"
      echo "wait 10"
    done
    echo "get GameManager.Score"
  done
  echo "get Autopilot.Flown"
  echo "get Autopilot.Boosts"
  echo "prefs"
} >"$TMP/flight.txt"

boosts=0
survived=0
for SEED in 5 6 7 8 9; do
  DATA=$TMP/data$SEED
  run flight
  check "$TMP/flight.out" '
scores = [l["GameManager.Score"] for l in lines[:4]]
flown = lines[4]["Autopilot.Flown"]
prefs = lines[6]["prefs"]
assert prefs.get("Crystals", 0) >= 20, "crystals stored: %s" % prefs.get("Crystals")
if flown > 119:
    assert 0 < scores[0] and all(b > a for a, b in zip(scores, scores[1:])), "the score stalled: %s" % scores
' || fail "the autopilot's run, seed $SEED"
  read -r flown runBoosts < <(python3 -c 'import json,sys; l=open(sys.argv[1]).read().splitlines(); print(json.loads(l[4])["Autopilot.Flown"], json.loads(l[5])["Autopilot.Boosts"])' "$TMP/flight.out")
  boosts=$((boosts + runBoosts))
  if python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > 119 else 1)' "$flown"; then
    survived=$((survived + 1))
  else
    echo "seed $SEED: the pilot died after $flown s"
  fi
done
[[ $survived -ge 4 ]] || fail "only $survived of five runs lived their two minutes"
[[ $boosts -ge 1 ]] || fail "no boost through a gate in five runs"
echo "runs that lived two minutes: $survived of 5; boosts: $boosts"

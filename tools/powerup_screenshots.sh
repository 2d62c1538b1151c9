#!/usr/bin/env bash
# Screenshots of the power-ups and a mine as a player sees them, drawn off
# screen by the headless runner (SDL's offscreen driver): a boost through a
# gate, a shield, a magnet, the lightning mode, a fever, a mine's warning
# blink and its blast. The boost and the blast happen in autopilot runs whose
# seeds were chosen for them (a gate early on seed 5 with the tower held at
# the first tier; a mine near the plane on seed 1 from tier 3); the rest are
# started from the console.
#
# usage: tools/powerup_screenshots.sh path/to/skyfold OUTDIR
set -euo pipefail

BIN=${1:?usage: powerup_screenshots.sh path/to/skyfold OUTDIR}
OUT=${2:?usage: powerup_screenshots.sh path/to/skyfold OUTDIR}
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

shoot() {  # shoot NAME SEED: plays $TMP/NAME.txt
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BIN" --headless --seed "$2" --data "$TMP/$1" \
    --script "$TMP/$1.txt" >"$TMP/$1.out" 2>"$TMP/$1.err" || { cat "$TMP/$1.err" >&2; exit 1; }
}

{
  echo "frames 1"
  echo "autopilot on"
  echo "tap PlayButton"
  for _ in $(seq 1 28); do echo "set GameManager.DifficultyTier 0"; echo "frames 6"; done
  echo "frames 8"
  echo "get GameManager.Boost"
  echo "screenshot $OUT/boost.png"
} >"$TMP/boost.txt"
shoot boost 5

{
  echo "frames 1"
  echo "autopilot on"
  echo "tap PlayButton"
  echo "wait 4"
  echo "call Shield.TakeShield"
  echo "wait 1"
  echo "screenshot $OUT/shield.png"
  echo "call Shield.StopShield"
  echo "call Magnet.TakeMagnet"
  echo "wait 0.5"
  echo "screenshot $OUT/magnet.png"
  echo "call PaperPlaneCollisionControl.TakeLightning"
  echo "wait 1.5"
  echo "screenshot $OUT/lightning.png"
  echo "wait 9"
  echo "set GameManager.Fever true"
  echo "call BoostAndShield.FeverMode"
  echo "wait 0.3"
  echo "screenshot $OUT/fever.png"
} >"$TMP/modes.txt"
shoot modes 6

{
  echo "frames 1"
  echo "set GameManager.DifficultyTier 3"
  echo "autopilot on"
  echo "tap PlayButton"
  echo "frames 970"
  echo "screenshot $OUT/mine-flicker.png"
  echo "frames 59"
  echo "active MineExplosion"
  echo "screenshot $OUT/mine-blast.png"
  echo "frames 10"
  echo "screenshot $OUT/mine-blast-late.png"
} >"$TMP/mine.txt"
shoot mine 1

cat "$TMP/boost.out" "$TMP/mine.out" | grep -v screenshot || true
ls "$OUT"

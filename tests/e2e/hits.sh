#!/usr/bin/env bash
# A run ended by the plane sinking out of view, through the real binary: the
# game-over panel with the score, Retry, a second death, Home through the
# buttons, the loss counter, the pulses, the "Dead" lines, and no error line.
set -euo pipefail

BIN=${1:?usage: hits.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$TMP/hits.txt" <<'SCRIPT'
ads fill 0
frames 1
log
tap PlayButton
frames 1
active InGameCanvas
touch 1
wait 6
get GameManager.Dead
active GameOverPanel
active InGameCanvas
active Player
text GameOverScoreText
tap RetryButton
wait 3.5
get GameManager.Dead
get GameManager.StartGame
active GamePanel
active GameOverPanel
touch 1
wait 6
get GameManager.Dead
active GameOverPanel
tap HomeButton
wait 1.5
get GameManager.Demo
active MenuPanel
active GameOverPanel
get GameManager.LossCounter
haptics
log
SCRIPT

"$BIN" --headless --seed 7 --data "$TMP/data" --script "$TMP/hits.txt" \
  >"$TMP/hits.out" 2>"$TMP/hits.err" || fail "the script failed: $(cat "$TMP/hits.err")"

python3 - "$TMP/hits.out" <<'PY' || fail "hits checks"
import json, sys

lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8").read().splitlines()]
def value(i):
    (_, v), = lines[i].items()
    if isinstance(v, dict):
        (_, v), = v.items()
    return v

# lines[0] is the start-up log
expected = [
    (1, True),    # the in-run interface is up
    (2, True),    # sunk out of view: dead
    (3, True),    # game-over panel
    (4, False),   # in-run interface hidden
    (5, False),   # plane gone
    (7, False),   # retried: alive again
    (8, True),    # flying
    (9, True),    # game panel back
    (10, False),  # game-over panel gone
    (11, True),   # dead again
    (12, True),   # game-over panel again
    (13, True),   # home: the menu's demo
    (14, True),   # menu panel
    (15, False),  # game-over panel gone
    (16, 2),      # two losses counted
]
for i, want in expected:
    assert value(i) == want, f"line {i}: {lines[i]} (wanted {want})"
assert value(6).isdigit(), lines[6]
# Two deaths, 5 ms each, each after the 12 ms warning as the plane sank to the
# bottom of the view; the crystals (8 ms) and power-ups (15 ms) the plane
# picks up on the way pulse too, each kind at its own length.
pulses = value(17)
assert [p for p in pulses if p not in (8, 15)] == [12, 5, 12, 5], lines[17]

log = value(18)
errors = [l for l in log + value(0) if l.startswith("error")]
assert not errors, errors
assert log.count("Dead") == 2, log
PY

echo "hits e2e: all checks passed"

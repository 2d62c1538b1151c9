#!/usr/bin/env bash
# A boost and a fever through the real binary: a run starts, a fever from the
# console rushes the tower and the orbit and ends 6 s later with the streak
# reset; the status fields show it, `repeats` answers, nothing logs an error.
set -euo pipefail

BIN=${1:?usage: powerups.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The test pilot keeps the plane in the view: one left to sink out of it
# during the fever dies as the fever ends.
cat >"$TMP/hits.txt" <<'SCRIPT'
frames 2
tap PlayButton
autopilot on
frames 2
set GameManager.Fever true
call BoostAndShield.FeverMode
get GameManager.CylinderSpeed
get GameManager.PlaneOrbitSpeed
get BoostAndShield.feverRunning
repeats Player
wait 6.1
get GameManager.CylinderSpeed
get GameManager.PlaneOrbitSpeed
get GameManager.Fever
get GameManager.ScoreMultiplier
call BoostAndShield.StopBoost
get GameManager.Boost
repeats Nowhere
SCRIPT

status=0
"$BIN" --headless --seed 7 --data "$TMP/data" --script "$TMP/hits.txt" \
  >"$TMP/hits.out" 2>"$TMP/hits.err" || status=$?
[[ $status == 2 ]] || fail "the last line should be an error (status 2), got $status: $(cat "$TMP/hits.err")"
grep -q 'repeats: no live object named "Nowhere"' "$TMP/hits.err" || fail "no repeats error line"
if grep -q '^error:' "$TMP/hits.err"; then fail "error lines: $(cat "$TMP/hits.err")"; fi

python3 - "$TMP/hits.out" <<'PY' || fail "hits checks"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8").read().splitlines()]
values = [list(l.values())[0] for l in lines]
assert values[0] == 25 and values[1] == 200 and values[2] is True, values
assert lines[3] == {"repeats": {"Player": 0}}, lines[3]
assert values[4] == 10 and values[5] == 75 and values[6] is False and values[7] == 1, values
assert values[8] is False, values
PY
echo "hits: ok"

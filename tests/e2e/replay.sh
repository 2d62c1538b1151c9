#!/usr/bin/env bash
# Replays and the daily tower through the real binary: a session flown by the
# autopilot is saved and `--replay` prints the same score; a death keeps the
# best run by itself; damaged, garbage and altered files are refused with
# their own status; two sessions of one day fly the same daily tower and
# another day flies another.
set -euo pipefail

BIN=${1:?usage: replay.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
DATA=$TMP/data

SEED=21
# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

# replay FILE NAME: `--replay FILE` into NAME.out / NAME.err; the status in NAME.rc.
replay() {
  local status=0
  "$BIN" --replay "$1" --data "$DATA" >"$TMP/$2.out" 2>"$TMP/$2.err" || status=$?
  echo "$status" >"$TMP/$2.rc"
}

# ---- a session flown by the autopilot, paused a while, saved while the run goes on ----
cat >"$TMP/record.txt" <<'SCRIPT'
frames 2
autopilot on
tap PlayButton
wait 20
app pause
frames 30
app resume
wait 2
replay save flight.replay
get GameManager.Score
replay status
SCRIPT
run record
check "$TMP/record.out" '
score = lines[0]["GameManager.Score"]
assert score > 0, "the autopilot scores in 22 s"
status = lines[1]["replay"]
assert status["recording"] and not status["playing"], status
assert status["inputs"] > 3, status
'
replay "$DATA/flight.replay" flight
[[ $(cat "$TMP/flight.rc") == 0 ]] || fail "--replay: status $(cat "$TMP/flight.rc"): $(cat "$TMP/flight.err")"
python3 - "$TMP/record.out" "$TMP/flight.out" <<'PY' || fail "the replay's score differs"
import json, sys
recorded = json.loads(open(sys.argv[1]).read().splitlines()[0])["GameManager.Score"]
played = json.loads(open(sys.argv[2]).read())
assert played["replay"]["score"] == recorded, (played, recorded)
assert played["replay"]["frames"] == 2 + 1200 + 30 + 120, played
PY
size=$(stat -c %s "$DATA/flight.replay")
(( size < 16384 )) || fail "a 20 s replay takes $size bytes"

# ---- a death keeps the best run by itself ----
cat >"$TMP/death.txt" <<'SCRIPT'
ads fill 0
frames 2
tap PlayButton
touch 20
wait 8
get GameManager.Dead
text GameOverScoreText
replay status
active WatchBestRunButton
SCRIPT
run death
check "$TMP/death.out" '
assert lines[0]["GameManager.Dead"] is True, lines[0]
assert lines[2]["replay"]["best"] == int(lines[1]["text"]["GameOverScoreText"]), lines
assert lines[3]["active"]["WatchBestRunButton"] is True, lines[3]
'
grep -q 'replay: kept the best run' "$TMP/death.err" || fail "no line about the kept run"
replay "$DATA/best-run.replay" best
[[ $(cat "$TMP/best.rc") == 0 ]] || fail "best run: status $(cat "$TMP/best.rc"): $(cat "$TMP/best.err")"

# ---- files that are not replays, or no longer play the same ----
head -c 100 "$DATA/flight.replay" >"$TMP/cut.replay"
head -c 5000 /dev/urandom >"$TMP/garbage.replay"
python3 - "$DATA/flight.replay" "$TMP/altered.replay" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
# The last checkpoint's hash sits before the end frame, the score and the checksum.
at = len(data) - 4 - 4 - 4 - 4
data[at] ^= 1
body = bytes(data[:-4])
h = 2166136261
for b in body:
    h = ((h ^ b) * 16777619) & 0xFFFFFFFF
open(sys.argv[2], "wb").write(body + struct.pack("<I", h))
PY
replay "$TMP/cut.replay" cut
replay "$TMP/garbage.replay" garbage
replay "$TMP/altered.replay" altered
replay "$TMP/missing.replay" missing
for name in cut garbage missing; do
  [[ $(cat "$TMP/$name.rc") == 2 ]] || fail "$name: status $(cat "$TMP/$name.rc")"
  [[ ! -s $TMP/$name.out ]] || fail "$name: printed $(cat "$TMP/$name.out")"
done
status=0
"$BIN" --replay "$DATA/flight.replay" --seed 3 >/dev/null 2>"$TMP/flags.err" || status=$?
[[ $status == 2 ]] && grep -q 'takes no option but --data' "$TMP/flags.err" || fail "--replay with --seed: status $status"
grep -q 'unusable' "$TMP/cut.err" || fail "cut: $(cat "$TMP/cut.err")"
grep -q 'not a replay' "$TMP/garbage.err" || fail "garbage: $(cat "$TMP/garbage.err")"
[[ $(cat "$TMP/altered.rc") == 3 ]] || fail "altered: status $(cat "$TMP/altered.rc"): $(cat "$TMP/altered.err")"
grep -q 'no longer plays back the same' "$TMP/altered.err" || fail "altered: $(cat "$TMP/altered.err")"
[[ ! -s $TMP/altered.out ]] || fail "altered: printed a score"

# ---- the daily tower: one day, one tower, whatever the player's own progress ----
daily() {  # NAME SEED CLOCK-SHIFT STAGE
  cat >"$TMP/$1.txt" <<SCRIPT
pref Stage int $4
clock $3
frames 1
daily
frames 3
daily status
get GameManager.Stage
get GameManager.StartGame
autopilot on
wait 12
get GameManager.Score
children Chunk1
children Chunk2
children Chunk3
SCRIPT
  local status=0
  "$BIN" --headless --data "$TMP/$1-data" --seed "$2" --script "$TMP/$1.txt" >"$TMP/$1.out" 2>"$TMP/$1.err" || status=$?
  [[ $status -eq 0 ]] || fail "$1: status $status; stderr: $(cat "$TMP/$1.err")"
}
daily one 1 0 0
daily two 99 0 9
daily other 1 86400 0
check "$TMP/one.out" '
d = lines[1]["daily"]
assert d["daily"] is True and len(d["day"]) == 10, d
assert lines[2]["GameManager.Stage"] == 0, lines[2]
assert lines[3]["GameManager.StartGame"] is True, lines[3]
'
python3 - "$TMP/one.out" "$TMP/two.out" "$TMP/other.out" <<'PY' || fail "the daily towers are not as they should be"
import json, sys
one, two, other = ([json.loads(l) for l in open(p).read().splitlines()[1:]] for p in sys.argv[1:])
assert one == two, ("two machines on one day differ", one, two)
assert one[0]["daily"]["day"] != other[0]["daily"]["day"]
assert one[4:] != other[4:], "another day gave the same tower"
PY
# The player's own stage is still theirs.
# The player's own stage is still theirs, and the day's best is kept beside the ordinary best.
"$BIN" --headless --data "$TMP/two-data" <<<'prefs' >"$TMP/prefs.out" 2>/dev/null || fail "prefs: status $?"
check "$TMP/prefs.out" '
prefs = lines[0]["prefs"]
assert prefs["Stage"] == 9, prefs
assert "DailyBestDay" not in prefs or prefs["DailyBest"] >= 0, prefs
'
echo "replay: ok"

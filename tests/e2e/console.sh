#!/usr/bin/env bash
# Plays console scripts through the real binary: the JSON lines it prints, the
# error line and status of a bad script, settings that outlive a killed run,
# and an unusable data folder refused before anything starts.
set -euo pipefail

BIN=${1:?usage: console.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
PID=
cleanup() {
  if [[ -n $PID ]]; then kill -9 "$PID" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT
DATA=$TMP/data

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# check FILE PYTHON: runs PYTHON with `lines` = the parsed JSON lines of FILE
# (every line must be one JSON object).
check() {
  python3 - "$1" "$2" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
lines = []
for n, raw in enumerate(open(path, encoding="utf-8").read().splitlines(), 1):
    try:
        value = json.loads(raw)
    except ValueError:
        sys.exit(f"{path}:{n}: not JSON: {raw!r}")
    if not isinstance(value, dict):
        sys.exit(f"{path}:{n}: not one JSON object: {raw!r}")
    lines.append(value)
try:
    exec(code, {"lines": lines})
except AssertionError as e:
    sys.exit(f"{path}: {e}\nlines were:\n" + "\n".join(json.dumps(l) for l in lines))
PY
}

# ---- a good script: every line prints one JSON object, quit stops it ----
cat >"$TMP/good.txt" <<'SCRIPT'
# a comment, then a blank line

frames 2
wait 0.5
dump GameManager
get GameManager.Demo
active NoSuchObject
text NoSuchObject
pref E2ECount int 41
pref E2EName string hello world
pref E2EVolume float 0.25
prefs
log
seed 7
quit
get GameManager.Demo
SCRIPT
status=0
"$BIN" --headless --data "$DATA" --seed 3 --script "$TMP/good.txt" >"$TMP/good.out" 2>"$TMP/good.err" || status=$?
[[ $status -eq 0 ]] || fail "good script: status $status; stderr: $(cat "$TMP/good.err")"
check "$TMP/good.out" '
assert len(lines) == 6, f"expected 6 lines, got {len(lines)} (did the line after quit run?)"
dump = lines[0]
assert list(dump) == ["target", "time", "frame", "fields"], list(dump)
assert dump["target"] == "GameManager"
assert dump["frame"] == 32, dump["frame"]  # 2 frames, then ceil(0.5 * 60)
assert abs(dump["time"] - 32 / 60) < 1e-4, dump["time"]
assert dump["fields"]["Demo"] is True
assert lines[1] == {"GameManager.Demo": True}, lines[1]
assert lines[2] == {"active": {"NoSuchObject": False}}, lines[2]
assert lines[3] == {"text": {"NoSuchObject": None}}, lines[3]
prefs = lines[4]["prefs"]
assert prefs.get("E2ECount") == 41 and prefs.get("E2EName") == "hello world", prefs
assert prefs.get("E2EVolume") == 0.25, prefs
assert list(lines[5]) == ["log"] and isinstance(lines[5]["log"], list), lines[5]
' || fail "good script output"

# ---- the same folder again, from standard input: the prefs are still there ----
status=0
printf 'prefs\n' | "$BIN" --headless --data "$DATA" >"$TMP/again.out" 2>"$TMP/again.err" || status=$?
[[ $status -eq 0 ]] || fail "second run: status $status; stderr: $(cat "$TMP/again.err")"
check "$TMP/again.out" '
prefs = lines[0]["prefs"]
assert prefs.get("E2ECount") == 41 and prefs.get("E2EName") == "hello world", prefs
' || fail "prefs did not survive a second run"

# ---- pref flushes at once: a run killed right after it keeps the value ----
mkfifo "$TMP/in"
"$BIN" --headless --data "$DATA" <"$TMP/in" >"$TMP/killed.out" 2>"$TMP/killed.err" &
PID=$!
exec 3>"$TMP/in"
printf 'pref E2EDurable int 77\nactive Marker\n' >&3
for _ in $(seq 100); do
  grep -q Marker "$TMP/killed.out" 2>/dev/null && break
  sleep 0.1
done
grep -q Marker "$TMP/killed.out" || fail "the fed run never answered"
kill -9 "$PID"
wait "$PID" 2>/dev/null || true
PID=
exec 3>&-
printf 'prefs\n' | "$BIN" --headless --data "$DATA" >"$TMP/durable.out" 2>/dev/null
check "$TMP/durable.out" '
assert lines[0]["prefs"].get("E2EDurable") == 77, lines[0]
' || fail "a pref written before a kill was lost"

# ---- a bad line: status 2, its line number, earlier output kept ----
printf '# first\nactive Nothing\n\nfly away\nactive Never\n' >"$TMP/bad.txt"
status=0
"$BIN" --headless --data "$DATA" --script "$TMP/bad.txt" >"$TMP/bad.out" 2>"$TMP/bad.err" || status=$?
[[ $status -eq 2 ]] || fail "unknown command: status $status, not 2"
grep -qx "skyfold: line 4: unknown command 'fly'" "$TMP/bad.err" ||
  fail "unknown command: stderr was: $(cat "$TMP/bad.err")"
check "$TMP/bad.out" '
assert lines == [{"active": {"Nothing": False}}], lines
' || fail "output before the bad line"

# A field of the wrong kind is an error the same way.
status=0
printf 'set GameManager.Score many\n' | "$BIN" --headless --data "$DATA" >/dev/null 2>"$TMP/kind.err" || status=$?
[[ $status -eq 2 ]] || fail "wrong kind: status $status, not 2"
grep -q "^skyfold: line 1: GameManager.Score holds an int, not a string" "$TMP/kind.err" ||
  fail "wrong kind: stderr was: $(cat "$TMP/kind.err")"

# ---- an unusable data folder is refused by name before anything runs ----
touch "$TMP/plainfile"
status=0
printf 'prefs\n' | "$BIN" --headless --data "$TMP/plainfile/sub" >"$TMP/nodata.out" 2>"$TMP/nodata.err" || status=$?
[[ $status -eq 2 ]] || fail "unusable data folder: status $status, not 2"
[[ ! -s $TMP/nodata.out ]] || fail "unusable data folder: something ran: $(cat "$TMP/nodata.out")"
[[ $(wc -l <"$TMP/nodata.err") -eq 1 ]] || fail "unusable data folder: more than the one error line: $(cat "$TMP/nodata.err")"
grep -q "^skyfold: .*$TMP/plainfile/sub" "$TMP/nodata.err" ||
  fail "unusable data folder: the error does not name it: $(cat "$TMP/nodata.err")"

# ---- a store the disk cannot hold refuses the start, and loses nothing ----
# A file-size limit of 0 fails every write, as a full disk does (the signal
# it would raise is ignored, so the write fails with an error instead).
FULL="$TMP/fulldisk"
mkdir -p "$FULL"
printf 'pref Crystals int 4780\nquit\n' | "$BIN" --headless --data "$FULL" >/dev/null 2>&1 ||
  fail "full disk: the store could not be prepared"
# The limit holds for every file the game writes, its standard streams too
# when they are files, so they go through a pipe.
(
  trap '' XFSZ
  ulimit -f 0
  status=0
  printf 'prefs\npref Crystals int 0\nquit\n' | "$BIN" --headless --data "$FULL" 2>&1 || status=$?
  echo "status $status"
) | cat >"$TMP/full.txt"
[[ $(tail -n 1 "$TMP/full.txt") == "status 2" ]] || fail "full disk: not status 2: $(cat "$TMP/full.txt")"
[[ $(wc -l <"$TMP/full.txt") -eq 2 ]] && grep -q "^skyfold: cannot start: settings store .*settings.db cannot be opened" "$TMP/full.txt" ||
  fail "full disk: not one clear line, or the game ran on an empty store: $(cat "$TMP/full.txt")"
printf 'prefs\n' | "$BIN" --headless --data "$FULL" >"$TMP/full2.out" 2>/dev/null
check "$TMP/full2.out" '
assert lines[0]["prefs"]["Crystals"] == 4780, lines
' || fail "full disk: the balance did not survive"

# ---- the command line ----
for args in "--fps 0" "--fps 1001" "--seed x" "--bogus" "--headless --attract" "--headless --seconds 3" "--script"; do
  status=0
  # shellcheck disable=SC2086 # the words are the arguments
  "$BIN" $args --data "$DATA" </dev/null >/dev/null 2>"$TMP/args.err" || status=$?
  [[ $status -eq 2 ]] || fail "'$args': status $status, not 2"
  [[ $(wc -l <"$TMP/args.err") -eq 1 ]] && grep -q "^skyfold: " "$TMP/args.err" ||
    fail "'$args': stderr was: $(cat "$TMP/args.err")"
done
status=0
"$BIN" --headless --data "$DATA" --script "$TMP/missing.txt" >/dev/null 2>"$TMP/noscript.err" || status=$?
[[ $status -eq 2 ]] && grep -q "^skyfold: cannot read the script .*missing.txt" "$TMP/noscript.err" ||
  fail "missing script: status $status, stderr: $(cat "$TMP/noscript.err")"
"$BIN" --help | grep -q -- "--headless" || fail "--help does not list --headless"

echo "console e2e: all checks passed"

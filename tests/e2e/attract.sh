#!/usr/bin/env bash
# The attract mode: one status line per simulated second, unpaced with --fast,
# paced at real time without it, and ended cleanly by an interrupt.
set -euo pipefail

BIN=${1:?usage: attract.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
PID=
cleanup() {
  if [[ -n $PID ]]; then kill -9 "$PID" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# status_lines FILE COUNT: FILE holds exactly COUNT status lines, seconds 1..COUNT,
# the game in the menu.
status_lines() {
  python3 - "$1" "$2" <<'PY'
import json, sys
path, count = sys.argv[1], int(sys.argv[2])
raw = open(path, encoding="utf-8").read().splitlines()
assert len(raw) == count, f"{len(raw)} lines, not {count}: {raw}"
for second, text in enumerate(raw, 1):
    line = json.loads(text)
    assert list(line) == ["status"], text
    status = line["status"]
    assert status["time"] == second, text
    assert status["state"] == "Menu", text
    assert isinstance(status["chunks"], list), text
    for key in ("score", "speed"):
        assert isinstance(status.get(key), (int, float)), f"no {key}: {text}"
PY
}

# Unpaced: twelve simulated seconds take far less than twelve real ones (long
# enough that a slow start, as in the sanitizer build, does not count).
start=$(date +%s.%N)
"$BIN" --attract --fast --seconds 12 --seed 5 --data "$TMP/data" >"$TMP/fast.out" 2>"$TMP/fast.err" ||
  fail "--fast run failed: $(cat "$TMP/fast.err")"
end=$(date +%s.%N)
status_lines "$TMP/fast.out" 12 || fail "--fast status lines"
python3 -c "import sys; sys.exit(0 if $end - $start < 6 else 1)" || fail "--fast still paced"

# No arguments but the folder means attract too; at 30 fps a second is 30 frames.
"$BIN" --fast --seconds 2 --fps 30 --data "$TMP/data" >"$TMP/default.out" 2>/dev/null ||
  fail "default mode run failed"
status_lines "$TMP/default.out" 2 || fail "default mode status lines"

# Paced: one simulated second takes about one real second.
start=$(date +%s.%N)
"$BIN" --attract --seconds 1 --data "$TMP/data" >"$TMP/paced.out" 2>/dev/null || fail "paced run failed"
end=$(date +%s.%N)
status_lines "$TMP/paced.out" 1 || fail "paced status line"
python3 -c "import sys; sys.exit(0 if $end - $start >= 0.9 else 1)" || fail "not paced at real time"

# Forever, until interrupted: an interrupt ends it with status 0.
"$BIN" --attract --data "$TMP/data" >"$TMP/forever.out" 2>/dev/null &
PID=$!
for _ in $(seq 50); do
  [[ -s $TMP/forever.out ]] && break
  sleep 0.1
done
[[ -s $TMP/forever.out ]] || fail "no status line within 5 s"
kill -INT "$PID"
status=0
wait "$PID" || status=$?
PID=
[[ $status -eq 0 ]] || fail "interrupted run: status $status, not 0"

echo "attract e2e: all checks passed"

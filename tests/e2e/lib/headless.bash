# What the headless play-throughs share; sourced, never run. The script sets
# BIN, TMP, DATA and SEED first.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run NAME: plays $TMP/NAME.txt on the data folder; output in NAME.out and .err.
run() {
  local status=0
  "$BIN" --headless --data "$DATA" --seed "$SEED" --script "$TMP/$1.txt" >"$TMP/$1.out" 2>"$TMP/$1.err" || status=$?
  [[ $status -eq 0 ]] || fail "$1: status $status; stderr: $(cat "$TMP/$1.err")"
}

# check FILE CODE: runs the Python CODE with `lines`, FILE's JSON lines.
check() {
  python3 - "$1" "$2" <<'PY'
import json, sys
path, code = sys.argv[1], sys.argv[2]
lines = [json.loads(raw) for raw in open(path, encoding="utf-8").read().splitlines()]
try:
    exec(code, {"lines": lines})
except AssertionError as e:
    sys.exit(f"{path}: {e}\nlines were:\n" + "\n".join(json.dumps(l) for l in lines))
PY
}

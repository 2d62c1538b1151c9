#!/usr/bin/env bash
# The console is one console: the same script lines through the headless
# runner and through the window (SDL's offscreen driver, so no display is
# needed) give the same answers and the same errors, and a script that is no
# script is refused by both before anything runs. A window that was only the
# default and cannot open gives way to the attract mode.
set -euo pipefail

BIN=${1:?usage: frontends.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run MODE NAME SCRIPT: plays SCRIPT headless or in the window; status in $status.
run() {
  local mode=$1 name=$2
  status=0
  if [[ $mode == window ]]; then
    SDL_VIDEODRIVER=offscreen "$BIN" --window --seed 5 --data "$TMP/data-$mode" --script "$3" \
      >"$TMP/$name.out" 2>"$TMP/$name.err" || status=$?
  else
    "$BIN" --headless --seed 5 --data "$TMP/data-$mode" --script "$3" \
      >"$TMP/$name.out" 2>"$TMP/$name.err" || status=$?
  fi
}

printf 'active PlayButton\n' >"$TMP/probe.txt"
run window probe "$TMP/probe.txt"
if [[ $status -ne 0 ]]; then
  if grep -q "no window client\|cannot open a window\|renderer could not start" "$TMP/probe.err"; then
    echo "no window here ($(grep -m1 skyfold: "$TMP/probe.err")); skipped"
    exit 77
  fi
  fail "the window probe ended with status $status: $(cat "$TMP/probe.err")"
fi

# ---- the game's commands answer alike before the first frame ----
cat >"$TMP/same.txt" <<'SCRIPT'
pools
children Canvas
mixer
touch 0
frames 2
wait 0.05
quit
SCRIPT
for mode in headless window; do
  run $mode "same-$mode" "$TMP/same.txt"
  [[ $status -eq 0 ]] || fail "$mode: status $status: $(cat "$TMP/same-$mode.err")"
done
python3 - "$TMP/same-headless.out" "$TMP/same-window.out" <<'PY' || fail "the answers differ"
import json, sys
a, b = ([json.loads(l) for l in open(p) if l.strip()] for p in sys.argv[1:])
assert len(a) == 3 and a == b, f"headless {a}\nwindow {b}"
assert "pools" in a[0] and "children" in a[1] and "mixer" in a[2], a
PY

# ---- the same errors, the same status, one line each ----
huge=$(head -c 100000 /dev/zero | tr '\0' 'x')
i=0
for line in "frames 1e2" "frames 1e30" "frames 99999999999999999999" "wait 1e30" "$huge" "touch many"; do
  i=$((i + 1))
  printf '# a comment first\n%s\nactive Never\n' "$line" >"$TMP/bad$i.txt"
  for mode in headless window; do
    run $mode "bad$i-$mode" "$TMP/bad$i.txt"
    [[ $status -eq 2 ]] || fail "$mode: '${line:0:40}' ended with status $status, not 2"
    [[ ! -s $TMP/bad$i-$mode.out ]] || fail "$mode: '${line:0:40}': the next line ran"
    grep "^skyfold: line " "$TMP/bad$i-$mode.err" >"$TMP/bad$i-$mode.line" || true
    [[ $(wc -l <"$TMP/bad$i-$mode.line") -eq 1 ]] ||
      fail "$mode: '${line:0:40}': stderr was $(head -c 300 "$TMP/bad$i-$mode.err")"
    grep -q "^skyfold: line 2: " "$TMP/bad$i-$mode.line" || fail "$mode: wrong line number"
    [[ $(wc -c <"$TMP/bad$i-$mode.line") -lt 300 ]] || fail "$mode: '${line:0:40}': the error line is long"
  done
  cmp -s "$TMP/bad$i-headless.line" "$TMP/bad$i-window.line" ||
    fail "'${line:0:40}': headless said $(cat "$TMP/bad$i-headless.line"), the window $(cat "$TMP/bad$i-window.line")"
done

# ---- a folder or a device is no script: status 2, one line, nothing runs ----
for script in "$TMP" /dev/zero; do
  for mode in headless window; do
    run $mode noscript "$script"
    [[ $status -eq 2 ]] || fail "$mode --script $script: status $status, not 2"
    [[ $(wc -l <"$TMP/noscript.err") -eq 1 ]] && grep -q "^skyfold: cannot read the script $script" "$TMP/noscript.err" ||
      fail "$mode --script $script: stderr was $(cat "$TMP/noscript.err")"
  done
done

# Standard input that never ends a line is refused once a line passes 64 MiB.
status=0
"$BIN" --headless --data "$TMP/data-zero" </dev/zero >"$TMP/zero.out" 2>"$TMP/zero.err" || status=$?
[[ $status -eq 2 ]] || fail "stdin /dev/zero: status $status, not 2"
[[ $(cat "$TMP/zero.err") == "skyfold: line 1: the line is longer than 64 MiB" ]] ||
  fail "stdin /dev/zero: stderr was $(head -c 300 "$TMP/zero.err")"

# ---- a default window that cannot open gives way to the attract mode ----
if command -v timeout >/dev/null; then
  status=0
  XDG_DATA_HOME=$TMP/xdg SDL_VIDEODRIVER=no-such-driver timeout --preserve-status -s INT 2.5 "$BIN" \
    >"$TMP/fallback.out" 2>"$TMP/fallback.err" || status=$?
  [[ $status -eq 0 ]] || fail "fallback: status $status: $(cat "$TMP/fallback.err")"
  grep -q '^{"status": *{"time": *1,' "$TMP/fallback.out" ||
    fail "fallback: no attract status line: $(head -c 300 "$TMP/fallback.out")"
fi

echo "frontends e2e: all checks passed"

#!/usr/bin/env bash
# The browser build against the real score server (tests/e2e/browser_online.mjs):
# builds the bundle, serves it on one loopback port and skyfold-server on
# another (two origins, so CORS is exercised), seeds the server's board with
# a run of the headless game, and plays the page against it. Reports itself
# skipped (77) when a browser tool it needs is missing.
#
#   tests/e2e/browser_online.sh path/to/skyfold
set -euo pipefail

BIN=${1:?usage: browser_online.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${SKYFOLD_WEB_BUILD:-$ROOT/build-web}
SCORES=$(dirname "$BIN")/skyfold-server

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v chromium >/dev/null || skip "no chromium on the PATH (tools/setup.sh web installs it)"
command -v node >/dev/null || skip "no node (tools/setup.sh web installs it)"
command -v python3 >/dev/null || skip "no python3 for the local web server"
[[ -f $HERE/node_modules/playwright-core/package.json ]] ||
  skip "playwright-core is not installed in tests/e2e (tools/setup.sh web runs npm ci there)"
[[ -x $SCORES ]] || fail "no score server at $SCORES (it is built with the game)"
if command -v emcmake >/dev/null; then
  mkdir -p "$OUT"
  "$ROOT/app/web/build.sh" "$OUT" >"$OUT/e2e-online-build.log" 2>&1 ||
    { tail -n 40 "$OUT/e2e-online-build.log"; fail "the web build failed"; }
elif [[ ! -f $OUT/skyfold.wasm ]]; then
  skip "no emscripten to build the web bundle and no bundle in $OUT"
fi

TMP=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$TMP"
}
trap cleanup EXIT

# wait_for FILE PATTERN: the first match of PATTERN in FILE, within 10 s.
wait_for() {
  local found
  for _ in $(seq 100); do
    found=$(grep -o "$2" "$1" 2>/dev/null | head -n 1 || true)
    if [[ -n $found ]]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

python3 "$ROOT/app/web/serve.py" --port 0 "$OUT" >"$TMP/web.out" 2>"$TMP/web.err" &
PIDS+=($!)
PAGE=$(wait_for "$TMP/web.out" 'http://127\.0\.0\.1:[0-9]*/') || fail "the page server did not start: $(cat "$TMP/web.err")"
"$SCORES" --db "$TMP/board.db" --port 0 >"$TMP/scores.out" 2>"$TMP/scores.err" &
PIDS+=($!)
URL=$(wait_for "$TMP/scores.out" 'http://127\.0\.0\.1:[0-9]*') || fail "the score server did not start: $(cat "$TMP/scores.err")"

# Ada's run, from the headless game, is on the board before the page opens.
cat >"$TMP/ada.txt" <<'SCRIPT'
online name Ada
ads fill 0
frames 2
autopilot on
tap PlayButton
wait 15
autopilot off
wait 10
online settle 20
online
SCRIPT
"$BIN" --headless --data "$TMP/ada" --seed 21 --score-server "$URL" --script "$TMP/ada.txt" \
  >"$TMP/ada.out" 2>"$TMP/ada.err" || fail "Ada's run: $(cat "$TMP/ada.err")"
grep -q '"last":"accepted alltime' "$TMP/ada.out" || fail "Ada's run was not ranked: $(cat "$TMP/ada.out")"

SHOTS=$OUT/e2e-screenshots
mkdir -p "$SHOTS"
cd "$HERE"
node browser_online.mjs "$PAGE" "$URL" "$SHOTS"
echo "screenshots in $SHOTS"

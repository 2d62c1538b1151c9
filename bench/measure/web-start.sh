#!/usr/bin/env bash
# The browser build's start: navigation to the first frame drawn in headless
# Chromium (software WebGL), the median of cold loads from the page's local
# server, against the budget. Builds the bundle first (a no-op when nothing
# changed). Prints FIGURE<TAB>VALUE<TAB>TARGET<TAB>ok|MISS lines; exits 0 when
# it measured, whether or not the budget holds, and non-zero only when it
# could not measure (no chromium, node, playwright-core or emscripten).
#
#   bench/measure/web-start.sh [BUILD_FOLDER]   (default build-web)
#   SKYFOLD_WEB_START_LOADS=9 sets the number of cold loads (default 7).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${1:-$ROOT/build-web}
LOADS=${SKYFOLD_WEB_START_LOADS:-7}
BUDGET_MS=400

say() { printf 'web-start: %s\n' "$*" >&2; }

command -v chromium >/dev/null || { say "no chromium (tools/setup.sh web installs it)"; exit 1; }
command -v node >/dev/null || { say "no node (tools/setup.sh web installs it)"; exit 1; }
[[ -f $ROOT/tests/e2e/node_modules/playwright-core/package.json ]] ||
  { say "playwright-core is not installed in tests/e2e (tools/setup.sh web)"; exit 1; }
[[ $LOADS =~ ^[1-9][0-9]*$ ]] || { say "SKYFOLD_WEB_START_LOADS must be a whole number above 0"; exit 1; }

mkdir -p "$OUT"
"$ROOT/app/web/build.sh" "$OUT" >"$OUT/start-build.log" 2>&1 ||
  { tail -n 20 "$OUT/start-build.log" >&2; say "the web build failed"; exit 1; }

TMP=$(mktemp -d)
SERVER=
cleanup() {
  if [[ -n $SERVER ]]; then kill "$SERVER" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT
python3 "$ROOT/app/web/serve.py" --port 0 "$OUT" >"$TMP/server.out" 2>"$TMP/server.log" &
SERVER=$!
for _ in $(seq 100); do
  [[ -s $TMP/server.out ]] && break
  sleep 0.1
done
PORT=$(sed -n 's|^serving .* at http://127.0.0.1:\([0-9]*\)/ .*|\1|p' "$TMP/server.out")
[[ $PORT =~ ^[0-9]+$ ]] || { cat "$TMP/server.log" >&2; say "the local web server did not start"; exit 1; }

json=$(node "$HERE/web-start.mjs" "http://127.0.0.1:$PORT/" "$LOADS") ||
  { say "the browser could not load the page"; exit 1; }
python3 - "$json" "$BUDGET_MS" <<'PY'
import json, statistics, sys
starts = sorted(json.loads(sys.argv[1])["starts"])
budget = float(sys.argv[2])
median = statistics.median(starts)
verdict = "ok" if median < budget else "MISS"
print(f"web start to first frame, headless Chromium (median of {len(starts)})\t{median:.0f} ms\t< {budget:.0f} ms\t{verdict}")
print(f"web start to first frame, slowest of {len(starts)}\t{starts[-1]:.0f} ms\t-\tok")
PY

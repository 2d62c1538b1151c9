#!/usr/bin/env bash
# The browser build in headless Chromium (tests/e2e/browser.mjs): builds the
# bundle when emscripten is there, serves it from a local server on a free
# port, and plays it. Reports itself skipped (77), with the reason, when a
# tool it needs is missing; it never passes without having run.
#
#   tests/e2e/browser.sh [SKYFOLD_BINARY]   (the argument is unused: the
#                                            bundle is built here)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${SKYFOLD_WEB_BUILD:-$ROOT/build-web}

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

# Always through the build, so the page tested is the page of these sources;
# with nothing changed it is a no-op.
if command -v emcmake >/dev/null; then
  mkdir -p "$OUT"
  "$ROOT/app/web/build.sh" "$OUT" >"$OUT/e2e-build.log" 2>&1 ||
    { tail -n 40 "$OUT/e2e-build.log"; fail "the web build failed"; }
elif [[ ! -f $OUT/skyfold.wasm ]]; then
  skip "no emscripten to build the web bundle and no bundle in $OUT"
fi
for f in index.html skyfold.js skyfold.wasm index.html.gz skyfold.js.gz skyfold.wasm.gz; do
  [[ -f $OUT/$f ]] || fail "the web build made no $f"
done

TMP=$(mktemp -d)
SERVER=
cleanup() {
  if [[ -n $SERVER ]]; then kill "$SERVER" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT

# The page is served from a copy (times kept, so the compressed copies stay
# fresh), which the test may change to play a new build's arrival.
SITE=$TMP/site
mkdir -p "$SITE"
# The build's site/ is what `./run web` serves: the page's files and nothing else.
[[ -d $OUT/site ]] || fail "the web build made no site/ folder"
PAGE="index.html skyfold.js skyfold.wasm sw.js manifest.webmanifest icon-192.png icon-512.png"
for name in $(ls -A "$OUT/site"); do
  [[ " $PAGE " == *" ${name%.gz} "* || " $PAGE " == *" ${name%.br} "* ]] ||
    fail "the web build's site/ holds $name, which is no file of the page"
done
for f in $PAGE; do
  [[ -f $OUT/site/$f ]] || fail "the web build's site/ has no $f"
  cp -p "$OUT/site/$f" "$SITE/"
  for copy in "$OUT/site/$f.gz" "$OUT/site/$f.br"; do
    if [[ -f $copy ]]; then cp -p "$copy" "$SITE/"; fi
  done
done
# The game's own pages (privacy policy, licences), beside the page as built.
[[ -d $OUT/pages ]] || fail "the web build made no pages/"
cp -rp "$OUT/pages" "$SITE/"

# The server `./run web` uses, on a free loopback port; it reports the port it got.
python3 "$ROOT/app/web/serve.py" --port 0 "$SITE" >"$TMP/server.out" 2>"$TMP/server.log" &
SERVER=$!
for _ in $(seq 100); do
  [[ -s $TMP/server.out ]] && break
  sleep 0.1
done
PORT=$(sed -n 's|^serving .* at http://127.0.0.1:\([0-9]*\)/ .*|\1|p' "$TMP/server.out")
[[ $PORT =~ ^[0-9]+$ ]] || { cat "$TMP/server.log"; fail "the local web server did not start"; }

# Sizes for the performance notes: raw, and the compressed copies the server
# sends (what a browser downloads is checked by browser.mjs).
total_raw=0
total_gz=0
total_br=0
line="measure: sizes"
for f in index.html skyfold.js skyfold.wasm; do
  raw=$(stat -c %s "$OUT/$f")
  gz=$(stat -c %s "$OUT/$f.gz" 2>/dev/null || echo 0)
  br=$(stat -c %s "$OUT/$f.br" 2>/dev/null || echo 0)
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  total_br=$((total_br + br))
  line+=" $f=${raw}B/${gz}B-gz/${br}B-br"
done
echo "$line total=${total_raw}B/${total_gz}B-gz/${total_br}B-br"

SHOTS=$OUT/e2e-screenshots
mkdir -p "$SHOTS"
cd "$HERE"
node browser.mjs "http://127.0.0.1:$PORT/" "$SHOTS" "$SITE"
echo "screenshots in $SHOTS"

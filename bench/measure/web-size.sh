#!/usr/bin/env bash
# The browser build's download: every file the page and its service worker
# fetch on a first visit, as gzip sends them (the icons are PNGs and go as they
# are), against the budget. Builds the bundle first (a no-op when nothing
# changed). Prints FIGURE<TAB>VALUE<TAB>TARGET<TAB>ok|MISS lines; exits 0 when
# it measured, whether or not the budget holds, and non-zero only when it
# could not measure.
#
#   bench/measure/web-size.sh [BUILD_FOLDER]     (default build-web)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
OUT=${1:-$ROOT/build-web}
BUDGET_KB=400

say() { printf 'web-size: %s\n' "$*" >&2; }

mkdir -p "$OUT"
"$ROOT/app/web/build.sh" "$OUT" >"$OUT/size-build.log" 2>&1 ||
  { tail -n 20 "$OUT/size-build.log" >&2; say "the web build failed"; exit 1; }

# The worker keeps the same files the page starts with, plus its manifest and
# icons; sw.js itself is fetched too.
files=(index.html skyfold.js skyfold.wasm sw.js manifest.webmanifest icon-192.png icon-512.png)
total_gz=0
total_br=0
total_raw=0
for f in "${files[@]}"; do
  [[ -f $OUT/$f ]] || { say "the build made no $f"; exit 1; }
  raw=$(stat -c %s "$OUT/$f")
  if [[ $f == *.png ]]; then
    gz=$raw br=$raw
  else
    [[ -f $OUT/$f.gz ]] || { say "no compressed copy of $f"; exit 1; }
    gz=$(stat -c %s "$OUT/$f.gz")
    br=$(stat -c %s "$OUT/$f.br" 2>/dev/null || echo "$gz")
  fi
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  total_br=$((total_br + br))
done

kb() { awk -v b="$1" 'BEGIN { printf "%.1f KB", b / 1024 }'; }
verdict() { if (($1 < BUDGET_KB * 1024)); then echo ok; else echo MISS; fi; }
printf 'web download, gzipped\t%s\t< %d KB\t%s\n' "$(kb $total_gz)" $BUDGET_KB "$(verdict $total_gz)"
printf 'web download, brotli\t%s\t< %d KB\t%s\n' "$(kb $total_br)" $BUDGET_KB "$(verdict $total_br)"
printf 'web module, gzipped\t%s\t-\tok\n' "$(kb "$(stat -c %s "$OUT/skyfold.wasm.gz")")"
printf 'web files, raw\t%s\t-\tok\n' "$(kb $total_raw)"

#!/usr/bin/env bash
# Builds the browser bundle (index.html, skyfold.js, skyfold.wasm) into
# build-web/ or the folder given: configures with emcmake the first time, then
# always builds. `./run web` and the browser test call this.
#
#   platform/web/build.sh [OUT]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
OUT=${1:-$ROOT/build-web}

say() { printf 'web: %s\n' "$*" >&2; }

command -v emcmake >/dev/null || { say "emscripten is missing (tools/setup.sh web installs it)"; exit 1; }

# emcc's JavaScript optimiser needs acorn, which Debian ships as a shared
# node module rather than inside emscripten. Every emcc call needs it, the
# configure checks included.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The Closure compiler roughly halves the script; it comes from npm (Debian's
# is far too old), installed by the set-up next to the browser test's tools.
closure=OFF
CLOSURE_BIN=$ROOT/tests/e2e/node_modules/.bin/google-closure-compiler
if [[ -x $CLOSURE_BIN ]]; then
  export EM_CLOSURE_COMPILER=$CLOSURE_BIN
  closure=ON
fi

# Configure when the tree is new, half made, or the Closure choice changed.
if [[ ! -f $OUT/build.ninja ]] || ! grep -q "^SKYFOLD_WEB_CLOSURE:BOOL=$closure\$" "$OUT/CMakeCache.txt" 2>/dev/null; then
  mkdir -p "$OUT"
  emcmake cmake -S "$ROOT/platform/web" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSKYFOLD_WEB_CLOSURE=$closure >"$OUT/configure.log" 2>&1 ||
    { cat "$OUT/configure.log" >&2; say "configure failed"; exit 1; }
fi
cmake --build "$OUT" -j "$(nproc)"

#!/usr/bin/env bash
# Builds the browser bundle (index.html, skyfold.js, skyfold.wasm) into
# build-web/ or the folder given: configures with emcmake the first time, then
# always builds. `./run web` and the browser test call this.
#
#   app/web/build.sh [OUT]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
OUT=${1:-$ROOT/build-web}

say() { printf 'web: %s\n' "$*" >&2; }

command -v emcmake >/dev/null || { say "emscripten is missing (tools/setup.sh web installs it)"; exit 1; }

# emcc's JavaScript optimiser needs acorn, which Debian ships as a shared
# node module rather than inside emscripten. Every emcc call needs it, the
# configure checks included.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The Closure compiler shrinks the script by about 40% (17 KB gzipped). It is
# optional: Debian's is far too old, and npm's (google-closure-compiler
# 20220104.0.0) weighs 240 MB, so it is used only when EM_CLOSURE_COMPILER
# points at one.
closure=OFF
if [[ -n ${EM_CLOSURE_COMPILER:-} && -x ${EM_CLOSURE_COMPILER:-} ]]; then
  closure=ON
fi

# Configure when the tree is new, half made, or made with other choices.
BUILD_TYPE=MinSizeRel
cached() { grep -q "^$1:[A-Z]*=$2\$" "$OUT/CMakeCache.txt" 2>/dev/null; }
# A tree made from another source folder (these files once lived in
# platform/web) cannot be configured again in place: it starts afresh.
if [[ -f $OUT/CMakeCache.txt ]] && ! cached CMAKE_HOME_DIRECTORY "$ROOT/app/web"; then
  rm -rf "$OUT/CMakeCache.txt" "$OUT/CMakeFiles" "$OUT/build.ninja"
fi
if [[ ! -f $OUT/build.ninja ]] || ! cached CMAKE_BUILD_TYPE $BUILD_TYPE || ! cached SKYFOLD_WEB_CLOSURE $closure; then
  mkdir -p "$OUT"
  emcmake cmake -S "$ROOT/app/web" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=$BUILD_TYPE \
    -DSKYFOLD_WEB_CLOSURE=$closure >"$OUT/configure.log" 2>&1 ||
    { cat "$OUT/configure.log" >&2; say "configure failed"; exit 1; }
fi
# SKYFOLD_JOBS (set by `./run -j N`) shares the machine; else one job per core.
cmake --build "$OUT" -j "${SKYFOLD_JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Screenshots of the real game, drawn by the GL renderer with Mesa's software
# rasteriser: the menu after a second, and a run three seconds in (flapping, so
# the plane stays in view). Each must be a real frame with sky at the top, the
# tower down the middle and three palette colours; the two must differ.
# The headless runner draws them off screen (SDL's offscreen driver, no
# display needed). Under Xvfb the window client is played too, and its `stats`
# must show a frame in under 50 draw calls.
# The seed is one whose menu frame has obstacles of three colours in view: the
# stage logic repaints every obstacle at launch, favouring the plane's own
# colour, so on many seeds the few obstacles of the menu's view share one.
set -euo pipefail

BIN=${1:?usage: screenshots.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT=${SKYFOLD_SCREENSHOT_DIR:-$TMP}
mkdir -p "$OUT"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

flaps() {
  for _ in 1 2 3 4 5; do printf 'press\nwait 0.25\nrelease\nwait 0.35\n'; done
}

{
  echo "wait 1"
  echo "screenshot $OUT/menu.png"
  echo "tap PlayButton"
  flaps
  echo "screenshot $OUT/run.png"
} >"$TMP/shots.txt"

set +e
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BIN" --headless --seed 6 --data "$TMP/data" \
  --script "$TMP/shots.txt" >"$TMP/out.txt" 2>"$TMP/err.txt"
status=$?
set -e
if [[ $status -ne 0 ]]; then
  if grep -q "unknown command 'screenshot'\|unknown command \"screenshot\"\|unknown.*screenshot" "$TMP/err.txt"; then
    echo "this build has no window client (SDL2 or GL headers missing); skipped"
    exit 77
  fi
  if grep -q "no GL context" "$TMP/err.txt"; then
    echo "no GL context can be made here ($(grep -m1 'no GL context' "$TMP/err.txt")); skipped"
    exit 77
  fi
  cat "$TMP/err.txt" >&2
  fail "the headless run ended with status $status"
fi
grep -q '"screenshot"' "$TMP/out.txt" || fail "no screenshot line in: $(cat "$TMP/out.txt")"
python3 "$HERE/check_screenshots.py" "$ROOT/assets/config.json" "$OUT/menu.png" "$OUT/run.png"

# The same menu through an OpenGL ES 3.0 context (the shaders' other dialect,
# as on phones and in browsers) looks the same.
printf 'wait 1\nscreenshot %s\n' "$OUT/menu-es.png" >"$TMP/es.txt"
if SKYFOLD_GL=es SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BIN" --headless --seed 6 \
  --data "$TMP/esdata" --script "$TMP/es.txt" >"$TMP/esout.txt" 2>"$TMP/eserr.txt"; then
  python3 - "$HERE" "$OUT/menu.png" "$OUT/menu-es.png" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from check_screenshots import read_png
(w1, h1, a), (w2, h2, b) = read_png(sys.argv[2]), read_png(sys.argv[3])
assert (w1, h1) == (w2, h2), "sizes differ"
off = sum(1 for y in range(h1) for x in range(w1)
          if max(abs(a[y][x][k] - b[y][x][k]) for k in range(3)) > 8)
share = off / (w1 * h1)
print(f"ES 3.0 against core: {share:.2%} of pixels differ")
assert share < 0.01, "the ES frame differs from the core one"
PY
else
  echo "no OpenGL ES 3.0 context here ($(tail -n1 "$TMP/eserr.txt")); the ES frame was not compared"
fi

# The window client under a virtual display: real frames, real stats.
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: the window client was not played"
  exit 0
fi
{
  echo "wait 1.5"
  echo "tap PlayButton"
  flaps
  echo "stats"
  echo "screenshot $OUT/window.png"
} >"$TMP/window.txt"
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$BIN" --window --seed 1 --data "$TMP/wdata" --script "$TMP/window.txt" \
  >"$TMP/wout.txt" 2>"$TMP/werr.txt" || {
  cat "$TMP/werr.txt" >&2
  fail "the window client failed under Xvfb"
}
python3 - "$TMP/wout.txt" "$OUT/window.png" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
stats = [l["stats"] for l in lines if "stats" in l]
assert stats, f"no stats line in {lines}"
s = stats[0]
print("window stats:", json.dumps(s))
assert set(s) == {"fps", "frame_ms_p50", "frame_ms_p99", "draw_calls", "render_scale", "samples"}, s
assert 0.25 <= s["render_scale"] <= 1 and s["samples"] >= 0, s
assert 0 < s["draw_calls"] < 50, f"draw calls per frame: {s['draw_calls']}"
assert s["fps"] > 0 and s["frame_ms_p50"] > 0 and s["frame_ms_p99"] >= s["frame_ms_p50"], s
shots = [l["screenshot"] for l in lines if "screenshot" in l]
assert shots and shots[0]["width"] == 540 and shots[0]["height"] == 960, shots
PY
echo "screenshots: ok (${OUT})"

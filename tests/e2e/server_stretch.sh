#!/usr/bin/env bash
# On a software renderer in an X11 window the X server stretches the game's
# small frame over the window (platform/desktop/ServerScaler). This plays the
# menu in the window under an Xvfb of our own that keeps its screen in a file
# (-fbdir), reads what the server shows, and checks it is the frame the right
# way up and in its own colours: blue sky at the top, the warm horizon at the
# bottom (rows upside down, or red and blue swapped, turn that around).
# Skipped (77) without Xvfb or python3, or where the GL is no software renderer.
set -euo pipefail

BIN=${1:?usage: server_stretch.sh path/to/skyfold}
command -v Xvfb >/dev/null || { echo "SKIPPED: no Xvfb"; exit 77; }
command -v python3 >/dev/null || { echo "SKIPPED: no python3"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
XVFB=
GAME=
cleanup() {
  if [[ -n $GAME ]]; then kill "$GAME" 2>/dev/null || true; fi
  if [[ -n $XVFB ]]; then kill "$XVFB" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -f $TMP/err.txt ]] && tail -n 5 "$TMP/err.txt" >&2
  exit 1
}

mkdir -p "$TMP/fb"
exec 3>"$TMP/display"
Xvfb -displayfd 3 -screen 0 600x1000x24 -nolisten tcp -fbdir "$TMP/fb" 2>/dev/null &
XVFB=$!
exec 3>&-
for _ in $(seq 100); do
  [[ -s $TMP/display ]] && break
  sleep 0.1
done
[[ -s $TMP/display ]] || fail "Xvfb did not start"

printf 'wait 60\nquit\n' >"$TMP/menu.txt"
env -u SDL_VIDEODRIVER DISPLAY=":$(head -n1 "$TMP/display")" ALSOFT_DRIVERS=null \
  "$BIN" --window --seed 1 --data "$TMP/data" --script "$TMP/menu.txt" \
  >"$TMP/out.txt" 2>"$TMP/err.txt" &
GAME=$!
for _ in $(seq 300); do
  grep -q 'first frame drawn' "$TMP/err.txt" 2>/dev/null && break
  kill -0 "$GAME" 2>/dev/null || fail "the window client ended early"
  sleep 0.1
done
grep -q 'first frame drawn' "$TMP/err.txt" || fail "no first frame in 30 s"
if ! grep -q 'software renderer' "$TMP/err.txt"; then
  echo "SKIPPED: not a software renderer here ($(grep -m1 '^window: ' "$TMP/err.txt"))"
  exit 77
fi
grep -q 'small frames stretched by the X server' "$TMP/err.txt" ||
  fail "a software renderer under X11 did not take the server's stretch"
# The first frame is full size; the ones after it are the small ones.
sleep 2
cp "$TMP/fb/Xvfb_screen0" "$TMP/screen.xwd"

python3 - "$TMP/screen.xwd" <<'PY' || fail "the window does not show the frame as drawn"
import struct, sys
d = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", d[:100])
header, width, height, bpl, ncolors = h[0], h[4], h[5], h[12], h[19]
start = header + ncolors * 12
def px(x, y):
    o = start + y * bpl + x * 4
    return d[o + 2], d[o + 1], d[o]  # r, g, b (32-bit pixels, least significant byte first)
# The window: the rows and columns that are not the server's black.
rows = [y for y in range(height) if any(sum(px(x, y)) > 30 for x in range(0, width, 10))]
cols = [x for x in range(width) if any(sum(px(x, y)) > 30 for y in range(0, height, 10))]
assert rows and cols, "the screen is black"
top, bottom, left, right = rows[0], rows[-1], cols[0], cols[-1]
assert bottom - top > 900 and right - left > 500, f"window at {left},{top} to {right},{bottom}"
def band(y0, y1):
    ps = [px(x, y) for y in range(y0, y1, 3) for x in range(left + 2, left + 40, 3)]
    return [sum(c[i] for c in ps) / len(ps) for i in range(3)]
sky = band(top + 250, top + 300)   # beside the title, left of the tower
low = band(bottom - 60, bottom - 10)
print(f"window {right - left + 1} x {bottom - top + 1}; sky rgb {sky}, bottom rgb {low}")
assert sky[2] > sky[0] + 40, f"the top is not blue sky: {sky}"
assert low[0] > low[2], f"the bottom is not the warm horizon: {low}"
colours = {px(x, y) for y in range(top, bottom, 7) for x in range(left, right, 7)}
assert len(colours) > 200, f"only {len(colours)} colours: not a drawn frame"
PY
echo "server stretch: ok"

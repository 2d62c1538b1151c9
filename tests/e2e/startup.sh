#!/usr/bin/env bash
# What a player sees on standard error at start-up: the game's own lines and
# nothing from the libraries underneath (ALSA's complaints when there is no
# sound card, libwayland's about XDG_RUNTIME_DIR when there is no display).
set -euo pipefail

BIN=${1:?usage: startup.sh path/to/skyfold}
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect_stderr FILE EXPECTED: FILE holds exactly the lines EXPECTED.
expect_stderr() {
  local got
  got=$(cat "$1")
  [[ $got == "$2" ]] || fail "standard error was:
$got
--- expected:
$2"
}

# No display at all: no DISPLAY, no Wayland socket, no runtime folder.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER
  SKYFOLD_DATA="$TMP/data")

# The attract mode asked for by name says nothing at all.
"${nodisplay[@]}" "$BIN" --attract --fast --seconds 1 >"$TMP/out" 2>"$TMP/err" ||
  fail "attract run failed: $(cat "$TMP/err")"
expect_stderr "$TMP/err" ""

# The default with no display: one line, then the attract mode, which runs
# until Ctrl-C; interrupted once its first status line is out (however long a
# slow build takes to get there).
"${nodisplay[@]}" "$BIN" >"$TMP/out" 2>"$TMP/err" &
pid=$!
for _ in $(seq 600); do
  grep -q '"status"' "$TMP/out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -INT "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
grep -q '"status"' "$TMP/out" || fail "the default run played no attract mode: $(cat "$TMP/err")"
[[ $status -eq 0 ]] || fail "the default run ended with $status after Ctrl-C: $(cat "$TMP/err")"
expect_stderr "$TMP/err" "skyfold: no display; playing the headless attract mode instead"

# A window asked for with no display: the game's one line, not libwayland's.
status=0
"${nodisplay[@]}" "$BIN" --window >"$TMP/out" 2>"$TMP/err" || status=$?
if grep -q "no window client" "$TMP/err"; then
  echo "this build has no window client; the window checks are skipped"
  exit 0
fi
[[ $status -eq 2 ]] || fail "--window with no display ended with $status"
expect_stderr "$TMP/err" "skyfold: cannot open a window (no display)"

# The window client drawing off screen: its own lines only, whether or not the
# machine has a sound card (without one it says so in one line, not ALSA's dozen).
printf 'quit\n' >"$TMP/quit.txt"
status=0
"${nodisplay[@]}" SDL_VIDEODRIVER=offscreen "$BIN" --window --script "$TMP/quit.txt" \
  >"$TMP/out" 2>"$TMP/err" || status=$?
if grep -q "no OpenGL context" "$TMP/err"; then
  echo "no GL here; the off-screen window check is skipped"
  exit 0
fi
[[ $status -eq 0 ]] || fail "off-screen window run ended with $status: $(cat "$TMP/err")"
while IFS= read -r line; do
  case $line in
    "window: "* | "render: scale "* | "no sound device: the game runs silent") ;;
    *) fail "a line that is not the game's own: $line" ;;
  esac
done <"$TMP/err"
grep -q "^window: OpenGL" "$TMP/err" || fail "the window client did not report its context"

echo "start-up prints only the game's own lines"

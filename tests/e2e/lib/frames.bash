# What the screenshot checks share; sourced, never run. The script sets BIN
# and TMP first.

# draw NAME SEED DATA: plays $TMP/NAME.txt headless with SDL's offscreen
# driver on the data folder DATA; output in $TMP/NAME.out and .err. A build
# without the window client, or a machine where no GL context can be made,
# skips the whole check (status 77); any other failure fails it.
draw() {
  local name=$1 seed=$2 data=$3 status
  set +e
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BIN" --headless --seed "$seed" --data "$data" \
    --script "$TMP/$name.txt" >"$TMP/$name.out" 2>"$TMP/$name.err"
  status=$?
  set -e
  [[ $status -eq 0 ]] && return 0
  if grep -q "unknown.*screenshot" "$TMP/$name.err"; then
    echo "this build has no window client; skipped"
    exit 77
  fi
  if grep -q "no GL context" "$TMP/$name.err"; then
    echo "no GL context can be made here; skipped"
    exit 77
  fi
  cat "$TMP/$name.err" >&2
  echo "FAIL: the headless run $name ended with status $status" >&2
  exit 1
}

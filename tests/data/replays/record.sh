#!/usr/bin/env bash
# Records the sessions tests/e2e/equivalence.sh plays back: each script below
# is flown headless on a fresh data folder, saved with `replay save`, and its
# score and frame count as the recording session saw them go to NAME.json.
# Run by hand only when the rules change (ReplayFile::kRules goes up):
#   tests/data/replays/record.sh build/skyfold
set -euo pipefail

BIN=${1:?usage: record.sh path/to/skyfold}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# record NAME SEED: flies $TMP/NAME.txt, then saves the session.
record() {
  local name=$1 seed=$2
  mkdir -p "$TMP/$name"
  # Settings a session starts from are set by a launch before it: a session
  # notes the store as its scene is built, before any script line runs.
  if [[ -f $TMP/$name.before.txt ]]; then
    "$BIN" --headless --data "$TMP/$name" --script "$TMP/$name.before.txt" >/dev/null 2>&1
  fi
  printf 'get GameManager.Score\nreplay status\nreplay save %s.replay\n' "$name" >>"$TMP/$name.txt"
  "$BIN" --headless --data "$TMP/$name" --seed "$seed" --script "$TMP/$name.txt" \
    >"$TMP/$name.out" 2>"$TMP/$name.err" || { echo "$name: $(tail -3 "$TMP/$name.err")" >&2; exit 1; }
  cp "$TMP/$name/$name.replay" "$HERE/$name.replay"
  python3 - "$TMP/$name.out" "$HERE/$name.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]).read().splitlines()]
score = lines[-2]["GameManager.Score"]
status = lines[-1]["replay"]
assert status["recording"], status
json.dump({"score": score, "frames": status["frame"]}, open(sys.argv[2], "w"))
open(sys.argv[2], "a").write("\n")
PY
  echo "$name: $(cat "$HERE/$name.json")"
}

# The menu: its panels opened and closed, no run.
cat >"$TMP/menu.txt" <<'SCRIPT'
frames 2
tap HelpButton
wait 1
back
wait 1
tap CreditsButton
wait 1
tap CreditsCloseButton
wait 2
SCRIPT
record menu 3

# The shop: a plane and a colour looked at, a colour bought, back to a run.
printf 'pref Crystals int 1000\nquit\n' >"$TMP/shop.before.txt"
cat >"$TMP/shop.txt" <<'SCRIPT'
frames 2
tap ShopButton
wait 1
tap PlaneButton1
frames 10
tap PlaneButton1
frames 10
tap ColorsButton
frames 10
tap ColorButton3
frames 5
tap BuyButton
wait 1
tap BackButton
frames 10
tap BackgroundsButton
frames 10
tap SkyButton2
frames 10
tap SkyboxBuyButton
frames 5
tap SkyboxApplyButton
wait 1
tap BackButton
wait 1
tap PlayButton
touch 30
wait 3
SCRIPT
record shop 5

# Deaths: a run flown by the autopilot, then into the tower, the continue
# declined; a retry, another death (the offer left to run out).
cat >"$TMP/deaths.txt" <<'SCRIPT'
frames 2
autopilot on
tap PlayButton
wait 20
autopilot off
touch 20
wait 4
tap NoThanksButton
wait 1
tap RetryButton
wait 1
touch 40
wait 8
SCRIPT
record deaths 7

# A continue: the autopilot flies, then a crash; the offer's advertisement
# watched to its end and closed, the run goes on.
cat >"$TMP/continue.txt" <<'SCRIPT'
ads fill 1
frames 2
autopilot on
tap PlayButton
wait 20
autopilot off
touch 20
wait 4
tap ContinueButton
wait 7
tap AdCloseButton
wait 1
autopilot on
wait 10
SCRIPT
record continue 11

# A daily tower flown by the autopilot.
cat >"$TMP/daily.txt" <<'SCRIPT'
frames 1
daily
frames 3
autopilot on
wait 25
SCRIPT
record daily 13

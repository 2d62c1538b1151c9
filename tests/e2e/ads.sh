#!/usr/bin/env bash
# The crystal gift through the real binary, across a relaunch: the rewarded
# advertisement loads, the menu's offer shows it, `ads watch` pays 50 to 200
# crystals and starts the five-minute cooldown; the app quits, the clock moves
# on two minutes before the next launch, which shows three minutes left. A clock set
# back an hour does not lengthen it. Also the commands' error lines.
set -euo pipefail

BIN=${1:?usage: ads.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$TMP/gift.txt" <<'SCRIPT'
ads
wait 2
ads
tap RewardedAdButton
frames 1
ads
ads watch
frames 2
text RewardCrystalsText
tap CollectButton
frames 1
active TimerObject
text TimerText
prefs
quit
SCRIPT

# Two minutes pass before the next launch.
cat >"$TMP/relaunch.txt" <<'SCRIPT'
clock 120
frames 1
get AdsManager.TimeRemaining
text TimerText
app pause
clock -3600
app resume
frames 1
get AdsManager.TimeRemaining
log
SCRIPT

"$BIN" --headless --seed 5 --data "$TMP/data" --script "$TMP/gift.txt" \
  >"$TMP/gift.out" 2>"$TMP/gift.err" || fail "the gift script failed: $(cat "$TMP/gift.err")"
"$BIN" --headless --data "$TMP/data" --script "$TMP/relaunch.txt" \
  >"$TMP/relaunch.out" 2>"$TMP/relaunch.err" || fail "the relaunch failed: $(cat "$TMP/relaunch.err")"

python3 - "$TMP/gift.out" "$TMP/relaunch.out" <<'PY' || fail "gift checks"
import json, math, sys

gift = [json.loads(l) for l in open(sys.argv[1]).read().splitlines()]
states = [l["ads"] for l in gift if "ads" in l]
assert states[0] == {"interstitial": "none", "rewarded": "none", "fill": 1.0}, states
assert states[1]["rewarded"] == "loaded", states
assert states[2]["rewarded"] == "showing", states
texts = {}
for l in gift:
    texts.update(l.get("text", {}))
crystals = int(texts["RewardCrystalsText"])
assert 50 <= crystals <= 200, crystals
assert {"active": {"TimerObject": True}} in gift, gift
assert texts["TimerText"] == "05:00", texts
prefs = [l["prefs"] for l in gift if "prefs" in l][0]
assert prefs["Crystals"] == crystals and prefs["TimeRemaining"] == 300.0, prefs

again = [json.loads(l) for l in open(sys.argv[2]).read().splitlines()]
left = [l["AdsManager.TimeRemaining"] for l in again if "AdsManager.TimeRemaining" in l]
# Quit saved 300 s; two minutes later about 180 s remain.
assert 178 < left[0] < 181, left
# The display shows what remains, whole seconds rounded up: 03:00 when the
# relaunch took under a second of real time, 02:59 on a slow (sanitizer) build.
shown = math.ceil(left[0] - 1e-9)
assert [l["text"]["TimerText"] for l in again if "text" in l] == ["%02d:%02d" % divmod(shown, 60)], again
# The clock set back an hour changes nothing.
assert abs(left[1] - left[0]) < 0.1, left
log = [l["log"] for l in again if "log" in l][0]
assert not any(line.startswith("LST: ") for line in log), log  # a resume is no news
assert not any(line.startswith("error") for line in log), log
PY

# Error lines of the commands.
for bad in "ads fill 2" "ads watch" "clock later"; do
  if printf '%s\n' "$bad" | "$BIN" --headless --data "$TMP/data" >/dev/null 2>"$TMP/bad.err"; then
    fail "'$bad' was accepted"
  fi
  grep -q "skyfold: line 1: " "$TMP/bad.err" || fail "'$bad' gave no error line: $(cat "$TMP/bad.err")"
done
echo "ads: ok"

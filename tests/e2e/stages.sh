#!/usr/bin/env bash
# The stage bar through the real binary: the first stage takes 15 s of play,
# the stage-up saves the stage and the grown bar, and the next launch finds
# both and shows them at the ends of the bar (which lives on the in-game panel,
# so it is looked at once a run is under way).
set -euo pipefail

BIN=${1:?usage: stages.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
DATA=$TMP/data

SEED=4
# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

cat >"$TMP/first.txt" <<'SCRIPT'
frames 1
tap PlayButton
autopilot on
frames 1
slider StageSlider
wait 14.8
get GameManager.Stage
wait 0.4
get GameManager.Stage
slider StageSlider
text CurrentStageText
text NextStageText
SCRIPT
run first
check "$TMP/first.out" '
bar = lines[0]["slider"]["StageSlider"]
assert bar["max"] == 180 and bar["value"] < 0.5, bar
assert lines[1] == {"GameManager.Stage": 0}, "not yet at 14.8 s: %s" % lines[1]
assert lines[2] == {"GameManager.Stage": 1}, "a stage-up by 15.2 s: %s" % lines[2]
bar = lines[3]["slider"]["StageSlider"]
assert bar["max"] == 180.5 and bar["value"] < 5, bar
assert lines[4] == {"text": {"CurrentStageText": "1"}} and lines[5] == {"text": {"NextStageText": "2"}}
' || fail "the first stage"

cat >"$TMP/second.txt" <<'SCRIPT'
frames 1
tap PlayButton
frames 1
get GameManager.Stage
slider StageSlider
text NextStageText
SCRIPT
run second
check "$TMP/second.out" '
assert lines[0] == {"GameManager.Stage": 1}, lines[0]
bar = lines[1]["slider"]["StageSlider"]
assert bar["max"] == 180.5 and bar["value"] < 0.5, bar
assert lines[2] == {"text": {"NextStageText": "2"}}, lines[2]
' || fail "the next launch"

echo "stages e2e: all checks passed"

#!/usr/bin/env bash
# The game services through the real binary: sign-in at start-up, reports
# listed by `services`, the records kept in their own file across a launch and
# across --erase-settings, and a damaged records file moved aside.
set -euo pipefail

BIN=${1:?usage: services.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
DATA=$TMP/data

SEED=2
# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

cat >"$TMP/first.txt" <<'SCRIPT'
frames 1
services
call PlayServices.UnlockAchievement skyfold.achievement.collector_initiate
call PlayServices.AddScoreToLeaderboard skyfold.leaderboard.score_leaderboard 250
services
pref Stage int 9
SCRIPT
run first
check "$TMP/first.out" '
assert lines[0] == {"services": {"signedIn": True, "reported": [], "unlocked": [], "best": 0}}, lines[0]
assert lines[1] == {"services": {"signedIn": True, "reported": [
    ["achievement", "achievement_collector_initiate", 100],
    ["score", "leaderboard_score_leaderboard", 250]],
    "unlocked": ["achievement_collector_initiate"], "best": 250}}, lines[1]
' || fail "first launch"
[[ -f $DATA/services.txt ]] || fail "no records file in the data folder"

status=0
"$BIN" --erase-settings --data "$DATA" >/dev/null 2>"$TMP/erase.err" || status=$?
[[ $status -eq 0 ]] || fail "--erase-settings: status $status; $(cat "$TMP/erase.err")"

cat >"$TMP/second.txt" <<'SCRIPT'
prefs
frames 1
services
SCRIPT
run second
check "$TMP/second.out" '
assert lines[0] == {"prefs": {}}, "the settings are gone: %s" % lines[0]
assert lines[1] == {"services": {"signedIn": True, "reported": [],
    "unlocked": ["achievement_collector_initiate"], "best": 250}}, lines[1]
' || fail "after --erase-settings"

printf 'skyfold-services 1\nachievement half-writ' >"$DATA/services.txt"
cat >"$TMP/third.txt" <<'SCRIPT'
frames 1
services
log
SCRIPT
run third
check "$TMP/third.out" '
assert lines[0]["services"]["unlocked"] == [] and lines[0]["services"]["best"] == 0, lines[0]
errors = [l for l in lines[1]["log"] if l.startswith("error: ") and "services" in l]
assert len(errors) == 1 and "kept it as" in errors[0], lines[1]
' || fail "a damaged records file"
ls "$DATA"/services.txt.broken-* >/dev/null 2>&1 || fail "the damaged file was not kept"

echo "services e2e: all checks passed"

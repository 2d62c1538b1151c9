#!/usr/bin/env bash
# Plays the menus through the real binary: the credits' links and the `links`
# command, a refused address, the help pages, the back key's pause and
# resume in a run, the pause on app switch, and the quit panel's yes ending
# the run with status 0.
set -euo pipefail

BIN=${1:?usage: menus.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

cat >"$TMP/script.txt" <<'SCRIPT'
frames 5
links
tap CreditsButton
frames 1
tap LicencesButton
tap PrivacyButton
frames 1
links
set PrivacyPolicy.Address "file:///etc/passwd"
tap PrivacyButton
frames 1
links
tap CreditsCloseButton
tap HelpButton
frames 1
tap NextButton
tap NextButton
tap NextButton
tap NextButton
frames 1
get HelpMenu.Page
tap CloseButton
frames 1
get HelpMenu.Page
active HelpPanel
tap PlayButton
wait 1
back
frames 1
get GameManager.StartGame
active PausePanel
back
frames 1
active PausePanel
app pause
frames 1
active PausePanel
tap ResumeButton
frames 1
active PausePanel
log
SCRIPT
status=0
"$BIN" --headless --seed 1 --data "$TMP/data" --script "$TMP/script.txt" >"$TMP/out" 2>"$TMP/err" || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: status $status: $(cat "$TMP/err")" >&2; exit 1; }

python3 - "$TMP/out" "$(dirname "$0")/../../assets/config.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8").read().splitlines()]
links = json.load(open(sys.argv[2], encoding="utf-8"))["links"]
assert lines[0] == {"links": []}, lines[0]
assert lines[1] == {"links": [links["library"], links["privacyPolicy"]]}, lines[1]
assert lines[2] == {"links": []}, "a file address must open nothing: %r" % lines[2]
assert lines[3] == {"HelpMenu.Page": 3}, lines[3]
assert lines[4] == {"HelpMenu.Page": 0}, lines[4]
assert lines[5] == {"active": {"HelpPanel": False}}, lines[5]
assert lines[6] == {"GameManager.StartGame": True}, lines[6]
assert lines[7] == {"active": {"PausePanel": True}}, "back pauses the run"
assert lines[8] == {"active": {"PausePanel": False}}, "back again resumes it"
assert lines[9] == {"active": {"PausePanel": True}}, "leaving the app pauses the run"
assert lines[10] == {"active": {"PausePanel": False}}, "the resume button resumes it"
log = lines[11]["log"]
assert "Pause" in log, log
refused = [l for l in log if l.startswith("error") and "only http and https" in l]
assert len(refused) == 1, log
PY

# The quit panel's yes ends the run like `quit`: status 0, no line after it runs.
printf 'frames 2\nback\nframes 1\ntap YesButton\nframes 5\nget NoSuchThing.AtAll\n' >"$TMP/quit.txt"
status=0
"$BIN" --headless --data "$TMP/data" --script "$TMP/quit.txt" >/dev/null 2>"$TMP/quit.err" || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: quit: status $status: $(cat "$TMP/quit.err")" >&2; exit 1; }

echo "menus e2e: all checks passed"

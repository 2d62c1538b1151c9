#!/usr/bin/env bash
# Walks every screen through the real binary with the back key and taps: the
# quit question on the menu, the help and credits, the two game-services
# screens (each keeps its back press), the shop from a plane's customisation
# to the list to the game and from a sky preview back to the list, a run's
# pause and resume (where back asks no question).
set -euo pipefail

BIN=${1:?usage: navigation.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Each check prints one line; the expected values sit beside them below.
cat >"$TMP/script.txt" <<'SCRIPT'
frames 5
back
frames 1
active QuitPanel
back
frames 1
active QuitPanel
tap HelpButton
frames 1
active HelpPanel
tap CloseButton
frames 1
active HelpPanel
tap CreditsButton
frames 1
active CreditsPanel
tap CreditsCloseButton
frames 1
active CreditsPanel
tap LeaderboardButton
frames 1
active LeaderboardPanel
back
frames 1
active LeaderboardPanel
active QuitPanel
tap AchievementsButton
frames 1
active AchievementsPanel
back
frames 1
active AchievementsPanel
active QuitPanel
tap ShopButton
frames 1
active MarketPlace
get GameManager.CylinderSpeed
tap PlaneButton0
frames 1
active PlaneCustPanel
back
frames 1
active PlaneCustPanel
active PlanePanel
tap BackgroundsButton
frames 1
tap SkyButton1
frames 1
active SkyPreviewPanel
back
frames 1
active SkyPreviewPanel
active SkyPanel
get GameManager.CylinderSpeed
back
frames 1
active MarketPlace
active MenuPanel
active QuitPanel
get GameManager.CylinderSpeed
tap PlayButton
wait 1
back
frames 1
active PausePanel
get GameManager.StartGame
back
frames 1
active PausePanel
tap PauseButton
frames 1
active PausePanel
tap ResumeButton
frames 1
active PausePanel
back
frames 1
active QuitPanel
quit
SCRIPT
status=0
"$BIN" --headless --seed 1 --data "$TMP/data" --script "$TMP/script.txt" >"$TMP/out" 2>"$TMP/err" || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: status $status: $(cat "$TMP/err")" >&2; exit 1; }

python3 - "$TMP/out" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8").read().splitlines()]
expected = [
    ("QuitPanel", True), ("QuitPanel", False),
    ("HelpPanel", True), ("HelpPanel", False),
    ("CreditsPanel", True), ("CreditsPanel", False),
    ("LeaderboardPanel", True), ("LeaderboardPanel", False), ("QuitPanel", False),
    ("AchievementsPanel", True), ("AchievementsPanel", False), ("QuitPanel", False),
    ("MarketPlace", True), ("GameManager.CylinderSpeed", 0),
    ("PlaneCustPanel", True), ("PlaneCustPanel", False), ("PlanePanel", True),
    ("SkyPreviewPanel", True), ("SkyPreviewPanel", False), ("SkyPanel", True),
    ("GameManager.CylinderSpeed", 0),
    ("MarketPlace", False), ("MenuPanel", True), ("QuitPanel", False),
    ("GameManager.CylinderSpeed", 10),
    ("PausePanel", True), ("GameManager.StartGame", True), ("PausePanel", False),
    ("PausePanel", True), ("PausePanel", False),
    # In a run the menu is not up, so back pauses instead of asking.
    ("QuitPanel", False),
]
assert len(lines) == len(expected), (len(lines), lines)
for i, (line, (name, value)) in enumerate(zip(lines, expected)):
    got = line["active"][name] if "active" in line else line[name]
    assert got == value, "step %d: %s is %r, expected %r" % (i, name, got, value)
print("navigation: %d steps walked" % len(lines))
PY

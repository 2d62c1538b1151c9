#!/usr/bin/env bash
# The game as a client of the real score server, both on loopback: a run
# played while the server is out of reach waits in the data folder, goes out
# at the next launch once the server is there and is ranked; a queued run
# whose claimed score was edited is refused by the server and dropped; a
# daily tower flown by a second player lands on the day's board; the
# leaderboard's tabs show both boards, and say so when the server is gone.
set -euo pipefail

BIN=${1:?usage: online.sh path/to/skyfold}
SERVER=$(dirname "$BIN")/skyfold-server
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }
[[ -x $SERVER ]] || { echo "no score server at $SERVER (it is built with the game)"; exit 1; }

TMP=$(mktemp -d)
SERVER_PID=
cleanup() {
  if [[ -n $SERVER_PID ]]; then kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  rm -rf "$TMP"
}
trap cleanup EXIT
DATA=$TMP/data
SEED=21
# shellcheck source=lib/headless.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/headless.bash"

start_server() {
  "$SERVER" --db "$TMP/board.db" --port 0 >"$TMP/server.out" 2>"$TMP/server.err" &
  SERVER_PID=$!
  for _ in $(seq 100); do
    URL=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$TMP/server.out" 2>/dev/null || true)
    [[ -n $URL ]] && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || fail "the server did not start: $(cat "$TMP/server.err")"
    sleep 0.1
  done
  fail "the server printed no address"
}
stop_server() {
  kill "$SERVER_PID"
  wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=
}

# A run the autopilot scores in, then a fall to its death (the continue
# offer cannot show: no advertisement loads).
FLIGHT='ads fill 0
frames 2
autopilot on
tap PlayButton
wait 15
autopilot off
wait 10
get GameManager.Dead'

# ---- offline: the run waits in the data folder, the game never waits ----
# Port 9 on the loopback address answers nobody.
cat >"$TMP/offline.txt" <<SCRIPT
$FLIGHT
online settle 10
online
SCRIPT
"$BIN" --headless --data "$DATA" --seed "$SEED" --score-server http://127.0.0.1:9 \
  --script "$TMP/offline.txt" >"$TMP/offline.out" 2>"$TMP/offline.err" || fail "offline: $(cat "$TMP/offline.err")"
check "$TMP/offline.out" '
assert lines[0]["GameManager.Dead"] is True, lines[0]
o = lines[1]["online"]
assert len(o["queued"]) == 1 and o["queued"][0]["board"] == "alltime", o
assert o["queued"][0]["score"] > 0, o
assert o["last"] == "offline" and o["retryInMs"] > 0, o
assert len(o["player"]) == 32 and o["name"].startswith("Pilot "), o
'
grep -q 'cannot send to http://127.0.0.1:9' "$TMP/offline.err" || fail "no line about the server out of reach"
SCORE=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["queue"][0]["score"])' "$DATA/scoreboard.json")

# ---- a claimed score edited in the queue: the server refuses, the client drops it ----
start_server
cp -r "$DATA" "$TMP/edited"
python3 - "$TMP/edited/scoreboard.json" <<'PY'
import json, sys
path = sys.argv[1]
board = json.load(open(path))
board["queue"][0]["score"] += 1
json.dump(board, open(path, "w"))
PY
cat >"$TMP/edited.txt" <<'SCRIPT'
frames 1
online settle 30
online
SCRIPT
"$BIN" --headless --data "$TMP/edited" --seed "$SEED" --score-server "$URL" \
  --script "$TMP/edited.txt" >"$TMP/edited.out" 2>"$TMP/edited.err" || fail "edited: $(cat "$TMP/edited.err")"
check "$TMP/edited.out" '
o = lines[0]["online"]
assert o["queued"] == [], o
assert o["last"].startswith("refused "), o
'
grep -q 'the server refused the run' "$TMP/edited.err" || fail "edited: no line about the refusal"

# ---- the next launch, the server up: the waiting run goes out and is ranked ----
cat >"$TMP/online.txt" <<SCRIPT
online name Ada
frames 1
online settle 30
online
online fetch alltime
online settle 10
online board alltime
SCRIPT
"$BIN" --headless --data "$DATA" --seed "$SEED" --score-server "$URL" \
  --script "$TMP/online.txt" >"$TMP/online.out" 2>"$TMP/online.err" || fail "online: $(cat "$TMP/online.err")"
check "$TMP/online.out" "
o = lines[0]['online']
assert o['queued'] == [] and o['last'] == 'accepted alltime $SCORE rank 1', o
b = lines[1]['board']
assert b['state'] == 'ready', b
assert b['top'] == [{'rank': 1, 'name': 'Ada', 'score': $SCORE, 'me': True}], b
"
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["queue"] == []' "$DATA/scoreboard.json" ||
  fail "the accepted run is still in the queue on disk"

# ---- a second player flies today's tower ----
cat >"$TMP/daily.txt" <<'SCRIPT'
ads fill 0
frames 1
daily
frames 3
daily status
autopilot on
wait 30
autopilot off
wait 10
get GameManager.Dead
online settle 30
online
SCRIPT
"$BIN" --headless --data "$TMP/second" --seed 5 --score-server "$URL" \
  --script "$TMP/daily.txt" >"$TMP/daily.out" 2>"$TMP/daily.err" || fail "daily: $(cat "$TMP/daily.err")"
DAY=$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readline())["daily"]["day"])' "$TMP/daily.out")
check "$TMP/daily.out" "
assert lines[1]['GameManager.Dead'] is True, lines
o = lines[2]['online']
assert o['queued'] == [] and o['last'].startswith('accepted daily-$DAY '), o
"

# ---- the leaderboard's tabs, as the first player sees them ----
cat >"$TMP/screen.txt" <<'SCRIPT'
frames 1
tap LeaderboardButton
frames 2
active NamePanel
active LeaderboardTabs
tap EveryoneButton
frames 1
online settle 10
frames 2
text LeaderboardRank0
text LeaderboardScore0
text LeaderboardDate0
tap TodaysTowerButton
frames 1
online settle 10
frames 2
text LeaderboardDate0
active BoardStatusText
SCRIPT
# The server is the player's setting now, as `online server` leaves it.
"$BIN" --headless --data "$DATA" --seed "$SEED" --script <(echo "online server $URL") >/dev/null 2>&1 ||
  fail "online server"
run screen
check "$TMP/screen.out" "
assert lines[0]['active']['NamePanel'] is False, 'the name was given at the console'
assert lines[1]['active']['LeaderboardTabs'] is True, lines[1]
assert lines[2]['text']['LeaderboardRank0'] == '1', lines[2]
assert lines[3]['text']['LeaderboardScore0'] == '$SCORE', lines[3]
assert lines[4]['text']['LeaderboardDate0'] == 'Ada', lines[4]
assert lines[5]['text']['LeaderboardDate0'].startswith('Pilot '), lines[5]
assert lines[6]['active']['BoardStatusText'] is False, lines[6]
"

# ---- the server gone: the tab says so, and the game goes on ----
stop_server
cat >"$TMP/gone.txt" <<'SCRIPT'
frames 1
tap LeaderboardButton
frames 1
tap EveryoneButton
frames 1
online settle 10
frames 2
text BoardStatusText
SCRIPT
"$BIN" --headless --data "$DATA" --seed "$SEED" --score-server "$URL" \
  --script "$TMP/gone.txt" >"$TMP/gone.out" 2>"$TMP/gone.err" || fail "gone: $(cat "$TMP/gone.err")"
check "$TMP/gone.out" '
assert lines[0]["text"]["BoardStatusText"] == "Can'"'"'t reach the scoreboard", lines[0]
'
echo "online: ok (score $SCORE ranked, the daily board of $DAY, the offline state)"

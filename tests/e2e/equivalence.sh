#!/usr/bin/env bash
# Sessions recorded by an earlier build (the menu, the shop, deaths and
# retries, a continue, a daily tower) still play back the same: `--replay`
# checks every checkpoint on the way (status 3 at the first that parts) and
# the final score and frame count must be the ones noted when each was
# recorded. Moving code about must never change how the game plays; when a
# change of the rules is meant, `ReplayFile::kRules` goes up and these files
# are recorded again (tests/data/replays/record.sh).
set -euo pipefail

BIN=${1:?usage: equivalence.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data/replays" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

count=0
for file in "$HERE"/*.replay; do
  name=$(basename "$file" .replay)
  status=0
  # An empty data folder: nothing of this machine's decides the playback.
  mkdir -p "$TMP/$name"
  "$BIN" --replay "$file" --data "$TMP/$name" >"$TMP/$name.out" 2>"$TMP/$name.err" || status=$?
  [[ $status == 0 ]] || { echo "FAIL: $name: status $status: $(tail -3 "$TMP/$name.err")" >&2; exit 1; }
  python3 - "$TMP/$name.out" "$HERE/$name.json" <<'PY' || { echo "FAIL: $name plays back otherwise" >&2; exit 1; }
import json, sys
played = json.loads(open(sys.argv[1]).read())["replay"]
expected = json.loads(open(sys.argv[2]).read())
assert played["score"] == expected["score"] and played["frames"] == expected["frames"], (played, expected)
PY
  count=$((count + 1))
done
(( count > 0 )) || { echo "FAIL: no recorded sessions under $HERE" >&2; exit 1; }
echo "equivalence: ok ($count sessions)"

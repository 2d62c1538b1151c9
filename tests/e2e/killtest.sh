#!/usr/bin/env bash
# A few kills of the real binary on every change (the long campaign is
# ./run killtest): the game killed with SIGKILL at random moments starts again
# with every flushed value, and the checks catch each harm planted after a kill.
set -euo pipefail

BIN=${1:?usage: killtest.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }
KILLTEST=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/killtest.py
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# The kill test's data folders (kept when a check fails, as the planted ones must) go here too.
export TMPDIR=$TMP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

python3 "$KILLTEST" --game "$BIN" --kills 6 --seed 5 --max-seconds 0.5 >"$TMP/clean.out" 2>"$TMP/clean.err" ||
  fail "clean kills: $(cat "$TMP/clean.err")"
grep -q '"kills": 6' "$TMP/clean.out" || fail "no summary: $(cat "$TMP/clean.out")"

# harm, and what the checker must say about it
while read -r plant said; do
  status=0
  python3 "$KILLTEST" --game "$BIN" --kills 1 --seed 6 --max-seconds 0.3 --plant "$plant" \
    >"$TMP/$plant.out" 2>"$TMP/$plant.err" || status=$?
  [[ $status -eq 1 ]] || fail "$plant: status $status, not 1: $(cat "$TMP/$plant.err")"
  grep -q "seed 6 kill 1: $said" "$TMP/$plant.err" || fail "$plant: not reported as '$said': $(cat "$TMP/$plant.err")"
done <<'CASES'
lost-flush the settings store is neither the last flushed nor the interrupted one
torn-store moved aside as damaged
torn-save-file ColorDictionary.bin is damaged
CASES
echo "killtest: ok"

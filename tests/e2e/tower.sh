#!/usr/bin/env bash
# The tower in the menu, through the real binary: the pools are built, the
# chunks slide, are restacked and refilled, and a minute later Chunk1 carries
# fresh contents; nothing logs an error. Also the `children` error line.
set -euo pipefail

BIN=${1:?usage: tower.sh path/to/skyfold}
command -v python3 >/dev/null || { echo "python3 is missing; skipped"; exit 77; }
[[ -x $BIN ]] || { echo "no binary at $BIN"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$TMP/tower.txt" <<'SCRIPT'
frames 1
pools
children Cylinder
children Chunk1
wait 60
children Cylinder
children Chunk1
log
SCRIPT

"$BIN" --headless --seed 7 --data "$TMP/data" --script "$TMP/tower.txt" \
  >"$TMP/tower.out" 2>"$TMP/tower.err" || fail "the script failed: $(cat "$TMP/tower.err")"

python3 - "$TMP/tower.out" "$TMP/tower.err" <<'PY' || fail "tower checks"
import json, sys

out_path, err_path = sys.argv[1], sys.argv[2]
lines = [json.loads(l) for l in open(out_path, encoding="utf-8").read().splitlines()]
assert [list(l)[0] for l in lines] == ["pools", "children", "children", "children", "children", "log"], lines

pools = lines[0]["pools"]
kinds = []
for size in ("Small", "Medium", "Large"):
    for shape in ("Cube", "Capsule", "Spike", "Blade"):
        kinds += ["Static" + shape + size, "Dynamic" + shape + size]
kinds += ["StaticPipe", "DynamicPipe", "StaticTRI", "DynamicTRI", "StaticPoleDonut", "DynamicPoleDonut",
          "RotatingBlade", "RotatingDoubleBlade", "EmptyCollectible", "Crystals", "Magnets", "Shields",
          "Lightning", "Mines", "VerticalMines", "ObstacleParticle"]
kinds += ["Arch" + a for a in ("25", "35", "45", "65", "90")]
kinds += ["Arch" + a + "Reversed" for a in ("25", "35", "45", "65", "9")]
missing = [k for k in kinds if pools.get(k, 0) < 1]
assert not missing, f"no pool for {missing}"

ANCHORS = ([f"Seat{i}" for i in range(12)] + [f"BladeSeat{i}" for i in range(3)] +
           [f"Point{i}" for i in range(12)])
DROPPED = {"Magnet", "Crystal", "Shield", "Mine", "Obstacle", "Lightning"}

def chunks(line):
    kids = line["children"]["Cylinder"]
    named = {k["name"]: k for k in kids}
    assert {"Chunk1", "Chunk2", "Chunk3"} <= set(named), kids
    return {n: named[n]["pos"] for n in ("Chunk1", "Chunk2", "Chunk3")}

def contents(line, base):
    kids = line["children"]["Chunk1"]
    assert [k["name"] for k in kids[:len(ANCHORS)]] == ANCHORS, "anchors first, in order"
    live = [k for k in kids[len(ANCHORS):] if k["active"] and k["tag"] in DROPPED]
    # Positions relative to the chunk, to the centimetre.
    return {(k["name"], tuple(round(p - b, 2) for p, b in zip(k["pos"], base))) for k in live}, live

start, later = chunks(lines[1]), chunks(lines[3])
assert abs(start["Chunk1"][1] - 25.9) < 0.5, start
before, _ = contents(lines[2], start["Chunk1"])
after, live = contents(lines[4], later["Chunk1"])

# A minute at 10 m/s is 600 m: without restacking Chunk1 would be far below.
heights = sorted(p[1] for p in later.values())
assert all(h > -64 for h in heights), later
assert abs(heights[1] - heights[0] - 46) < 0.05 and abs(heights[2] - heights[1] - 46) < 0.05, later
assert abs(later["Chunk1"][1] - start["Chunk1"][1]) > 0.5, "the tower did not slide"

# The first fill of the chunk in view keeps pick-ups off it; later refills bring them.
assert any(k["tag"] == "Obstacle" for k in live), live
assert any(k["tag"] != "Obstacle" for k in live), f"no pick-ups after a minute: {live}"
assert after and after != before, "Chunk1 was not refilled"

errors = [l for l in lines[5]["log"] if l.startswith("error")]
assert not errors, errors
err = open(err_path, encoding="utf-8").read()
assert "error" not in err.lower(), err
PY

# An unknown name stops the script with the console's error line and status 2.
printf 'frames 1\nchildren NoSuchObject\n' >"$TMP/bad.txt"
status=0
"$BIN" --headless --data "$TMP/data" --script "$TMP/bad.txt" >"$TMP/bad.out" 2>"$TMP/bad.err" || status=$?
[[ $status -eq 2 ]] || fail "unknown name: status $status, not 2"
grep -q '^skyfold: line 2: .*NoSuchObject' "$TMP/bad.err" || fail "unknown name: $(cat "$TMP/bad.err")"

echo "tower e2e: all checks passed"

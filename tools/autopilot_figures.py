#!/usr/bin/env python3
"""How long the test pilot lives at each difficulty tier.

For each tier and seed: a fresh data folder, `skyfold --headless --seed S`,
the tier set before Play and set again every second (so the stage-ups, which
move the tier on, do not carry the run into other tiers), the autopilot on,
120 s of simulated play. Read at the end: the seconds flown alive
(`Autopilot.Flown`, capped by the 120 s), the crystals picked up (the
balance, which starts at 0), the boosts begun (`Autopilot.Boosts`) and the
best score (read every second, since the game-over panel clears it). Prints one line per run and a table: the median seconds, how many runs
lasted, the mean crystals and boosts a run and the median score.

Usage: tools/autopilot_figures.py BUILD/skyfold [--tiers 0,3,7,10] [--seeds 20] [--jobs 3]
"""

import argparse
import concurrent.futures
import json
import statistics
import subprocess
import sys
import tempfile

CAP = 120


def script(tier):
    lines = ["frames 1", f"set GameManager.DifficultyTier {tier}", "autopilot on", "tap PlayButton"]
    # The score is read every second: the game-over panel puts it back to 0.
    for _ in range(CAP):
        lines += ["wait 1", f"set GameManager.DifficultyTier {tier}", "get GameManager.Score"]
    lines += ["get Autopilot.Flown", "get Autopilot.Boosts", "get GameManager.TotalCrystalsCollected",
              "quit"]
    return "\n".join(lines) + "\n"


def one(binary, tier, seed):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([binary, "--headless", "--data", data, "--seed", str(seed)],
                             input=script(tier), capture_output=True, text=True, check=True).stdout
    got, best = {}, 0
    for raw in out.splitlines():
        line = json.loads(raw)
        best = max(best, line.get("GameManager.Score", 0))
        got.update(line)
    return {"tier": tier, "seed": seed, "flown": min(CAP, got["Autopilot.Flown"]),
            "boosts": got["Autopilot.Boosts"], "crystals": got["GameManager.TotalCrystalsCollected"],
            "score": best}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--tiers", default="0,3,7,10")
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=3)
    args = ap.parse_args()
    tiers = [int(t) for t in args.tiers.split(",")]
    jobs = [(t, s) for t in tiers for s in range(1, args.seeds + 1)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for r in pool.map(lambda j: one(args.binary, *j), jobs):
            print(json.dumps(r), flush=True)
            results.append(r)
    print("| tier | median s | reached 120 s | crystals, mean a run | boosts, mean a run | median score |")
    print("|---|---|---|---|---|---|")
    for t in tiers:
        rs = [r for r in results if r["tier"] == t]
        med = lambda k: statistics.median(r[k] for r in rs)
        full = sum(r["flown"] >= CAP - 0.5 for r in rs)
        mean = lambda k: statistics.mean(r[k] for r in rs)
        print(f"| {t} | {med('flown'):.1f} | {full} of {len(rs)} | {mean('crystals'):.1f} | "
              f"{mean('boosts'):.1f} | {med('score'):g} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())

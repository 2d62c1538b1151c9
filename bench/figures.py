#!/usr/bin/env python3
"""Runs every measuring script in bench/measure/ (sorted by name) and prints
one table of the figures with their targets.

A script prints lines FIGURE<TAB>VALUE<TAB>TARGET<TAB>ok|MISS and exits 0,
also when a target is missed. A non-zero exit means it could not measure: the
table then shows one row "not measured" with the first line of its stderr.
Lines of another shape are passed through to stderr, so a script may talk.

Environment for the scripts: SKYFOLD_ROOT (the checkout), SKYFOLD_RELEASE
(the release build folder, built before the scripts run). SKYFOLD_MEASURE, if
set, runs only the scripts whose name contains it.
"""

import os
import subprocess
import sys
import time

# A script that hangs must not hang the table.
TIMEOUT_S = int(os.environ.get("SKYFOLD_MEASURE_TIMEOUT", "1800"))


def script_timeout(path):
    """TIMEOUT_S, or the longer limit a script that needs one states in a line
    `# measure-timeout: SECONDS` near its top (a measurement over 30 minutes)."""
    try:
        with open(path, errors="replace") as f:
            for _, line in zip(range(40), f):
                if line.startswith("# measure-timeout:"):
                    return max(TIMEOUT_S, int(line.split(":", 1)[1]))
    except (OSError, ValueError):
        pass
    return TIMEOUT_S


def run_script(path, env):
    """Returns (rows, problem): rows of 4 fields; problem is a text or None."""
    started = time.monotonic()
    timeout = script_timeout(path)
    try:
        done = subprocess.run([path], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return [], f"timed out after {timeout} s"
    except OSError as error:
        return [], f"could not run: {error}"
    rows = []
    for line in done.stdout.splitlines():
        fields = line.split("\t")
        if len(fields) == 4 and fields[3] in ("ok", "MISS"):
            rows.append(fields)
        elif line.strip():
            print(f"  {os.path.basename(path)}: {line}", file=sys.stderr)
    took = time.monotonic() - started
    print(f"bench: {os.path.basename(path)}: {len(rows)} figures in {took:.0f} s", file=sys.stderr)
    if done.returncode != 0:
        lines = [l for l in done.stderr.splitlines() if l.strip()]
        return rows, lines[0] if lines else f"exit status {done.returncode}"
    return rows, None


def main():
    root = os.environ.get("SKYFOLD_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "bench", "measure")
    only = os.environ.get("SKYFOLD_MEASURE", "")
    env = dict(os.environ)
    env.setdefault("SKYFOLD_ROOT", root)
    env.setdefault("SKYFOLD_RELEASE", os.path.join(root, "build-release"))
    scripts = []
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.startswith(".") or not os.path.isfile(path) or only not in name:
                continue
            if not os.access(path, os.X_OK):
                print(f"bench: {name} is not executable; skipped", file=sys.stderr)
                continue
            scripts.append(path)

    table = []  # (figure, value, target, status)
    for path in scripts:
        rows, problem = run_script(path, env)
        table.extend(rows)
        if problem is not None:
            table.append((os.path.basename(path), "not measured", "", problem))

    header = ("figure", "value", "target", "")
    widths = [max(len(str(r[i])) for r in [header] + table) for i in range(3)]
    print()
    print(" | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("-|-".join("-" * w for w in widths) + "-|---")
    for row in table:
        print(" | ".join(str(c).ljust(w) for c, w in zip(row, widths)) + " | " + row[3])
    misses = sum(1 for r in table if r[3] == "MISS")
    unmeasured = sum(1 for r in table if r[1] == "not measured")
    print(f"\n{len(table)} rows: {misses} missing their target, {unmeasured} not measured")
    return 0


if __name__ == "__main__":
    sys.exit(main())

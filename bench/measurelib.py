"""What the measuring scripts in bench/measure/ share: where the builds are,
how to pin a process to a quiet core, and how to print a figure's line."""

import json
import os
import shutil
import subprocess
import sys
import time

ROOT = os.environ.get("SKYFOLD_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RELEASE = os.environ.get("SKYFOLD_RELEASE") or os.path.join(ROOT, "build-release")


def figure(name, value, target, ok):
    """One line of the table: FIGURE, VALUE, TARGET, ok or MISS."""
    print(f"{name}\t{value}\t{target}\t{'ok' if ok else 'MISS'}", flush=True)


def cannot(why):
    """The script could not measure: one line on stderr, non-zero exit."""
    print(why, file=sys.stderr)
    sys.exit(1)


def binary(name):
    path = os.path.join(RELEASE, name)
    if not os.access(path, os.X_OK):
        cannot(f"{path} is missing (./run bench builds it)")
    return path


def _core_times():
    times = {}
    with open("/proc/stat") as f:
        for line in f:
            parts = line.split()
            if parts[0].startswith("cpu") and parts[0] != "cpu":
                values = [int(v) for v in parts[1:]]
                times[int(parts[0][3:])] = (values[3] + values[4], sum(values))
    return times


def quiet_cores(n):
    """The n cores that were idlest over the last half second, among those
    this process may run on: the machine is shared, so timings pin to them."""
    allowed = sorted(os.sched_getaffinity(0))
    first = _core_times()
    time.sleep(0.5)
    second = _core_times()
    def idle_share(core):
        idle = second[core][0] - first[core][0]
        total = second[core][1] - first[core][1]
        return idle / total if total else 1.0
    return sorted(sorted(allowed, key=idle_share, reverse=True)[:n])


def quiet_core():
    """The core that was idlest over the last half second."""
    return quiet_cores(1)[0]


def pinned(command, core=None):
    """The command pinned to one core (taskset), if taskset is there."""
    if shutil.which("taskset") is None:
        return command
    return ["taskset", "-c", str(quiet_core() if core is None else core)] + command


def run_json(command, timeout=1200):
    """Runs a tool that prints one JSON line; returns it parsed."""
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        cannot(f"{' '.join(command)} timed out")
    if done.returncode != 0:
        lines = [l for l in done.stderr.splitlines() if l.strip()]
        cannot(f"{os.path.basename(command[0])} failed: {lines[-1] if lines else done.returncode}")
    for line in reversed(done.stdout.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    cannot(f"{os.path.basename(command[0])} printed no result")


def grouped(n):
    return f"{n:,.0f}"

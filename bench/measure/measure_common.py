"""What the measurement scripts share: the result line, finding the game and
a display, and running the window client.

Every script prints lines FIGURE<TAB>VALUE<TAB>TARGET<TAB>ok|MISS and exits 0,
also when a target is missed. Where a tool is absent the value reads
"not measured (why)" and it still exits 0 (a clean skip); when the tool is
there but the measurement broke, it exits 1.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def figure(name, value, target, ok):
    print(f"{name}\t{value}\t{target}\t{'ok' if ok else 'MISS'}", flush=True)


def skip(names_and_targets, why):
    """Reports each figure as not measured and exits 0."""
    for name, target in names_and_targets:
        figure(name, f"not measured ({why})", target, False)
    sys.exit(0)


def broken(names_and_targets, why):
    """Reports each figure as not measured and exits 1: the tool was there."""
    for name, target in names_and_targets:
        figure(name, f"not measured ({why})", target, False)
    print(f"measure: {why}", file=sys.stderr)
    sys.exit(1)


def game_binary():
    """The game to measure: SKYFOLD_BINARY, else the release tree's game, which
    `./run bench` builds (SKYFOLD_RELEASE), else the dev tree's."""
    chosen = os.environ.get("SKYFOLD_BINARY")
    if chosen:
        return chosen if os.access(chosen, os.X_OK) else None
    release = os.environ.get("SKYFOLD_RELEASE") or os.path.join(ROOT, "build-release")
    for path in (os.path.join(release, "skyfold"), os.path.join(ROOT, "build", "skyfold")):
        if os.access(path, os.X_OK):
            return path
    return None


def pin(cores):
    """The command prefix that pins a process to the `cores` idlest cores, or
    []. Not simply the first ones: on a shared machine every other timing
    pinned there too would share them."""
    if not shutil.which("taskset"):
        return []
    sys.path.insert(0, os.path.join(ROOT, "bench"))
    from measurelib import quiet_cores  # noqa: E402
    return ["taskset", "-c", ",".join(str(c) for c in quiet_cores(cores))]


class Display:
    """An X server of our own (Xvfb) for the window client, else SDL's
    offscreen driver; `env` is the environment to run the game in."""

    def __init__(self):
        self.proc = None
        self.env = dict(os.environ)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.kind = None

    def __enter__(self):
        if shutil.which("Xvfb"):
            r, w = os.pipe()
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(w)
            number = b""
            deadline = time.time() + 10
            while not number.endswith(b"\n") and time.time() < deadline:
                chunk = os.read(r, 16)
                if not chunk:
                    break
                number += chunk
            os.close(r)
            if number.strip():
                self.env["DISPLAY"] = ":" + number.decode().strip()
                self.kind = "Xvfb"
                return self
            self.proc.kill()
            self.proc.wait()
            self.proc = None
        self.env["SDL_VIDEODRIVER"] = "offscreen"
        self.kind = "offscreen"
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def run_window(binary, display, script_lines, prefix=(), extra_env=None, timeout=300, data=None):
    """Plays the window client with a console script, on the data folder given
    or a fresh one; returns (stdout, stderr, status)."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "script.txt")
        with open(script, "w") as f:
            f.write("\n".join(script_lines) + "\n")
        env = dict(display.env)
        env.setdefault("ALSOFT_DRIVERS", "null")
        env.update(extra_env or {})
        p = subprocess.run([*prefix, binary, "--window", "--seed", "1", "--data",
                            data or os.path.join(tmp, "data"), "--script", script],
                           env=env, capture_output=True, text=True, timeout=timeout)
        return p.stdout, p.stderr, p.returncode


def record_flight(binary, data, seconds):
    """Flies a run with the test pilot in the headless game (untimed) and keeps
    it in the data folder as the best run, so a timed window can watch it
    played back: the game's frames without the pilot's planning in them."""
    os.makedirs(data, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "record.txt")
        with open(script, "w") as f:
            f.write("\n".join(["frames 2", "autopilot on", "tap PlayButton", f"wait {seconds}",
                               f"replay save {FLIGHT}", "replay status"]) + "\n")
        p = subprocess.run([binary, "--headless", "--seed", "1", "--data", data, "--script", script],
                           capture_output=True, text=True, timeout=seconds * 20 + 120)
    return p.returncode == 0 and keep_as_best_run(data)


# `replay save` never writes the game's own best-run file, so a flight is
# saved under this name and put in its place: the game reads the best run
# back from that file at its first frame.
FLIGHT = "flight.replay"


def keep_as_best_run(data):
    flight = os.path.join(data, FLIGHT)
    if not os.path.isfile(flight):
        return False
    os.replace(flight, os.path.join(data, "best-run.replay"))
    return True


def median(values):
    return statistics.median(values) if values else 0

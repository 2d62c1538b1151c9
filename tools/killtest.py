#!/usr/bin/env python3
"""The kill test: the headless game is killed with SIGKILL at random moments,
again and again on one data folder, and after each kill it must start again
with everything it had made durable.

Each round:
  1. Play: `skyfold --headless --data DIR --journal J` fed an endless stream of
     console lines (a run started and flown by the autopilot, retried after a
     death, the touch held and let go, the sound switch switched, settings
     written with `pref`, `services` printed now and then), killed with
     SIGKILL after a random wall-clock time. The `pref` lines flush
     as the game's own writers do, so most of the run is spent in flushes and
     many kills land inside one.
  2. Check: start the game again on the folder (`prefs`, `services`, `quit`)
     and check
       - nothing was moved aside as damaged (no `*.broken-*` file) and the
         game logged no error while opening;
       - the settings store holds exactly the store of the last flush that
         returned, or of the one the kill interrupted (the journal written by
         --journal tells both; see docs/reliability.md): never a mix, nothing
         lost;
       - every achievement the last `services` line showed unlocked is still
         unlocked, and the best score is no lower;
       - each save file present reads back whole (magic, version, checksum).

Prints one line per failure and a summary; exits 1 on any failure.
"""

import argparse
import json
import os
import queue
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SAVE_FILES = ["ColorDictionary.bin", "LastColorDictionary.bin", "TextureDictionary.bin",
              "LastTextureDictionary.bin"]


def as_float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def journal_state(path):
    """(snapshots by flush number, set of flushes that returned), in order."""
    begun, done = [], set()
    if not os.path.exists(path):
        return begun, done
    with open(path, "rb") as f:
        for raw in f.read().split(b"\n"):
            line = raw.decode("utf-8", "replace")
            if line.startswith("flush "):
                _, n, snap = line.split(" ", 2)
                try:
                    begun.append((int(n), json.loads(snap)))
                except ValueError:
                    pass  # the kill cut the line short: that flush had not begun
            elif line.startswith("flushed "):
                done.add(int(line.split()[1]))
    return begun, done


def same_store(journal_snap, prefs):
    """Whether the store printed by `prefs` equals a journal snapshot."""
    if set(journal_snap) != set(prefs):
        return False
    for key, typed in journal_snap.items():
        (kind, value), = typed.items()
        got = prefs[key]
        if kind == "int":
            if type(got) is not int or got != value:
                return False
        elif kind == "float":
            if type(got) not in (int, float) or as_float32(float(got)) != as_float32(value):
                return False
        elif got != value:
            return False
    return True


def save_file_whole(path):
    """The record layout of docs/savefiles.md: magic, version 1, CRC-32 last."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 26 or data[:4] != b"SKDL" or struct.unpack("<H", data[4:6])[0] != 1:
        return False
    return zlib.crc32(data[:-4]) & 0xFFFFFFFF == struct.unpack("<I", data[-4:])[0]


def read_dictlist(path):
    """The four maps of a whole save file (docs/savefiles.md), or None."""
    if not os.path.exists(path) or not save_file_whole(path):
        return None
    data, at = open(path, "rb").read()[:-4], 6

    def u32():
        nonlocal at
        at += 4
        return struct.unpack("<I", data[at - 4:at])[0]

    def i32():
        nonlocal at
        at += 4
        return struct.unpack("<i", data[at - 4:at])[0]

    maps = []
    for kind in ("list", "list", "value", "value"):
        m = {}
        for _ in range(u32()):
            key = i32()
            m[key] = [i32() for _ in range(u32())] if kind == "list" else i32()
        maps.append(m)
    return maps


# Which file keeps which list of purchases, and its index among the four maps.
BOUGHT = [("ColorDictionary.bin", 0), ("TextureDictionary.bin", 1)]


class Player:
    """Writes an endless script into the game's standard input."""

    def __init__(self, proc, rng, pref_keys, answers):
        self.proc, self.rng, self.pref_keys, self.answers = proc, rng, pref_keys, answers
        self.thread = threading.Thread(target=self.run, daemon=True)

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def live(self, name):
        """Asks the game whether NAME is live, so a tap never names a hidden button."""
        self.send("active " + name)
        while True:
            obj = self.answers.get(timeout=30)
            if "active" in obj and name in obj["active"]:
                return obj["active"][name]

    def tap(self, name):
        if self.live(name):
            self.send("tap " + name)
            self.send("frames 1")
            return True
        return False

    def shop(self):
        """Buys and applies planes, colours and textures by their buttons."""
        self.send("pref Crystals int 1000000")
        self.send("frames 2")
        if not self.tap("ShopButton"):
            return
        while True:
            plane = self.rng.randint(0, 5)
            self.tap("PlaneButton%d" % plane)
            self.tap("PlaneButton%d" % plane)  # the second press buys a plane on sale
            for view, item, count, buy, apply in (
                    ("ColorsButton", "ColorButton", 5, "BuyButton", "ApplyButton"),
                    ("TexturesButton", "TextureButton", 8, "BuyButtonT", "ApplyButtonT")):
                self.tap(view)
                if self.tap("%s%d" % (item, self.rng.randint(0, count - 1))):
                    if not self.tap(buy):
                        self.tap(apply)
            key = self.rng.choice(self.pref_keys)
            self.send("pref %s int %d" % (key, self.rng.randint(-2**31, 2**31 - 1)))
            self.tap("BackButton")

    def lines(self):
        yield "tap PlayButton"
        yield "autopilot on"
        n = 0
        while True:
            n += 1
            if n % 40 == 0:
                # After a death: decline the continue offer, then fly again.
                for name in ("NoThanksButton", "RetryButton"):
                    if self.live(name):
                        yield "tap " + name
                        yield "frames 1"
            r = self.rng.random()
            if r < 0.35:
                key = self.rng.choice(self.pref_keys)
                yield "pref %s int %d" % (key, self.rng.randint(-2**31, 2**31 - 1))
            elif r < 0.45:
                yield "pref KillTestFloat float %r" % self.rng.uniform(-1e6, 1e6)
            elif r < 0.50:
                yield "pref KillTestText string %s" % ("x" * self.rng.randint(1, 300))
            elif r < 0.75:
                yield self.rng.choice(["press", "release"])
                yield "frames %d" % self.rng.randint(1, 20)
            elif r < 0.78:
                yield "call AudioManager.AudioToggle"
            else:
                yield "frames %d" % self.rng.randint(1, 5)
            if n % 25 == 0:
                yield "services"

    def run(self):
        try:
            if self.rng.random() < 0.4:
                self.shop()
            for line in self.lines():
                self.proc.stdin.write((line + "\n").encode())
        except (BrokenPipeError, OSError, ValueError, queue.Empty):
            pass


def last_json(lines, key):
    for line in reversed(lines):
        try:
            obj = json.loads(line)
        except ValueError:
            continue
        if key in obj:
            return obj[key]
    return None


def verify(game, folder, seed):
    """Starts the game on the folder; returns (prefs, services, stderr, journal path)."""
    journal = os.path.join(folder, "..", "verify.journal")
    if os.path.exists(journal):
        os.remove(journal)
    proc = subprocess.run([game, "--headless", "--data", folder, "--seed", str(seed),
                           "--journal", journal],
                          input=b"prefs\nservices\nquit\n", capture_output=True, timeout=120)
    out = proc.stdout.decode("utf-8", "replace").splitlines()
    return proc.returncode, last_json(out, "prefs"), last_json(out, "services"), \
        proc.stderr.decode("utf-8", "replace"), journal


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", default="./build/skyfold")
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--max-seconds", type=float, default=1.5,
                    help="longest time a round plays before its kill")
    ap.add_argument("--keep", action="store_true", help="keep the data folder")
    ap.add_argument("--plant", choices=sorted(PLANTS),
                    help="tests only: do this harm after every kill, which the checks must catch")
    args = ap.parse_args()

    seed = args.seed if args.seed is not None else random.randrange(2**32)
    rng = random.Random(seed)
    root = tempfile.mkdtemp(prefix="skyfold-killtest-")
    folder = os.path.join(root, "data")
    os.makedirs(folder)
    pref_keys = ["KillTest%d" % i for i in range(8)]
    failures, checked, inside_flush, flushes_seen = [], 0, 0, 0
    bought, purchases = {}, 0  # the purchase lists the save files held after the last round

    def fail(kill, what):
        failures.append("kill %d: %s" % (kill, what))
        print("killtest: seed %d kill %d: %s" % (seed, kill, what), file=sys.stderr)

    # The store as it was before the first round: empty.
    status, prefs, services, err, vjournal = verify(args.game, folder, seed)
    baseline = journal_state(vjournal)[0][-1][1] if journal_state(vjournal)[0] else {}

    for kill in range(1, args.kills + 1):
        journal = os.path.join(root, "play.journal")
        if os.path.exists(journal):
            os.remove(journal)
        errfile = open(os.path.join(root, "play.stderr"), "w+b")
        proc = subprocess.Popen([args.game, "--headless", "--data", folder,
                                 "--seed", str(rng.randrange(2**32)), "--journal", journal],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=errfile)
        out_lines, answers = [], queue.Queue()

        def read():
            for raw in proc.stdout:
                line = raw.decode("utf-8", "replace")
                out_lines.append(line)
                if line.startswith('{"active"'):
                    answers.put(json.loads(line))

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        player = Player(proc, random.Random(rng.randrange(2**32)), pref_keys, answers)
        player.thread.start()
        time.sleep(rng.uniform(0.02, args.max_seconds))
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        reader.join(5)
        if proc.returncode != -signal.SIGKILL:
            errfile.seek(0)
            said = errfile.read().decode("utf-8", "replace").strip().splitlines()[-1:]
            fail(kill, "the game ended by itself (status %s) before the kill: %s"
                 % (proc.returncode, " ".join(said)))
        errfile.close()

        begun, done = journal_state(journal)
        flushes_seen += len(begun)
        allowed = []
        if begun:
            last_n, last_snap = begun[-1]
            allowed.append(last_snap)
            if last_n not in done:
                inside_flush += 1
                allowed.append(begun[-2][1] if len(begun) > 1 else baseline)
        else:
            allowed.append(baseline)
        shown = last_json(out_lines, "services")
        if args.plant:
            PLANTS[args.plant](folder)

        status, prefs, services, err, vjournal = verify(args.game, folder, seed + kill)
        broken = [n for n in os.listdir(folder) if ".broken-" in n]
        if status != 0 or prefs is None or services is None:
            fail(kill, "the game did not start again (status %d): %s" % (status, err[-500:]))
            break
        if broken:
            fail(kill, "moved aside as damaged: %s" % ", ".join(broken))
        if "error" in err.lower():
            fail(kill, "errors while starting: %s" % err.strip()[-500:])
        checked += len(prefs)
        if not any(same_store(a, prefs) for a in allowed):
            fail(kill, "the settings store is neither the last flushed nor the interrupted one: %s"
                 % json.dumps(prefs)[:400])
        if shown is not None:
            missing = [a for a in shown["unlocked"] if a not in services["unlocked"]]
            checked += len(shown["unlocked"]) + 1
            if missing:
                fail(kill, "achievements lost: %s" % ", ".join(missing))
            if services["best"] < shown["best"]:
                fail(kill, "best score %d fell to %d" % (shown["best"], services["best"]))
        for name in SAVE_FILES:
            path = os.path.join(folder, name)
            if os.path.exists(path):
                checked += 1
                if not save_file_whole(path):
                    fail(kill, "%s is damaged" % name)
        for name, index in BOUGHT:
            maps = read_dictlist(os.path.join(folder, name))
            now = maps[index] if maps else {}
            before = bought.get(name, {})
            lost = {plane: sorted(set(items) - set(now.get(plane, [])))
                    for plane, items in before.items() if set(items) - set(now.get(plane, []))}
            checked += sum(len(v) for v in before.values())
            if lost:
                fail(kill, "%s lost purchases: %s" % (name, lost))
            bought[name] = now
            purchases = max(purchases, sum(len(v) for v in now.values()))
        vb = journal_state(vjournal)[0]
        baseline = vb[-1][1] if vb else prefs_as_journal(prefs)

    print(json.dumps({"killtest": {"seed": seed, "kills": args.kills, "flushes": flushes_seen,
                                   "killedInsideFlush": inside_flush, "valuesChecked": checked,
                                   "purchasesKept": purchases,
                                   "failures": len(failures)}}))
    if failures or args.keep:
        print("killtest: data kept in %s" % root, file=sys.stderr)
    else:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


def plant_lost_flush(folder):
    # A flushed value gone (or, in a store still empty, one that was never written).
    import sqlite3
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    if db.execute("SELECT COUNT(*) FROM settings").fetchone()[0]:
        db.execute("DELETE FROM settings WHERE key = (SELECT key FROM settings LIMIT 1)")
    else:
        db.execute("INSERT INTO settings(key, kind, value) VALUES('KillTestStray', 0, 1)")
    db.commit()
    db.close()


def plant_torn_store(folder):
    path = os.path.join(folder, "settings.db")
    for name in (path + "-wal", path + "-shm"):
        if os.path.exists(name):
            os.remove(name)
    with open(path, "r+b") as f:
        f.seek(0)
        f.write(b"\xff" * 64)


def plant_torn_save_file(folder):
    with open(os.path.join(folder, "ColorDictionary.bin"), "wb") as f:
        f.write(b"SKDL\x01\x00" + b"\x00" * 24)


PLANTS = {"lost-flush": plant_lost_flush, "torn-store": plant_torn_store,
          "torn-save-file": plant_torn_save_file}


def prefs_as_journal(prefs):
    out = {}
    for key, value in prefs.items():
        if type(value) is int:
            out[key] = {"int": value}
        elif type(value) is float:
            out[key] = {"float": value}
        else:
            out[key] = {"string": value}
    return out


if __name__ == "__main__":
    sys.exit(main())

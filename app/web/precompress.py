#!/usr/bin/env python3
"""Writes FILE.gz (and FILE.br where Debian's brotli is installed) beside each
FILE, so the page's server sends its files compressed without compressing on
every request. Standard library only, besides the brotli command.

    precompress.py FILE...

A FILE.br left from an earlier build is removed when brotli is missing, so a
stale copy is never sent; the server also refuses a copy older than its file.
"""
import gzip
import os
import shutil
import subprocess
import sys


def write_gzip(path):
    with open(path, "rb") as f:
        data = f.read()
    # mtime=0 and no name: the same input always gives the same bytes.
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    temp = path + ".gz.part"
    with open(temp, "wb") as f:
        f.write(packed)
    os.replace(temp, path + ".gz")
    return len(data), len(packed)


def write_brotli(path, brotli):
    temp = path + ".br.part"
    # -n: the copy gets its own time, not the input's, so it reads as newer.
    subprocess.run([brotli, "-q", "11", "-n", "-f", "-o", temp, path], check=True)
    os.chmod(temp, 0o644)  # brotli makes it private; the server may run as another user
    os.replace(temp, path + ".br")
    return os.path.getsize(path + ".br")


def main(files):
    if not files:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    brotli = shutil.which("brotli")
    for path in files:
        raw, gz = write_gzip(path)
        line = f"precompress: {os.path.basename(path)} {raw} B, gzip {gz} B"
        if brotli:
            line += f", brotli {write_brotli(path, brotli)} B"
        elif os.path.exists(path + ".br"):
            os.remove(path + ".br")
        print(line)
    if not brotli:
        print("precompress: no brotli command (Debian's brotli package); gzip only")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Copies the page's own files, with their compressed copies, into a folder of
their own that holds nothing else, for serve.py to serve: the build folder
beside them holds the CMake cache, the build logs and the objects, none of
which a browser (or a phone on the network) has any business reading.

    site.py SITE FILE...

Times are kept (serve.py sends a compressed copy only when it is as new as
its file). Anything else in SITE is removed; a file whose bytes and time
match is left alone.
"""
import os
import shutil
import sys

SUFFIXES = ("", ".gz", ".br")


def same(a, b):
    sa, sb = os.stat(a), os.stat(b)
    return sa.st_size == sb.st_size and int(sa.st_mtime) == int(sb.st_mtime)


def main(argv):
    if len(argv) < 2:
        print("usage: site.py SITE FILE...", file=sys.stderr)
        return 2
    site, files = argv[0], argv[1:]
    os.makedirs(site, exist_ok=True)
    wanted = set()
    for path in files:
        for suffix in SUFFIXES:
            source = path + suffix
            if not os.path.isfile(source):
                continue
            name = os.path.basename(source)
            wanted.add(name)
            target = os.path.join(site, name)
            if os.path.islink(target) or (os.path.exists(target) and not os.path.isfile(target)):
                remove(target)
            if os.path.isfile(target) and same(source, target):
                continue
            shutil.copy2(source, target + ".tmp")
            os.replace(target + ".tmp", target)
    for name in os.listdir(site):
        if name not in wanted:
            remove(os.path.join(site, name))
    return 0


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    else:
        os.remove(path)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

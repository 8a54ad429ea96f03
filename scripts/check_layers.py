#!/usr/bin/env python3
"""Lists the includes that run from a lower folder into a higher one.

The layer order is scripts/layers.txt, from the bottom up: a folder may include the folders
listed before it, never those listed after it. Includes already known
to run upward are listed in scripts/layer-exceptions.txt; the check fails on any other, and on
a listed one that is gone, so the list only shrinks. `--update` rewrites the list.
"""
import os
import re
import sys

# --root DIR checks another tree (the checker's own test uses a small one).
ROOT = (sys.argv[sys.argv.index("--root") + 1] if "--root" in sys.argv
        else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXCEPTIONS = os.path.join(ROOT, "scripts", "layer-exceptions.txt")
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def layers():
    path = os.path.join(ROOT, "scripts", "layers.txt")
    return [line.strip() for line in open(path, encoding="utf-8")
            if line.strip() and not line.startswith("#")]


def folder_of(path, folders):
    best = None
    for f in folders:
        if path == f or path.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def upward_includes():
    folders = layers()
    rank = {f: i for i, f in enumerate(folders)}
    found = []
    for top in folders:
        base = os.path.join(ROOT, top)
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_EXT):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), ROOT)
                src = folder_of(rel, folders)
                if src != top and src != rel:
                    continue  # a nested folder of its own is walked under its own name
                text = open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace").read()
                for inc in INCLUDE.findall(text):
                    dst = folder_of(inc, folders)
                    if dst and rank[dst] > rank[src]:
                        found.append(f"{rel} -> {inc}")
    return folders, sorted(set(found))


def main():
    folders, found = upward_includes()
    if "--update" in sys.argv:
        with open(EXCEPTIONS, "w", encoding="utf-8") as out:
            out.write("# Includes that still run from a lower folder into a higher one.\n")
            out.write("# Written by scripts/check_layers.py --update; it may only shrink.\n")
            out.writelines(line + "\n" for line in found)
        print(f"{len(found)} upward includes written to {os.path.relpath(EXCEPTIONS, ROOT)}")
        return 0
    known = set()
    if os.path.exists(EXCEPTIONS):
        for line in open(EXCEPTIONS, encoding="utf-8"):
            line = line.strip()
            if line and not line.startswith("#"):
                known.add(line)
    new = [f for f in found if f not in known]
    gone = sorted(known - set(found))
    for f in new:
        print(f"upward include: {f}")
    for f in gone:
        print(f"no longer upward, remove from the list: {f}")
    pairs = set()
    for f in found:
        src, inc = f.split(" -> ")
        pairs.add((folder_of(src, folders), folder_of(inc, folders)))
    print(f"{len(found)} upward includes between {len(pairs)} folder pairs "
          f"({len(known)} listed as known)")
    return 1 if new or gone else 0


if __name__ == "__main__":
    sys.exit(main())

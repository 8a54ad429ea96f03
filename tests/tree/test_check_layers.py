#!/usr/bin/env python3
"""The layer check fails on a new upward include and on a listed one that is gone."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")


def tree(files):
    root = tempfile.mkdtemp()
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    return root


def run(root):
    r = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    return r.returncode, r.stdout


LAYERS = "# bottom first\nlow\nmid/inner\nmid\nhigh\nlow/entry.cpp\n"
cases = [
    # (name, files, expected exit code, expected text in the output)
    ("downward includes pass", {"scripts/layers.txt": LAYERS, "high/H.cpp": '#include "low/L.h"\n#include "mid/M.h"\n',
                                "mid/M.h": '#include "mid/inner/I.h"\n'}, 0, "0 upward"),
    ("an upward include fails", {"scripts/layers.txt": LAYERS, "low/L.h": '  #  include "high/H.h"\n'}, 1,
     "upward include: low/L.h -> high/H.h"),
    ("the nested folder is its own layer", {"scripts/layers.txt": LAYERS, "mid/inner/I.cpp": '#include "mid/M.h"\n'}, 1,
     "upward include: mid/inner/I.cpp -> mid/M.h"),
    ("a listed upward include passes", {"scripts/layers.txt": LAYERS, "low/L.h": '#include "high/H.h"\n',
                                        "scripts/layer-exceptions.txt": "low/L.h -> high/H.h\n"}, 0, "1 listed"),
    ("a listed include that is gone fails", {"scripts/layers.txt": LAYERS, "low/L.h": "",
                                             "scripts/layer-exceptions.txt": "low/L.h -> high/H.h\n"}, 1,
     "no longer upward, remove from the list: low/L.h -> high/H.h"),
    ("a file listed as a layer of its own may include what is below it",
     {"scripts/layers.txt": LAYERS, "low/entry.cpp": '#include "high/H.h"\n'}, 0, "0 upward"),
    ("a file listed as a layer of its own is still checked",
     {"scripts/layers.txt": "low\nlow/entry.cpp\nhigh\n", "low/entry.cpp": '#include "high/H.h"\n'}, 1,
     "upward include: low/entry.cpp -> high/H.h"),
    ("system includes are not layers", {"scripts/layers.txt": LAYERS, "low/L.h": "#include <high/H.h>\n"}, 0, "0 upward"),
]
failed = 0
for name, files, code, text in cases:
    got, out = run(tree(files))
    if got != code or text not in out:
        failed += 1
        print(f"FAIL {name}: exit {got}, output:\n{out}")
print(f"{len(cases) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)

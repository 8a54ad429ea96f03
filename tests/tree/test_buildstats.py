#!/usr/bin/env python3
"""The build statistics count each ninja step once, whatever number of outputs it has."""
import os
import re
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "buildstats.sh")

# start, end (ms), mtime, output, command hash: one step of three outputs (one line each), one
# compile, and a second step that starts and ends with the first but runs another command.
LOG = """# ninja log v5
0\t12000\t0\tresources/art/a.png\t1f
0\t12000\t0\tresources/art/b.png\t1f
0\t12000\t0\tresources/art/c.png\t1f
0\t12000\t0\tresources/art/d.txt\t2e
1000\t6000\t0\tapi/CMakeFiles/qv_api.dir/MyHttp.cpp.o\t3d
"""

with tempfile.NamedTemporaryFile("w", suffix=".ninja_log", delete=False) as f:
    f.write(LOG)
out = subprocess.run(["bash", SCRIPT, "--ninja-log", f.name], capture_output=True, text=True, check=True).stdout
os.unlink(f.name)
# "  kind   seconds  (share %)", seconds rounded to whole ones.
kinds = dict((m.group(1), int(m.group(2))) for m in re.finditer(r"^  (\S+(?: \S+)*) +(\d+)  \(", out, re.M))
expected = {"link/other": 24, "compile": 5}
failed = [f"{k}: {kinds.get(k)} s, expected {v} s" for k, v in expected.items() if kinds.get(k) != v]
if failed:
    print("\n".join(failed) + "\n" + out)
    sys.exit(1)
print(out)

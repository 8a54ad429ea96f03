#!/usr/bin/env bash
# By hand, under an X server: tests/diagram/bench_vym.sh BUILD [ROUNDS]
# Diagram load to painted (build/tests/diagram_bench) beside vym loading and laying out a map of
# the same shape, in turn: node i under node (i - 1) / 8, titles of 6 to 20 random CJK
# characters. vym's net time is `vym -t -q MAP` minus the same for a one-node map (wall time of
# each process). Needs vym, dbus-run-session and xdotool; prints one line per round and size.
# QV_VYM_SIZES picks the sizes (default "2000 20000").
set -u
build=$(cd "$1" && pwd); rounds=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-vym.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys, zipfile
from xml.sax.saxutils import escape
sys.setrecursionlimit(100000)
for count in (1, 2000, 20000):
    r = random.Random(1)
    kids = [[] for _ in range(count)]
    for i in range(1, count):
        kids[(i - 1) // 8].append(i)
    out = ['<?xml version="1.0" encoding="utf-8"?><!DOCTYPE vymmap>\n<vymmap version="2.6.11">\n']
    def emit(i):
        tag = 'mapcenter' if i == 0 else 'branch'
        title = ''.join(chr(0x4e00 + r.randrange(0x1000)) for _ in range(6 + r.randrange(15)))
        out.append('<%s><heading>%s</heading>\n' % (tag, escape(title)))
        for c in kids[i]:
            emit(c)
        out.append('</%s>\n' % tag)
    emit(0)
    out.append('</vymmap>\n')
    with zipfile.ZipFile('%s/map%d.vym' % (sys.argv[1], count), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('map%d.xml' % count, ''.join(out))
PY
vymtime() {
  rm -f "$1.lock" # a lock file left by an earlier run stops vym at a warning
  local start end pid w
  start=$(date +%s.%N)
  HOME=$work/home dbus-run-session -- timeout 300 vym -t -q "$1" >/dev/null 2>&1 &
  pid=$!
  # A fresh home shows a warning at the first start: it is answered at once (xdotool).
  while kill -0 $pid 2>/dev/null; do
    w=$(xdotool search --onlyvisible --name '^Warning' 2>/dev/null | head -1)
    [ -n "$w" ] && xdotool windowfocus "$w" key Return 2>/dev/null
    sleep 0.02
  done
  end=$(date +%s.%N)
  rm -f "$1.lock"
  python3 -c "print($end - $start)"
}
uptime
for r in $(seq 1 "$rounds"); do
  for n in ${QV_VYM_SIZES:-2000 20000}; do
    one=$(vymtime "$work/map1.vym"); full=$(vymtime "$work/map$n.vym")
    ours=$(timeout 300 "$build/tests/diagram_bench" $n 2>/dev/null | sed -n 's/.*load to painted \([0-9.]*\) ms.*/\1/p' | head -1)
    python3 -c "v = ($full - $one) * 1000; print('round $r, $n nodes: vym net %.0f ms, ours $ours ms, ratio %.3f' % (v, $ours / v))"
  done
done
uptime

#!/usr/bin/env bash
# By hand: tests/mainwindow/bench_memory.sh BUILD [OTHER-BUILD] [ROUNDS] [demo|PEOPLE]
# Resident memory of the signed-in client after every module and the task diagram were opened
# once (build/tests/bench_signin with QV_BENCH_MODULES=1): lina on the demo company ("demo", the
# default) or user00001 of PEOPLE people in 500 departments, each a first sign-in in a fresh home,
# on an X server of its own (Xvfb 1280x1024, no window manager, QT_XCB_GL_INTEGRATION=none).
# OTHER-BUILD (the code before a change) runs in every round too, the order turned each round.
# QV_BENCH_SETTLE (seconds after the last module, default 15) and QV_BENCH_IDLE (seconds of idle
# CPU measured after that, default 0) go to the benchmark. Prints one line per run, then medians.
set -u
builds=("$(cd "$1" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")
rounds=${3:-3}; org=${4:-demo}
for b in "${builds[@]}"; do
  [ -x "$b/tests/bench_signin" ] || { echo "missing $b/tests/bench_signin" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-mem.XXXXXX")
trap 'rm -rf "$work"' EXIT
for r in $(seq "$rounds"); do
  order=("${builds[@]}")
  [ $((r % 2)) = 0 ] && [ ${#builds[@]} = 2 ] && order=("${builds[1]}" "${builds[0]}")
  for b in "${order[@]}"; do
    home="$work/home-$r-$(basename "$(dirname "$b")")"
    out="$work/out"
    QT_XCB_GL_INTEGRATION=none QV_BENCH_MODULES=1 QV_BENCH_SETTLE=${QV_BENCH_SETTLE:-15} \
      QV_BENCH_IDLE=${QV_BENCH_IDLE:-0} xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
      "$b/tests/bench_signin" "$home" "$org" >"$out" 2>&1
    rss=$(sed -n 's/^signed in: VmRSS: \([0-9]*\) kB/\1/p' "$out")
    anon=$(sed -n 's/^signed in: RssAnon: \([0-9]*\) kB/\1/p' "$out")
    idle=$(sed -n 's/^idle: .*, \([0-9.]*\) % of a core/\1/p' "$out")
    echo "round $r $b: resident ${rss:-?} kB, anonymous ${anon:-?} kB${idle:+, idle $idle %} (load $(cut -d' ' -f1-3 /proc/loadavg))"
    echo "$b ${rss:-0} ${anon:-0} ${idle:-0}" >>"$work/all"
    rm -rf "$home"
  done
done
for b in "${builds[@]}"; do
  for col in 2 3 4; do
    grep "^$b " "$work/all" | cut -d' ' -f$col | sort -n | awk '{v[NR]=$1} END {printf "%s ", (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
  done | awk -v b="$b" '{printf "median %s: resident %.1f MiB, anonymous %.1f MiB, idle %s %%\n", b, $1/1024, $2/1024, $3}'
done

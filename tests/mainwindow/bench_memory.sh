#!/usr/bin/env bash
# By hand: tests/mainwindow/bench_memory.sh BUILD [OTHER-BUILD] [ROUNDS] [demo|PEOPLE]
# Resident memory of the signed-in client after every module and the task diagram were opened
# once (build/tests/bench_signin with QV_BENCH_MODULES=1; =0 for none): lina on the demo company
# ("demo", the default) or user00001 of PEOPLE people in 500 departments, each a first sign-in in
# a fresh home, on an X server of its own (Xvfb 1280x1024, no window manager, QT_XCB_GL_INTEGRATION=none).
# OTHER-BUILD (the code before a change) runs in every round too, the order turned each round.
# QV_BENCH_SETTLE (seconds after the last module, default 15) and QV_BENCH_IDLE (seconds of idle
# CPU measured after that, default 0) go to the benchmark. Prints one line per run (with the heap in
# use, the downloads not ended yet and the widgets with a style sheet of their own, counted after
# the memory was read, when the benchmark prints them), then medians,
# and with two builds the median of the rounds' ratios (first build / second).
set -u
builds=("$(cd "$1" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")
rounds=${3:-3}; org=${4:-demo}
for b in "${builds[@]}"; do
  [ -x "$b/tests/bench_signin" ] || { echo "missing $b/tests/bench_signin" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-mem.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The login's marks of a running client live in the temporary folder: two of these scripts side
# by side must not see each other's client.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
for r in $(seq "$rounds"); do
  order=("${builds[@]}")
  [ $((r % 2)) = 0 ] && [ ${#builds[@]} = 2 ] && order=("${builds[1]}" "${builds[0]}")
  for b in "${order[@]}"; do
    home="$work/home-$r-$(basename "$(dirname "$b")")"
    out="$work/out"
    # What the program sets on itself at start (a benchmark built before it did so gets it here).
    QT_XCB_GL_INTEGRATION=none QT_BEARER_POLL_TIMEOUT=2147483647 TZ=:/etc/localtime \
      QV_BENCH_MODULES=${QV_BENCH_MODULES:-1} QV_BENCH_SETTLE=${QV_BENCH_SETTLE:-15} QV_BENCH_SHEETS=1 \
      QV_BENCH_IDLE=${QV_BENCH_IDLE:-0} xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
      "$b/tests/bench_signin" "$home" "$org" >"$out" 2>&1
    # QV_BENCH_KEEP=FOLDER keeps each run's whole output (the per-mapping and per-thread lines).
    [ -n "${QV_BENCH_KEEP:-}" ] && mkdir -p "$QV_BENCH_KEEP" &&
      cp "$out" "$QV_BENCH_KEEP/round$r-$(basename "$(dirname "$b")")-$org.txt"
    rss=$(sed -n 's/^signed in: VmRSS: \([0-9]*\) kB/\1/p' "$out")
    anon=$(sed -n 's/^signed in: RssAnon: \([0-9]*\) kB/\1/p' "$out")
    idle=$(sed -n 's/^idle.*, \([0-9.]*\) % of a core/\1/p' "$out")
    heap=$(sed -n 's/^signed in: heap in use: \([0-9]*\) kB/\1/p' "$out")
    queued=$(sed -n 's/^signed in: downloads not ended: \([0-9]*\)/\1/p' "$out")
    sheets=$(sed -n 's/^signed in: \([0-9]*\) widgets with a sheet of their own/\1/p' "$out")
    echo "round $r $b: resident ${rss:-?} kB, anonymous ${anon:-?} kB${heap:+, heap in use $heap kB}${queued:+, $queued downloads not ended}${sheets:+, $sheets widgets with sheets of their own}${idle:+, idle $idle %} (load $(cut -d' ' -f1-3 /proc/loadavg))"
    # A run that did not sign in counts in no median.
    [ -n "$rss" ] && echo "$b $rss ${anon:-0} ${idle:-0}" >>"$work/all" && echo "$r $b $rss" >>"$work/rounds"
    rm -rf "$home"
  done
done
for b in "${builds[@]}"; do
  for col in 2 3 4; do
    grep "^$b " "$work/all" 2>/dev/null | cut -d' ' -f$col | sort -n | awk '{v[NR]=$1} END {printf "%s ", (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
  done | awk -v b="$b" 'NF == 3 {printf "median %s: resident %.1f MiB, anonymous %.1f MiB, idle %s %%\n", b, $1/1024, $2/1024, $3}'
done
if [ ${#builds[@]} = 2 ]; then
  for r in $(seq "$rounds"); do
    a=$(awk -v r="$r" -v b="${builds[0]}" '$1 == r && $2 == b {print $3}' "$work/rounds")
    z=$(awk -v r="$r" -v b="${builds[1]}" '$1 == r && $2 == b {print $3}' "$work/rounds")
    [ "${a:-0}" -gt 0 ] && [ "${z:-0}" -gt 0 ] && awk -v a="$a" -v z="$z" 'BEGIN {print a / z}'
  done | sort -g | awk '{v[NR]=$1} END {if (NR) printf "median ratio of resident memory, first build / second: %.3f over %d rounds\n", (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2), NR}'
fi

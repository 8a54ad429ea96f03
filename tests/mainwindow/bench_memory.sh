#!/usr/bin/env bash
# By hand: tests/mainwindow/bench_memory.sh BUILD [OTHER-BUILD] [ROUNDS] [demo|PEOPLE]
# Resident memory of the real client (BUILD/bin/QuorVane, which loads its module
# quorvane-workplace.so at sign-in) signed in against the demo service (BUILD/bin/qv-local-service)
# after every module and the task diagram were opened once: lina on the demo company ("demo", the
# default) or user00001 of PEOPLE people in 500 departments, each a first sign-in in a fresh home,
# on an X server of its own (Xvfb 1280x1024, no window manager). The program is started as a user
# starts it ("QuorVane http", pointed at the service by QV_INSTALL_SETTINGS) with
# BUILD/tests/qv_bench_drive.so preloaded, which types the account into the login window, presses
# each module in the panel and the diagram in the task menu, and reads /proc/self/status
# (QV_BENCH_MODULES=0: no module). OTHER-BUILD (the code before a change) runs in every round too,
# driven by the same driver, the order turned each round.
# QV_BENCH_SETTLE (seconds after the last module, default 15) and QV_BENCH_IDLE (seconds of idle
# CPU measured after that, default 0) go to the driver. Prints one line per run (with the heap in
# use and the widgets with a style sheet of their own, counted after the memory was read), then
# medians, and with two builds the median of the rounds' ratios (first build / second).
set -u
builds=("$(cd "$1" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")
rounds=${3:-3}; org=${4:-demo}
drive=${builds[0]}/tests/qv_bench_drive.so
[ -f "$drive" ] || { echo "missing $drive (build the target qv_bench_drive)" >&2; exit 2; }
for b in "${builds[@]}"; do
  for f in bin/QuorVane bin/quorvane-workplace.so bin/qv-local-service; do
    [ -f "$b/$f" ] || { echo "missing $b/$f" >&2; exit 2; }
  done
done
account=user00001; service_args=(--quiet-peer --people "$org" --departments 500)
[ "$org" = demo ] && account=lina && service_args=(--quiet-peer)
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-mem.XXXXXX")
spid=
trap '[ -n "$spid" ] && kill $spid 2>/dev/null; rm -rf "$work"' EXIT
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
    mkdir -p "$home/Documents" "$home/.config"
    "$b/bin/qv-local-service" --folder "$home/service" "${service_args[@]}" >"$work/service.out" 2>&1 &
    spid=$!
    settings=
    for _ in $(seq 1200); do
      settings=$(sed -n 's/^settings //p' "$work/service.out")
      [ -n "$settings" ] || ! kill -0 $spid 2>/dev/null && break
      sleep 0.1
    done
    if [ -z "$settings" ]; then
      echo "round $r $b: the demo service did not start: $(cat "$work/service.out")" >&2
    else
      HOME="$home" XDG_CONFIG_HOME="$home/.config" QV_INSTALL_SETTINGS="$settings" QV_BENCH_ACCOUNT=$account \
        QV_BENCH_MODULES=${QV_BENCH_MODULES:-1} QV_BENCH_SETTLE=${QV_BENCH_SETTLE:-15} QV_BENCH_SHEETS=1 \
        QV_BENCH_IDLE=${QV_BENCH_IDLE:-0} LD_PRELOAD="$drive" \
        timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$b/bin/QuorVane" http >"$out" 2>&1
    fi
    kill $spid 2>/dev/null; wait $spid 2>/dev/null; spid=
    # QV_BENCH_KEEP=FOLDER keeps each run's whole output (the per-mapping and per-thread lines).
    [ -n "${QV_BENCH_KEEP:-}" ] && mkdir -p "$QV_BENCH_KEEP" &&
      cp "$out" "$QV_BENCH_KEEP/round$r-$(basename "$(dirname "$b")")-$org.txt"
    rss=$(sed -n 's/^signed in: VmRSS: \([0-9]*\) kB/\1/p' "$out")
    anon=$(sed -n 's/^signed in: RssAnon: \([0-9]*\) kB/\1/p' "$out")
    idle=$(sed -n 's/^idle.*, \([0-9.]*\) % of a core/\1/p' "$out")
    heap=$(sed -n 's/^signed in: heap in use: \([0-9]*\) kB/\1/p' "$out")
    sheets=$(sed -n 's/^signed in: \([0-9]*\) widgets with a sheet of their own/\1/p' "$out")
    echo "round $r $b: resident ${rss:-?} kB, anonymous ${anon:-?} kB${heap:+, heap in use $heap kB}${sheets:+, $sheets widgets with sheets of their own}${idle:+, idle $idle %} (load $(cut -d' ' -f1-3 /proc/loadavg))"
    # A run that did not sign in counts in no median; what the driver said shows why.
    [ -z "$rss" ] && grep -h "^bench drive:" "$out" >&2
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

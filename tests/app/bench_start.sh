#!/usr/bin/env bash
# By hand: tests/app/bench_start.sh BUILD [ROUNDS] [OTHER-BUILD]
# Time to the first window and resident memory 3 s later, for the program's cold start (empty
# home) and warm start (a home with one remembered account, made by bench_warmhome), beside the
# cold and warm starts of Psi and Quaternion (Debian's psi and quaternion; warm = a home in which
# the program had run once). OTHER-BUILD adds the cold and warm start of a second build (the code
# before a change) to every round. Each round runs every variant once, in an order turned by one
# each round, each start in a fresh copy of its home, on an X server of the script's own (Xvfb,
# 1280x1024, no window manager) watched by build/tests/mapwatch. Every program gets
# QT_XCB_GL_INTEGRATION=none (the client sets it itself) and the one session bus of the run, as
# in a desktop session. Prints one line per start (first window, the processor time used by then,
# memory), then medians and the medians of per-round ratios. QV_START_VARIANTS picks variants
# (default: all that can run); QV_START_SMAPS=FOLDER keeps each start's /proc/PID/smaps there and
# prints, for the last round, the resident memory of each variant by mapped file.
set -u
build=$(cd "$1" && pwd); rounds=${2:-7}; other=${3:+$(cd "$3" && pwd)}
for tool in "$build/tests/mapwatch" "$build/tests/bench_warmhome" "$build/bin/QuorVane"; do
  [ -x "$tool" ] || { echo "missing $tool (build the targets mapwatch, bench_warmhome, QuorVane)" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-start.XXXXXX")
xpid= bpid=
trap '[ -n "$xpid" ] && kill $xpid; [ -n "$bpid" ] && kill $bpid; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(cat "$work/display")
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/buspid" || exit 2
bus=$(head -1 "$work/bus"); bpid=$(cat "$work/buspid")

# The environment of one start in FOLDER (its home, settings, caches and temporary files).
runenv() {
  local h=$1
  mkdir -p "$h/Documents" "$h/.config" "$h/.local/share" "$h/.cache" "$h/run" "$h/tmp"
  chmod 700 "$h/run"
  env -i PATH="$PATH" DISPLAY="$DISPLAY" LANG="${LANG:-C.UTF-8}" HOME="$h" XDG_CONFIG_HOME="$h/.config" \
    XDG_DATA_HOME="$h/.local/share" XDG_CACHE_HOME="$h/.cache" XDG_RUNTIME_DIR="$h/run" TMPDIR="$h/tmp" \
    DBUS_SESSION_BUS_ADDRESS="$bus" QT_XCB_GL_INTEGRATION=none "${@:2}"
}

declare -A cmd
variants=()
add() { cmd[$1]=$2; variants+=("$1"); }
add ours-cold "$build/bin/QuorVane http"
add ours-warm "$build/bin/QuorVane http"
if [ -n "$other" ]; then
  add other-cold "$other/bin/QuorVane http"
  add other-warm "$other/bin/QuorVane http"
fi
command -v psi >/dev/null && { add psi-cold psi; add psi-warm psi; }
command -v quaternion >/dev/null && { add quaternion-cold quaternion; add quaternion-warm quaternion; }
if [ -n "${QV_START_VARIANTS:-}" ]; then read -r -a variants <<<"$QV_START_VARIANTS"; fi

# The homes each start copies: empty for a cold start; for a warm one, a remembered account
# (ours) or the files of one earlier run (the peers).
for v in "${variants[@]}"; do
  mkdir -p "$work/home-$v"
  case $v in
    ours-warm) runenv "$work/home-$v" "$build/tests/bench_warmhome" "$work/home-$v" || exit 1 ;;
    other-warm) runenv "$work/home-$v" "$build/tests/bench_warmhome" "$work/home-$v" || exit 1 ;;
    *-warm) runenv "$work/home-$v" "$build/tests/mapwatch" -s 3 -- ${cmd[$v]} >/dev/null 2>&1 ;;
  esac
done

lscpu | grep 'Model name'; echo "cores: $(nproc)"; uptime
results=$work/results
for r in $(seq 1 "$rounds"); do
  n=${#variants[@]}
  for k in $(seq 0 $((n - 1))); do
    v=${variants[$(((k + r) % n))]}
    rm -rf "$work/run"; cp -a "$work/home-$v" "$work/run"
    smaps=()
    [ -n "${QV_START_SMAPS:-}" ] && { mkdir -p "$QV_START_SMAPS"; smaps=(-S "$QV_START_SMAPS/$v-$r.smaps"); }
    line=$(runenv "$work/run" "$build/tests/mapwatch" -s 3 "${smaps[@]}" -- ${cmd[$v]} 2>/dev/null)
    echo "round $r $v $line"
    echo "$r $v $line" >>"$results"
  done
done
uptime
python3 - "$results" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    r, v, rest = line.split(' ', 2)
    m = dict(re.findall(r'(\w+)=([-\d.]+)', rest))
    if 'map_ms' in m:
        runs.setdefault(v, {})[int(r)] = (float(m['map_ms']), int(m['rss_kib']) / 1024, int(m['anon_kib']) / 1024,
                                          float(m['cpu_ms']))
print('%-16s %12s %12s %12s %12s' % ('', 'first window', 'processor', 'resident', 'anonymous'))
for v, rr in runs.items():
    vals = list(rr.values())
    print('%-16s %9.0f ms %9.0f ms %8.1f MiB %8.1f MiB  (%d runs)' % (v, statistics.median(x[0] for x in vals),
          statistics.median(x[3] for x in vals), statistics.median(x[1] for x in vals),
          statistics.median(x[2] for x in vals), len(vals)))
def ratio(a, b, i, what):
    if a not in runs or b not in runs:
        return
    q = [runs[a][r][i] / runs[b][r][i] for r in runs[a] if r in runs[b]]
    if q:
        print('%s %s / %s: median of per-round ratios %.2f (%.2f-%.2f)' % (what, a, b, statistics.median(q), min(q), max(q)))
for a, b in (('ours-warm', 'ours-cold'), ('ours-warm', 'psi-warm'), ('ours-warm', 'quaternion-warm'),
             ('ours-cold', 'psi-cold'), ('ours-cold', 'quaternion-cold'), ('ours-cold', 'other-cold'),
             ('ours-warm', 'other-warm')):
    ratio(a, b, 0, 'first window')
for a, b in (('ours-cold', 'psi-cold'), ('ours-cold', 'quaternion-cold'), ('ours-cold', 'other-cold'),
             ('ours-warm', 'other-warm')):
    ratio(a, b, 1, 'resident')
PY
[ -n "${QV_START_SMAPS:-}" ] || exit 0
python3 - "$QV_START_SMAPS" "$rounds" "${variants[@]}" <<'PY'
import collections, os, re, sys
folder, last = sys.argv[1], sys.argv[2]
for v in sys.argv[3:]:
    path = os.path.join(folder, '%s-%s.smaps' % (v, last))
    if not os.path.exists(path):
        continue
    rss, name = collections.Counter(), None
    for line in open(path):
        m = re.match(r'^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$', line)
        if m:
            name = os.path.basename(m.group(1)) or '[anonymous]'
        elif line.startswith('Rss:'):
            rss[name] += int(line.split()[1])
    print('%s, round %s: %.1f MiB; ' % (v, last, sum(rss.values()) / 1024) +
          ', '.join('%s %.1f' % (n, k / 1024) for n, k in rss.most_common(15)))
PY

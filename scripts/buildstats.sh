#!/usr/bin/env bash
# Build cost of the test command: clones the committed tree into a fresh folder, runs
# scripts/test.sh there with an empty ccache, pinned to few cores, and prints wall, user and
# system time of each phase; then touches one ordinary source of a mid-level library and times
# the rebuild. Ends with the line count of the tree and where the build's time went.
#   scripts/buildstats.sh [--phases "setup fuzz build test"] [--cores 0,1] [--touch api/MyHttp.cpp]
#                         [--keep DIR]
# --keep DIR works in DIR (kept afterwards) instead of a temporary folder.
#   scripts/buildstats.sh --ninja-log build/.ninja_log   only says where that build's time went.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
phases="setup fuzz build test"
cores=0,1
touchfile=api/MyHttp.cpp
keep=""
ninjalog=""
while [ $# -gt 0 ]; do
  case "$1" in
    --phases) phases=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --touch) touchfile=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --ninja-log) ninjalog=$2; shift 2 ;;
    *) echo "usage: $0 [--phases LIST] [--cores LIST] [--touch FILE] [--keep DIR]" >&2; exit 2 ;;
  esac
done
# Where a build's time went, from ninja's log (wall time of each step, summed). A step with
# several outputs has one line per output, all with its start, end and command hash: it counts
# once, under its first output.
where_time_went() {
  awk -F'\t' 'NR > 1 {
      step = $1 FS $2 FS $5
      if (step in seen) next
      seen[step] = 1
      t = ($2 - $1) / 1000; out = $4
      kind = "compile"
      if (out ~ /_autogen\/.*\.o$/) kind = "compile of moc output"
      else if (out ~ /autogen/) kind = "moc/uic/rcc"
      else if (out ~ /cmake_pch/) kind = "pch"
      else if (out !~ /\.o$/) kind = "link/other"
      tgt = out
      if (match(out, /CMakeFiles\/[^\/]+\.dir/)) tgt = substr(out, RSTART + 11, RLENGTH - 15)
      else if (match(out, /[^\/]+_autogen/)) tgt = substr(out, RSTART, RLENGTH - 8)
      else { sub(/.*\//, "", tgt); sub(/^lib/, "", tgt); sub(/\.(a|so)$/, "", tgt) }
      bykind[kind] += t; bytgt[tgt] += t; all += t }
    END {
      for (k in bykind) printf "  %-22s %7.0f  (%4.1f %%)\n", k, bykind[k], 100 * bykind[k] / all
      for (g in bytgt) printf "%.1f %s\n", bytgt[g], g | "sort -rn | head -15 | sed \"s/^/    /\""
    }' "$1"
}
if [ -n "$ninjalog" ]; then
  where_time_went "$ninjalog"
  exit 0
fi
if [ -n "$keep" ]; then
  work=$keep
  [ -e "$work" ] && { echo "$work exists already" >&2; exit 2; }
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/qvbuildstats.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
git clone --quiet --no-hardlinks "$src" "$work/tree"
cd "$work/tree"
# An empty cache of its own: the shared one would turn every compile into a hit.
export CCACHE_DIR="$work/ccache"
unset QV_BUILD_DIR
log="$work/phases.txt"
: >"$log"
pin=(taskset -c "$cores")
echo "tree $(git rev-parse --short HEAD), cores $cores, phases: $phases" >&2
status=0
QV_PHASES="$phases" QV_PHASE_LOG="$log" "${pin[@]}" bash scripts/test.sh || status=$?

# Incremental: one source touched, then rebuild and relink of everything that depends on it.
if [ -n "$touchfile" ] && [ -f build/build.ninja ]; then
  cp build/.ninja_log "$work/ninja_log"
  touch "$touchfile"
  source scripts/phase.sh
  QV_PHASES=rebuild QV_PHASE_LOG="$log" phase rebuild "${pin[@]}" cmake --build build -j 2 >/dev/null ||
    status=$?
fi

lines=$(git ls-files -z -- '*.cpp' '*.h' '*.c' '*.proto' | xargs -0 cat | wc -l)
echo
echo "Phase          wall s   user s   system s   (cores $cores, tree $(git rev-parse --short HEAD))"
awk '{ printf "%-12s %8.0f %8.0f %10.0f %s\n", $1, $2, $3, $4, $5; if ($1 != "rebuild") { w += $2; u += $3; s += $4 } }
     END { printf "%-12s %8.0f %8.0f %10.0f\n", "total", w, u, s }' "$log"
echo "Lines of C++ and proto sources: $lines"
[ $status = 0 ] || echo "The test command failed (status $status)."

[ -f "$work/ninja_log" ] || cp build/.ninja_log "$work/ninja_log" 2>/dev/null || true
if [ -f "$work/ninja_log" ]; then
  echo
  echo "Normal build, seconds of build steps by kind and by target (top 15):"
  where_time_went "$work/ninja_log"
fi

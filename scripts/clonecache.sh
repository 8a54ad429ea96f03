#!/usr/bin/env bash
# Whether one ccache serves every clone: clones the committed tree twice under DIR (paths of
# different lengths), builds what scripts/run.sh builds (target qv_run) in the first with an
# empty cache of its own, then in the second with that cache, and prints the second build's
# hits. DIR is kept, with each build's ccache log (ccache-N.log).
#   scripts/clonecache.sh DIR [--cores LIST] [--ref REV]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 DIR [--cores LIST] [--ref REV]" >&2; exit 2; }
dir=$1; shift
cores=""
ref=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --ref) ref=$2; shift 2 ;;
    *) echo "usage: $0 DIR [--cores LIST] [--ref REV]" >&2; exit 2 ;;
  esac
done
[ -e "$dir" ] && { echo "$dir exists already" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
export CCACHE_DIR="$dir/ccache"
unset QV_BUILD_DIR
pin=()
jobs=$(nproc)
if [ -n "$cores" ]; then
  pin=(taskset -c "$cores")
  jobs=$(taskset -c "$cores" nproc)
fi
n=0
for clone in "$dir/first" "$dir/the-second-clone-of-the-tree"; do
  n=$((n + 1))
  git clone --quiet --no-hardlinks "$src" "$clone"
  git -C "$clone" checkout --quiet --detach "$ref"
  ccache -z >/dev/null
  (cd "$clone" && source scripts/config.sh && qv_configure &&
     CCACHE_LOGFILE="$dir/ccache-$n.log" "${pin[@]}" cmake --build build -j "$jobs" --target qv_run >/dev/null)
  stats=$(ccache --print-stats)
  hits=$(awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" {s += $2} END {print s + 0}' <<<"$stats")
  misses=$(awk '$1 == "cache_miss" {print $2}' <<<"$stats")
  echo "clone $n ($clone): $hits hits of $((hits + misses)) compiles"
done

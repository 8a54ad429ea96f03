#!/usr/bin/env bash
# A long fuzz search, run by hand: the suite's run of one fuzz target (its seeds, checks and
# limits) for many more inputs. The suite itself replays the seeds and runs a short search.
#   scripts/fuzz_search.sh TARGET [RUNS [SECONDS [SEED]]]     (defaults 3000, 3600, 1)
# Needs the build folder configured with the fuzz build's programs, as scripts/test.sh does.
# What the search finds goes to BUILD/fuzz-search/TARGET, not to the folder the suite replays;
# an input that fails is written to the current folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/config.sh
target=${1:?usage: $0 TARGET [RUNS [SECONDS [SEED]]]}
runs=${2:-3000}
seconds=${3:-3600}
seed=${4:-1}
cmd=$(cd "$build" && ctest -N -V -R "^$target\$" | sed -n 's/^[0-9]*: Test command: //p')
case "$cmd" in
  *fuzz_course.sh*) ;;
  *) echo "$target is not a fuzz target of the fuzz build in $build" >&2; exit 2 ;;
esac
found="$PWD/$build/fuzz-search/$target"
mkdir -p "$found"
# The suite's command: tests/run_isolated.sh [--fixed] tests/fuzz/fuzz_course.sh SEARCHED PROGRAM
# OPTIONS... SEEDS...; the program is run here on the same options and seeds, searching into
# $found first.
eval "set -- $cmd"
while [ $# -gt 0 ] && [[ "$1" != */fuzz_course.sh ]]; do shift; done
shift 2
program=$1
shift
args=()
for a in "$@"; do
  case "$a" in
    -max_total_time=*) a="-max_total_time=$seconds" ;;
    -seed=*) a="-seed=$seed" ;;
  esac
  args+=("$a")
done
options=() seeds=()
for a in "${args[@]}"; do
  case "$a" in
    -*) options+=("$a") ;;
    *) seeds+=("$a") ;;
  esac
done
exec tests/run_isolated.sh --fixed "$program" "-runs=$runs" "${options[@]}" "$found" ${seeds[@]+"${seeds[@]}"}

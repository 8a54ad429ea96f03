#!/usr/bin/env bash
# The suite's course of a libFuzzer program: every seed replayed whole, then SEARCHED inputs
# searched from them, whatever the build folder holds. What the search finds goes to a folder of
# this run (under TMPDIR, which tests/run_isolated.sh makes for each test and removes after it),
# so a later run starts from the same seeds; no -max_len, so that libFuzzer takes the longest seed
# as the longest input and cuts none. The run fails when it did not run its whole course (the
# time cap cut it) or did not read every seed: a course cut short is no pass. libFuzzer's second
# looks at inputs whose allocations did not all go count among the searched, as it counts them.
#   fuzz_course.sh SEARCHED PROGRAM [LIBFUZZER OPTIONS...] [SEED FOLDERS...]
set -euo pipefail
searched=$1 program=$2
shift 2
options=() seeds=()
for a in "$@"; do
  case "$a" in
    -*) options+=("$a") ;;
    *) seeds+=("$a") ;;
  esac
done
found=$(mktemp -d "${TMPDIR:-/tmp}/found.XXXXXX")
# libFuzzer runs the empty input, then each seed that is not empty (a few of them twice: its
# second look at an input whose allocations did not all go), then searches.
files=0
for d in ${seeds[@]+"${seeds[@]}"}; do
  files=$((files + $(find "$d" -type f -size +0 | wc -l)))
done
total=$((1 + files + searched))
log="$found.log"
status=0
"$program" "-runs=$total" "${options[@]}" "$found" ${seeds[@]+"${seeds[@]}"} 2>&1 | tee "$log" || status=$?
[ $status = 0 ] || exit $status
inited=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$log" | tail -1)
done_runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
if [ -z "$inited" ] || [ -z "$done_runs" ] || [ "$inited" -le "$files" ] || [ "$done_runs" != "$total" ]; then
  echo "fuzz_course.sh: ran ${done_runs:-none} of the course's $total inputs (the $files seeds replayed by" \
       "input ${inited:-none}); the time cap cut it, or a seed was not read" >&2
  exit 1
fi
echo "fuzz_course.sh: $files seeds replayed whole, then $((done_runs - inited)) inputs searched"

#!/usr/bin/env bash
# Runs the built tests as if the day were at other hours, and in another time zone: a test whose
# result follows the clock (the demo's history is dated from today, the client hands only the
# last day's filled-in history to an open page) shows up red at some hours only.
#   scripts/clock_check.sh [--hours "00:20 08:20 12:00 17:59"] [--zone Asia/Shanghai] [--jobs N]
# Needs a built ./build (QV_BUILD_DIR) and libfaketime (apt package faketime). The clock is
# shifted by one offset for every process of a run, the monotonic clock with it (sleeps and
# timeouts keep their length). A baseline run under the library with no shift comes first: a
# test red there too is red by the library, not by the hour. Logs go to build/clock-check/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/config.sh
hours="00:20 08:20 12:00 17:59"
zone=Asia/Shanghai
jobs=$(($(nproc) * 2))
while [ $# -gt 0 ]; do
  case "$1" in
    --hours) hours=$2; shift 2 ;;
    --zone) zone=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "usage: $0 [--hours LIST] [--zone TZ] [--jobs N]" >&2; exit 2 ;;
  esac
done
lib=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -1)
[ -n "$lib" ] || { echo "libfaketime not found (apt install faketime)" >&2; exit 2; }
logs="$PWD/$build/clock-check"
mkdir -p "$logs"
# One run: its name, then the environment it runs in.
run() {
  local name=$1
  shift
  (cd "$build" && env "$@" ctest -j "$jobs" --timeout 300 --output-on-failure >"$logs/$name.log" 2>&1) || true
  printf '%-12s %s\n' "$name" "$(sed -n '/tests FAILED/,$p' "$logs/$name.log" | grep -E '^\s+[0-9]+ - ' |
    awk '{print $3}' | tr '\n' ' ')"
}
echo "red tests per run (none: all passed)"
run baseline LD_PRELOAD="$lib" FAKETIME=+0s
for h in $hours; do
  now=$(date +%s)
  at=$(date -d "today $h" +%s)
  [ "$at" -gt "$now" ] || at=$(date -d "tomorrow $h" +%s)
  run "at-$h" LD_PRELOAD="$lib" FAKETIME="+$((at - now))s"
done
run "zone" TZ="$zone"

#!/usr/bin/env bash
# Sets up, builds and runs every test. Build folder: ./build (override with QV_BUILD_DIR).
# QV_PHASES (default "setup fuzz build test") picks phases; QV_PHASE_LOG=file appends
# "phase wall user system" in seconds for each phase run (used by scripts/buildstats.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase.sh
source scripts/config.sh
jobs=$(nproc)
# The fuzz targets are built with clang and libFuzzer in a build of their own; the normal
# build's tests then run them for a bounded number of inputs.
fuzz=0
case " ${QV_PHASES:-fuzz} " in *" fuzz "*) command -v clang++ >/dev/null && fuzz=1 ;; esac
fuzzdir=""
[ $fuzz = 1 ] && fuzzdir="$PWD/$build-fuzz/fuzz"
# Steps joined with && : inside a timed phase a failing step must still end the phase.
setup() {
  bash scripts/setup.sh &&
    if [ $fuzz = 1 ]; then
      cmake -S . -B "$build-fuzz" "${gen[@]}" "${flags[@]}" -DQV_FUZZ_BUILD=ON >/dev/null
    fi
}
normal_build() {
  qv_configure -DQV_FUZZ_BIN_DIR="$fuzzdir" &&
    cmake --build "$build" -j "$jobs"
}
phase setup setup
[ $fuzz = 1 ] && phase fuzz cmake --build "$build-fuzz" -j "$jobs" --target qv_fuzzers
phase build normal_build
# Twice as many tests as cores: nearly half of a test's time goes to waiting (its servers, timers,
# child processes), so with one test a core the cores sit idle for as long.
phase test bash -c "cd '$build' && ctest --output-on-failure -j '$((jobs * 2))' --timeout 300"

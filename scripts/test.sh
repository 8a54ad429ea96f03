#!/usr/bin/env bash
# Sets up, builds and runs every test. Build folder: ./build (override with QV_BUILD_DIR).
# QV_PHASES (default "setup fuzz build test") picks phases; QV_PHASE_LOG=file appends
# "phase wall user system" in seconds for each phase run (used by scripts/buildstats.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase.sh
build=${QV_BUILD_DIR:-build}
jobs=$(nproc)
# Relative paths and no hashed folder let one ccache serve every clone of the tree.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
# Line tables only: a fifth of the objects' size, so compiles, links and the cache move less.
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
       "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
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
      CC=clang CXX=clang++ cmake -S . -B "$build-fuzz" "${gen[@]}" "${flags[@]}" -DQV_FUZZ_BUILD=ON >/dev/null
    fi
}
normal_build() {
  cmake -S . -B "$build" "${gen[@]}" "${flags[@]}" -DQV_FUZZ_BIN_DIR="$fuzzdir" >/dev/null &&
    cmake --build "$build" -j "$jobs"
}
phase setup setup
[ $fuzz = 1 ] && phase fuzz cmake --build "$build-fuzz" -j "$jobs" --target qv_fuzzers
phase build normal_build
phase test bash -c "cd '$build' && ctest --output-on-failure -j '$jobs' --timeout 300"

#!/usr/bin/env bash
# Sets up, builds and starts the client. Without a configured server it starts the local service first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${QV_BUILD_DIR:-build}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/QuorVane" "$@"

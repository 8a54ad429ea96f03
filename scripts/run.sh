#!/usr/bin/env bash
# Sets up, builds and starts the client. Without configured servers (no QV_INSTALL_SETTINGS and
# no QuorVane.ini beside the program) it starts the local demo service first, points the client
# at it over plain http, and stops the service when the client exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The test command's configuration, so that after it nothing here compiles again; only what
# this script starts is built, not the tests.
source scripts/config.sh
qv_configure
cmake --build "$build" -j "$(nproc)" --target qv_run

client="$build/bin/QuorVane"
if [[ -n "${QV_INSTALL_SETTINGS:-}" || -f "$build/bin/QuorVane.ini" ]]; then
  exec "$client" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-local.XXXXXX")
"$build/bin/qv-local-service" --folder "$work" >"$work/service.out" 2>"$work/service.err" &
service=$!
cleanup() {
  kill "$service" 2>/dev/null || true
  wait "$service" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

settings=""
for _ in $(seq 1 100); do
  settings=$(sed -n 's/^settings //p' "$work/service.out" 2>/dev/null || true)
  [[ -n "$settings" && -f "$settings" ]] && break
  if ! kill -0 "$service" 2>/dev/null; then
    echo "run.sh: the local service did not start:" >&2
    cat "$work/service.err" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ -z "$settings" ]]; then
  echo "run.sh: the local service wrote no settings file" >&2
  exit 1
fi
echo "run.sh: local demo service ready ($settings); demo account: lina / Demo@2026" >&2

status=0
QV_INSTALL_SETTINGS="$settings" "$client" http "$@" || status=$?
exit "$status"

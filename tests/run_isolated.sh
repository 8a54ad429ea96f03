#!/usr/bin/env bash
# Runs one test in a throw-away HOME and temporary folder, so no test touches the real user
# folders, and tests running side by side do not see each other's files (the running-client
# marks of the login, for one, live in the temporary folder).
set -u
xvfb=0
if [ "${1:-}" = "--xvfb" ]; then xvfb=1; shift; fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvtest.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
       XDG_CACHE_HOME="$tmp/home/.cache" XDG_RUNTIME_DIR="$tmp/run" QV_TEST_TMP="$tmp" TMPDIR="$tmp/tmp"
mkdir -p "$TMPDIR" "$HOME/Documents" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [ $xvfb = 1 ]; then
  unset QT_QPA_PLATFORM
  xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
else
  export QT_QPA_PLATFORM=offscreen
  "$@"
fi

#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what the root .clang-format makes of it, and
# names the files. `--fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
list() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.h' '*.hpp' '*.cpp' '*.cc'
  else
    find . -path ./build -prune -o \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0
  fi
}
if [ "${1:-}" = --fix ]; then
  list | xargs -0 -r -P "$(nproc)" -n 40 clang-format -i
  exit 0
fi
bad=$(list | xargs -0 -r -P "$(nproc)" -n 40 clang-format --dry-run 2>&1 | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "Files that do not match .clang-format (run scripts/check_format.sh --fix):"
  echo "$bad"
  exit 1
fi
echo "Every C++ file matches .clang-format."

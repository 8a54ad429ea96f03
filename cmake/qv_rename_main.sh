#!/bin/sh
# Compiler launcher of the folder test programs: compiles, then renames main() in the object to
# qv_test_main_<source file name>, so every test file keeps the main() it was written with and
# one program holds them all. Arguments: nm objcopy dispatcher-file-name compiler-command...
nm=$1 objcopy=$2 keep=$3
shift 3
"$@" || exit
obj= src=
while [ $# -gt 0 ]; do
  case $1 in
    -o) obj=$2; shift ;;
    -c) src=$2; shift ;;
  esac
  shift
done
base=${src##*/}
[ -n "$obj" ] && [ "$base" != "$keep" ] || exit 0
"$nm" -g --defined-only "$obj" | grep -q ' T main$' || exit 0
# The same name CMake's MAKE_C_IDENTIFIER gives the file name.
id=$(printf '%s' "$base" | sed 's/[^A-Za-z0-9_]/_/g; s/^[0-9]/_&/')
exec "$objcopy" --redefine-sym "main=qv_test_main_$id" "$obj"

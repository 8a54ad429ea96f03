#!/usr/bin/env bash
# Compiler launcher in front of ccache, so that one cache serves every clone of the tree. A
# precompiled header records the absolute paths of its clone, and so does the header CMake
# writes to include ours (cmake_pch.hxx): hashed as they are, every unit that uses them missed
# in a second clone. So the header is built without the cache and given a checksum beside it
# (<pch>.sum) of what it is made of, free of the clone's path, which ccache hashes instead of the
# header itself (pch_external_checksum); a unit that uses it loads it by -include-pch alone,
# without the textual -include of CMake's header, which clang does not need.
# Arguments: ccache compiler-command...
set -u
ccache=$1
shift
emit=0 pch="" depfile=""
args=("$@")
for ((i = 0; i < ${#args[@]}; ++i)); do
  case ${args[i]} in
    -emit-pch) emit=1 ;;
    -include-pch) pch=${args[i + 2]:-} ;;
    -MF) depfile=${args[i + 1]:-} ;;
  esac
done
if [ $emit = 1 ]; then
  "${args[@]}" || exit
  # What the header is made of: the command, the compiler, and the text of every file it read,
  # with the clone's folder taken out.
  root=${CCACHE_BASEDIR:-$PWD}
  out=""
  for ((i = 0; i < ${#args[@]}; ++i)); do [ "${args[i]}" = -o ] && out=${args[i + 1]}; done
  [ -n "$out" ] && [ -n "$depfile" ] || exit 0
  {
    printf '%s\n' "${args[@]//"$root"/}"
    "${args[0]}" --version
    sed -e 's/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | grep -v '^$' | while read -r f; do
      printf '%s ' "${f//"$root"/}"
      # CMake's header names ours by its absolute path.
      sed "s|$root||g" "$f" | sha256sum
    done
  } | sha256sum >"$out.sum.tmp" && mv "$out.sum.tmp" "$out.sum"
  exit
fi
if [ -n "$pch" ]; then
  kept=()
  for ((i = 0; i < ${#args[@]}; ++i)); do
    if [ "${args[i]}" = -Xclang ] && [ "${args[i + 1]:-}" = -include ] &&
       [ "${args[i + 3]:-}" = "${pch%.pch}" ]; then
      i=$((i + 3))
      continue
    fi
    kept+=("${args[i]}")
  done
  args=("${kept[@]}")
  export CCACHE_PCH_EXTSUM=true
fi
exec "$ccache" "${args[@]}"

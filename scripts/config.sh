# Sourced by scripts/test.sh and scripts/run.sh: the one configuration of their build
# folder. Whichever command runs first, the other finds every object up to date and every
# compile already in ccache, so both must agree on build type, flags, generator and the cache's
# settings. Sets `build`, `gen` and `flags`; `qv_configure [ARGS...]` configures.
build=${QV_BUILD_DIR:-build}
# Relative paths and no hashed folder let one ccache serve every clone of the tree.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
# Line tables only: a fifth of the objects' size, so compiles, links and the cache move less.
# clang, as in the fuzz build: it compiles the tree in two thirds of GCC's time, mostly because
# its precompiled header is read as needed where GCC's is loaded whole into every unit.
flags=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
       -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
       "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
qv_configure() {
  # A folder configured with another compiler starts anew: CMake would drop its cache itself,
  # and with it the options of this very call.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  cmake -S . -B "$build" "${gen[@]}" "${flags[@]}" "$@" >/dev/null
}

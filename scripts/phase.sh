# Sourced by scripts/test.sh and scripts/buildstats.sh: `phase NAME CMD...` runs CMD when NAME is
# one of $QV_PHASES (all when unset) and, with QV_PHASE_LOG set, appends
# "NAME wall user system" in seconds to that file.
# Child CPU time comes from the shell's own counters: `times` in a subshell would read zero.
phase_cpu() {  # prints "user system" seconds of the shell's finished children, from file $1
  awk 'NR==2 { split($0, a, /[ms ]+/); printf "%.2f %.2f", a[1]*60 + a[2], a[3]*60 + a[4] }' "$1"
}
phase() {
  local name=$1; shift
  if [ -n "${QV_PHASES:-}" ]; then
    case " $QV_PHASES " in *" $name "*) ;; *) return 0 ;; esac
  fi
  if [ -z "${QV_PHASE_LOG:-}" ]; then "$@"; return; fi
  local t0 c0 c1 f rc=0; f=$(mktemp)
  t0=$(date +%s.%N); times >"$f"; c0=$(phase_cpu "$f")
  "$@" || rc=$?
  times >"$f"; c1=$(phase_cpu "$f"); rm -f "$f"
  echo "$name $t0 $(date +%s.%N) $c0 $c1 $rc" |
    awk '{ printf "%s %.1f %.1f %.1f%s\n", $1, $3 - $2, $6 - $4, $7 - $5, $8 ? " failed" : "" }' >>"$QV_PHASE_LOG"
  return $rc
}

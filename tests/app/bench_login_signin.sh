#!/usr/bin/env bash
# By hand: tests/app/bench_login_signin.sh BUILD LABEL [SERVICE]
# One start of BUILD's program in a fresh home on an X server of its own against the demo service
# (SERVICE, default BUILD/bin/qv-local-service): the login window's resident memory and its mapped
# files named WebKit 3 s after it showed, then lina signs in through the window (typed by xdotool)
# and the time from the Return key to a visible window titled with the company's name, and what is
# mapped 2 s later. Prints one line.
set -u
build=$(cd "$1" && pwd); label=$2
svc=${3:-$build/bin/qv-local-service}
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-signin.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
$svc --folder "$work/svc" >"$work/service.out" 2>"$work/service.err" &
spid=$!
for _ in $(seq 100); do settings=$(sed -n 's/^settings //p' "$work/service.out" 2>/dev/null); [ -n "$settings" ] && [ -f "$settings" ] && break; sleep 0.1; done
h=$work/home; mkdir -p "$h/Documents" "$h/.config" "$h/run" "$h/tmp"; chmod 700 "$h/run"
env -i PATH="$PATH" DISPLAY="$DISPLAY" LANG=C.UTF-8 HOME="$h" XDG_CONFIG_HOME="$h/.config" XDG_RUNTIME_DIR="$h/run" TMPDIR="$h/tmp" \
  QT_XCB_GL_INTEGRATION=none QV_INSTALL_SETTINGS="$settings" "$build/bin/QuorVane" http >"$work/client.out" 2>&1 &
cpid=$!
win=""
for _ in $(seq 200); do win=$(xdotool search --onlyvisible --name "阔文软件" 2>/dev/null | head -1); [ -n "$win" ] && break; sleep 0.05; done
sleep 3
web=$(grep -c "WebKit" /proc/$cpid/maps)
rss=$(awk '/VmRSS/{print $2}' /proc/$cpid/status); anon=$(awk '/RssAnon/{print $2}' /proc/$cpid/status)
xdotool windowactivate --sync "$win" 2>/dev/null; xdotool windowfocus --sync "$win" 2>/dev/null
xdotool mousemove --window "$win" 250 245 click 1; sleep 0.3; xdotool type --delay 30 "lina"; sleep 0.3; xdotool key Tab; sleep 0.3; xdotool type --delay 30 "Demo@2026"; sleep 0.3
t0=$(date +%s%N); xdotool key Return
main=""
for _ in $(seq 150); do main=$(xdotool search --onlyvisible --name "星河协同科技有限公司" 2>/dev/null | head -1); [ -n "$main" ] && break; sleep 0.02; done
t1=$(date +%s%N)
sleep 2
web2=$(grep -c "WebKit" /proc/$cpid/maps 2>/dev/null)
mod=$(grep -c "quorvane-workplace" /proc/$cpid/maps 2>/dev/null)
startline=$(grep -rh "workplace module loaded" "$h" 2>/dev/null | tail -1)
echo "$label login_window=${win:+yes} rss_kib=$rss anon_kib=$anon webkit_maps_at_login=$web main_window=${main:+yes} signin_to_main_ms=$(( (t1-t0)/1000000 )) webkit_maps_after=$web2 module_maps=$mod alive=$(kill -0 $cpid 2>/dev/null && echo yes || echo no) log='${startline}'"
kill $cpid 2>/dev/null; sleep 1; kill -9 $cpid 2>/dev/null; kill $spid $xpid 2>/dev/null; wait 2>/dev/null
rm -rf "$work"

#!/usr/bin/env bash
# Runs one test in a throw-away HOME and temporary folder, so no test touches the real user
# folders, and tests running side by side do not see each other's files (the running-client
# marks of the login, for one, live in the temporary folder).
# --fixed: the same addresses and hash seed every run, where the system lets a process turn its
# address randomisation off: a fuzz target's course hangs on them, and one seed then takes the
# same course on every run of the suite.
set -u
# Each test in an IPC namespace of its own, where the system allows it: System V keys come from
# the low bits of a key file's inode, so tests running side by side met each other's segments and
# semaphores now and then (and one test's clean-up could remove another's). Everything the
# namespace held goes with its last process.
if [ -z "${QV_TEST_IPC_PRIVATE:-}" ] && unshare --ipc true 2>/dev/null; then
  export QV_TEST_IPC_PRIVATE=1
  exec unshare --ipc "$0" "$@"
fi
xvfb=0
fixed=0
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) xvfb=1; shift ;;
    --fixed) fixed=1; shift ;;
    *) break ;;
  esac
done
if [ $fixed = 1 ]; then
  export QT_HASH_SEED=0
  if setarch "$(uname -m)" -R true 2>/dev/null; then set -- setarch "$(uname -m)" -R "$@"; fi
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvtest.XXXXXX")
# A client killed by its test leaves its System V segment and semaphore behind, and once the key
# files go with the folder nothing can find them again; they pile up over runs, and since a key is
# made from a key file's inode, a new client's key then meets an old one now and then. So the
# segments and semaphores of our key files go too, unless a process still alive made them.
release_ipc() {
  local f ino dev key id cpid
  for f in "$TMPDIR"/qipc_sharedmemory_* "$TMPDIR"/qipc_systemsem_*; do
    [ -e "$f" ] || continue
    read -r ino dev < <(stat -c '%i %d' "$f") || continue
    key=$(printf '0x%08x' $(( (0x51 << 24) | ((dev & 0xff) << 16) | (ino & 0xffff) )))
    case "$f" in
      */qipc_sharedmemory_*)
        id=$(ipcs -m | awk -v k="$key" '$1 == k {print $2}')
        [ -n "$id" ] || continue
        cpid=$(ipcs -m -p | awk -v i="$id" '$1 == i {print $3}')
        if [ -z "$cpid" ] || ! kill -0 "$cpid" 2>/dev/null; then ipcrm -m "$id" 2>/dev/null; fi ;;
      *)
        ipcrm -S "$key" 2>/dev/null ;;
    esac
  done
  return 0
}
auth=""
trap 'release_ipc; rm -rf "$tmp"; [ -z "$auth" ] || rm -f "$auth"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
       XDG_CACHE_HOME="$tmp/home/.cache" XDG_RUNTIME_DIR="$tmp/run" QV_TEST_TMP="$tmp" TMPDIR="$tmp/tmp"
mkdir -p "$TMPDIR" "$HOME/Documents" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [ $xvfb = 1 ]; then
  unset QT_QPA_PLATFORM
  # xvfb-run hands the server its authority file unquoted: that file needs a path without blanks,
  # whatever the machine's temporary folder is called.
  case "$tmp" in
    *[[:space:]]*) auth=$(mktemp /tmp/qvxauth.XXXXXX) ;;
    *) auth="$tmp/xauthority"; : >"$auth" ;;
  esac
  xvfb-run -a -f "$auth" -s "-screen 0 1280x1024x24" "$@"
else
  export QT_QPA_PLATFORM=offscreen
  "$@"
fi

#!/bin/sh
# Stands in for the audio player: records its arguments, one per line, and plays for a while
# when the file name asks for it.
for a in "$@"; do printf '%s\n' "$a" >> "$QV_FAKE_PLAYER_LOG"; done
printf -- '--\n' >> "$QV_FAKE_PLAYER_LOG"
case "$3" in *long*) exec sleep 20 ;; esac
exit 0

#!/usr/bin/env bash
# The real program with no display to open a window on: it ends at once,
# failing, with one line on stderr, and writes no file.
source "$(dirname "$0")/../window/lib.sh"

make_play_folder
started=$(date +%s%N)
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$zorblats" 2>"$work/stderr.txt") || status=$?
took_ms=$((($(date +%s%N) - started) / 1000000))
[ "$status" != 124 ] || fail "the game did not end without a display"
[ "$status" != 0 ] || fail "the game ended with status 0 without a display"
[ "$status" -lt 128 ] || fail "the game died of signal $((status - 128))"
[ "$took_ms" -lt 3000 ] || fail "the game took ${took_ms} ms to give up"
[ "$(wc -l <"$work/stderr.txt")" = 1 ] || fail "stderr is not one line: $(cat "$work/stderr.txt")"
grep -q '^zorblats: .*display' "$work/stderr.txt" || fail "stderr does not say why: $(cat "$work/stderr.txt")"
[ ! -e "$work/zorblats0.dat" ] || fail "a high-score file was written without a display"
echo "1 passed, 0 failed"

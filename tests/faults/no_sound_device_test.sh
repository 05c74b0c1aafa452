#!/usr/bin/env bash
# The real program where no sound device answers: it plays silent after one
# line on stderr, and ends as usual.
source "$(dirname "$0")/../window/lib.sh"
# Leave SDL its own choice of device, as a player's start does.
unset SDL_AUDIODRIVER
if [ -e /dev/snd ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/pipewire-0" ]; then
    echo "a sound device may answer on this machine" >&2
    exit 77
fi

make_play_folder
start_game
screenshot_when_drawn "$work/title.png" 32 4 43 23
hold_key s 0.3
sleep 1
kill -0 "$game_pid" || fail "the game ended while silent"
hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
[ "$(cat "$work/stderr.txt")" = "zorblats: no sound device; playing silent" ] ||
    fail "stderr is not the one line: $(cat "$work/stderr.txt")"
[ "$(stat -c %s "$work/zorblats0.dat")" = 20 ] || fail "no high score was saved"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# The desktop going away under a running game: the session's SIGHUP, the
# window's client killed or the window destroyed by another program, the X
# server ending. Each time the game ends within a few seconds and saves.
# It starts without a high-score file, so the file holds 0 until a save
# writes the panel's 500: a 500 proves that the save ran.
source "$(dirname "$0")/../window/lib.sh"

saved() {
    [ "$(od -An -tu4 -N4 "$work/zorblats0.dat" | tr -d ' ')" = 500 ]
}

# what, and how the desktop goes
rows=(
    "SIGHUP|kill -HUP \$game_pid"
    "xdotool windowkill|xdotool windowkill \$window"
    "xdotool windowclose|xdotool windowclose \$window"
    "SIGTERM, as before|kill -TERM \$game_pid"
)
for row in "${rows[@]}"; do
    IFS='|' read -r what how <<<"$row"
    fresh_play_folder
    start_game
    screenshot_when_drawn "$work/title.png" 32 4 43 23
    eval "$how"
    wait_for_exit 5
    [ "$exit_status" = 0 ] || fail "$what: the game ended with status $exit_status: $(cat "$work/stderr.txt")"
    saved || fail "$what: the high score was not saved"
done

# The X server itself ends: one of our own, which nothing else uses.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -t 10 -u "$display_fd" number || fail "the private X server did not start"
exec {display_fd}>&-
trap 'kill "$server" 2>/dev/null || true; cleanup' EXIT
fresh_play_folder
DISPLAY=:$number start_game
DISPLAY=:$number screenshot_when_drawn "$work/title.png" 32 4 43 23
kill "$server"
wait_for_exit 5
[ "$exit_status" = 0 ] || fail "X server ended: the game ended with status $exit_status: $(cat "$work/stderr.txt")"
saved || fail "X server ended: the high score was not saved"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# The window losing the focus to another: the game stands still until it has
# the focus again, then goes on.
source "$(dirname "$0")/../window/lib.sh"

make_play_folder
start_game
screenshot_when_drawn "$work/title.png" 32 4 43 23

# Frames differ while the game runs: the star field scrolls a pixel a frame.
changes() {  # seconds between two screenshots
    screenshot "$work/a.png"
    sleep "$1"
    screenshot "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
[ "$(changes 0.3)" != 0 ] || fail "the game stood still with the focus"

xmessage -geometry +0+0 "elsewhere" &
other=$!
other_window=$(timeout 10 xdotool search --sync --limit 1 --class Xmessage) || fail "no second window"
xdotool windowfocus --sync "$other_window"
sleep 0.3
[ "$(changes 0.5)" = 0 ] || fail "the game went on without the focus"
kill -0 "$game_pid" || fail "the game ended when it lost the focus"

xdotool windowfocus --sync "$window"
sleep 0.3
[ "$(changes 0.3)" != 0 ] || fail "the game did not go on with the focus back"
kill "$other" 2>/dev/null || true
hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
echo "1 passed, 0 failed"

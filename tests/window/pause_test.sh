#!/usr/bin/env bash
# The pause: P holds the picture still until every key is up and then a new
# key comes; a key held through P, or pressed while another is held, does not end it.
source "$(dirname "$0")/lib.sh"

start_play

# Paused at once, long before the formation's first shots could reach the cannon.
xdotool keydown Right
hold_key p 0.2
sleep 0.3
screenshot "$work/paused.png"

stays_paused() {  # what happened since the pause began
    sleep 0.4
    screenshot "$work/now.png"
    same_picture "$work/paused.png" "$work/now.png" || fail "the pause ended: $1"
}
stays_paused "P let go, Right still held"
hold_key x 0.2
stays_paused "X pressed and let go while Right was held"
xdotool keyup Right
stays_paused "the last key let go"

hold_key x 0.2
sleep 0.3
screenshot "$work/resumed.png"
same_picture "$work/paused.png" "$work/resumed.png" && fail "a new key after all were up did not end the pause"

hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
echo "1 passed, 0 failed"

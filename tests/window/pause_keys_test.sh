#!/usr/bin/env bash
# The pause in play: the Kana keys of a Japanese keyboard neither end it nor
# count as held, so another key ends it even while one of them is down.
source "$(dirname "$0")/lib.sh"

start_play

# The stars scroll a pixel a frame: while paused, the picture stands still.
still() {  # seconds
    screenshot "$work/a.png"
    sleep "$1"
    screenshot "$work/b.png"
    same_picture "$work/a.png" "$work/b.png"
}

# Pauses play; a lost cannon (no pause outside play) is continued first.
pause() {
    for _ in 1 2 3; do
        hold_key p 0.2
        sleep 0.2
        still 0.4 && return 0
        hold_key s 0.2
        sleep 0.5
    done
    fail "P did not pause play"
}

pause
for key in Hiragana_Katakana Katakana Hiragana; do
    hold_key "$key" 0.2
    still 0.3 || fail "$key ended the pause"
done
hold_key x 0.2
still 0.3 && fail "X did not end the pause"

# The pause first waits for every key to be let go: the Kana key down from
# before P must not keep it waiting.
xdotool keydown Hiragana_Katakana
pause
hold_key x 0.2
still 0.3 && fail "with the Kana key down, X did not end the pause: the key counts as held"
xdotool keyup Hiragana_Katakana

hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
echo "1 passed, 0 failed"

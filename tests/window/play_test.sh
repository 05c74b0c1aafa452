#!/usr/bin/env bash
# A player's session: the title, S, the intro, play with the keys, Esc.
source "$(dirname "$0")/lib.sh"

make_play_folder
start_game

read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[ "$width" = 640 ] && [ "$height" = 448 ] || fail "the window is ${width}x${height}, not 640x448"

screenshot_when_drawn "$work/title.png" 32 4 43 23
start_x=$(cannon_left "$work/title.png")
[ "$start_x" -ge 296 ] && [ "$start_x" -lt 310 ] || fail "no cannon at its start place on the title ($start_x)"
title_left=$(formation_left "$work/title.png")
near "$title_left" 100 || fail "the formation does not stand at its start ($title_left)"
drawn "$work/title.png" 200 350 240 24 || fail "no prompt on the title"

s_pressed=$(date +%s%N)
hold_key s 0.3
sleep 1
screenshot "$work/intro.png"
drawn "$work/intro.png" 200 350 240 24 && fail "the prompt still shows during the intro"
near "$(formation_left "$work/intro.png")" "$title_left" || fail "the formation moved during the intro"

# Play begins about six seconds after S: the formation then marches off its place.
wait_for_march "$title_left"
intro_ms=$((($(date +%s%N) - s_pressed) / 1000000))
[ "$intro_ms" -ge 6000 ] || fail "play began only ${intro_ms} ms after S"

# The formation's fire may take the cannon at any moment: then S continues and the step is tried again.
continue_if_lost() {
    screenshot "$work/look.png"
    [ "$(cannon_left "$work/look.png")" -ge 0 ] && return 0
    hold_key s 0.2
    sleep 0.5
}

moves() {  # key, +1 or -1
    screenshot "$work/before.png"
    local before after
    before=$(cannon_left "$work/before.png")
    hold_key "$1" 0.4
    screenshot "$work/after.png"
    after=$(cannon_left "$work/after.png")
    [ "$before" -ge 0 ] && [ "$after" -ge 0 ] && [ $((($after - $before) * $2)) -gt 12 ]
}

fires() {
    local seen=1
    xdotool keydown z
    for look in 1 2 3; do
        screenshot "$work/fired.png"
        [ "$(colour_pixels "$work/fired.png" '#40FFFF')" -ge 20 ] && { seen=0; break; }
    done
    xdotool keyup z
    return $seen
}

tries() {
    for attempt in 1 2 3; do
        continue_if_lost
        "$@" && return 0
    done
    return 1
}

tries moves Left -1 || fail "Left does not move the cannon"
tries moves Right 1 || fail "Right does not move the cannon"
tries fires || fail "no shot rose from the cannon"

hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
[ "$(stat -c %s "$work/zorblats0.dat")" = 20 ] || fail "the high-score file is not one 20-byte record"
echo "1 passed, 0 failed"

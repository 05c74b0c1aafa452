#!/usr/bin/env bash
# Cannons lost: "continue" while a life is left and S plays on, "GAME OVER"
# after the last, and S back to the title with a new game.
source "$(dirname "$0")/lib.sh"

start_play

# The cannon stands at its place and the formation's fire takes it sooner or
# later: each miss screen is waited for, not timed.
wait_for_miss() {  # its number
    for _ in $(seq 100); do
        screenshot "$work/miss$1.png"
        [ -n "$(text_box "$work/miss$1.png" 300)" ] && return 0
        sleep 0.2
    done
    fail "no miss screen for cannon $1"
}

# "GAME OVER" in capitals runs nearly as wide as the prompt below it,
# "continue" about two thirds of it.
for miss in 1 2; do
    wait_for_miss $miss
    width=$(text_width_by_prompt "$work/miss$miss.png" 300)
    [ "$width" -lt 83 ] || fail "miss $miss, with a life left, does not read \"continue\" ($width)"
    # Shots still falling would take the next cannon at once, perhaps while S
    # is still held: S only once they have fallen past the bottom.
    for _ in $(seq 25); do
        screenshot "$work/falling.png"
        [ "$(colour_pixels "$work/falling.png" '#FFFF40')" = 0 ] && break
        sleep 0.2
    done
    hold_key s 0.1
    # A continue plays on at once from where the formation stands.
    wait_for_march "$(formation_left "$work/miss$miss.png")" 10
done
wait_for_miss 3
width=$(text_width_by_prompt "$work/miss3.png" 300)
[ "$width" -ge 83 ] || fail "the last miss does not read \"GAME OVER\" ($width)"
hold_key s 0.1

# The title of a new game; S, held on entering it, has started the intro, so no prompt shows.
sleep 0.3
screenshot "$work/new_game.png"
[ -z "$(text_box "$work/new_game.png" 300)" ] || fail "the game-over text stays after S"
[ "$(grey_pixels "$work/new_game.png" 0 0 640 30)" = "$(grey_pixels "$work/title.png" 0 0 640 30)" ] ||
    fail "the panel does not show a new game as on the first title"
new_x=$(cannon_left "$work/new_game.png")
[ "$new_x" -ge 296 ] && [ "$new_x" -lt 310 ] || fail "no cannon at its start place after the game over ($new_x)"
sleep 0.5
screenshot "$work/intro.png"
for look in new_game intro; do
    near "$(formation_left "$work/$look.png")" "$title_left" || fail "the formation does not stand at its start"
done

hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "the game ended with status $exit_status"
echo "1 passed, 0 failed"

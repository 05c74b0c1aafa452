#!/usr/bin/env bash
# SIGTERM or SIGINT while a message box shows ends the game at once, and the
# box's own process with it; the next start plays. Nothing is lost: the
# load error leaves nothing to save, the save error has already failed.
source "$(dirname "$0")/../window/lib.sh"

# what, the signal, what is wrong in the play folder, and what brings the box up
rows=(
    "SIGTERM on the load error|TERM|rm \$work/zorblats4.dat|:"
    "SIGINT on the load error|INT|rm \$work/zorblats4.dat|:"
    "SIGTERM on the save error|TERM|mkdir \$work/zorblats0.dat|screenshot_when_drawn \$work/title.png 32 4 43 23; hold_key Escape 0.3"
)
for row in "${rows[@]}"; do
    IFS='|' read -r what signal wrong bring <<<"$row"
    fresh_play_folder
    eval "$wrong"
    start_game
    eval "$bring"
    find_box "$what"
    box_process=$(pgrep -P "$game_pid" || true)
    [ -n "$box_process" ] || fail "$what: the box has no process of its own to watch"
    kill -"$signal" "$game_pid"
    wait_for_exit 3
    [ "$exit_status" = $((128 + $(kill -l "$signal"))) ] || fail "$what: the game ended with status $exit_status"
    for _ in $(seq 20); do
        kill -0 "$box_process" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$box_process" 2>/dev/null || fail "$what: the box's process outlived the game"
    [ -z "$(xwininfo -root -tree | awk '/"MESSAGE"/')" ] || fail "$what: the box stayed on the screen"

    # The next start is not refused by anything the first one left.
    fresh_play_folder
    start_game
    quit_from_title
    [ "$exit_status" = 0 ] || fail "$what: the next start ended with status $exit_status"
done
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# The real program started with its standard streams closed, as some
# launchers do: it plays and saves, or shows the load error's box, as with
# them open. Without a sound device named, the game has a line to write on
# stderr while its X connection is open, where a closed stderr would let
# that connection take descriptor 2.
source "$(dirname "$0")/../window/lib.sh"
unset SDL_AUDIODRIVER

# what, and the redirections that close the streams
rows=(
    "stdout and stderr closed|>&- 2>&-"
    "all three closed|<&- >&- 2>&-"
)
for row in "${rows[@]}"; do
    IFS='|' read -r what closing <<<"$row"

    fresh_play_folder
    (cd "$work" && eval "exec \"\$zorblats\" $closing") &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --limit 1 --name '^ZORBLATS$') || fail "$what: no window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    quit_from_title
    [ "$exit_status" = 0 ] || fail "$what: the game ended with status $exit_status"
    [ "$(od -An -tu4 -N4 "$work/zorblats0.dat" | tr -d ' ')" = 500 ] || fail "$what: the high score was not saved"

    # A missing sound: the cause's line goes nowhere, the box still shows.
    fresh_play_folder
    rm "$work/zorblats3.dat"
    (cd "$work" && eval "exec \"\$zorblats\" $closing") &
    game_pid=$!
    find_box "$what, a sound missing"
    close_box
    wait_for_exit 5
    [ "$exit_status" = 1 ] || fail "$what, a sound missing: the game ended with status $exit_status"
done
echo "1 passed, 0 failed"

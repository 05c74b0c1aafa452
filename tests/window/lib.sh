# Shared steps of the real-window tests: an X server, a folder to play in,
# the game's window, keys held through XTEST, and looks at the screen.
# Each test script is called as: script ZORBLATS MAKE_SOUNDS
set -euo pipefail

zorblats=$(realpath "${1:?the game program}")
make_sounds=$(realpath "${2:?the sound maker}")

# Every test gets an X server of its own unless one was given.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
game_pid=
# KEEP_WORK=1 keeps the folder, screenshots and all, to look at after a failure.
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

make_play_folder() {
    "$make_sounds" "$work" >/dev/null
}

# Starts the game in the play folder; sets game_pid and window.
start_game() {
    (cd "$work" && exec "$zorblats" 2>"$work/stderr.txt") &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --limit 1 --name '^ZORBLATS$') || fail "no window appeared"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# Waits up to $1 seconds for the game to end; sets exit_status.
wait_for_exit() {
    local tenths=$(($1 * 10))
    while kill -0 "$game_pid" 2>/dev/null && [ $tenths -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
    exit_status=0
    wait "$game_pid" || exit_status=$?
    game_pid=
}

hold_key() {  # key, seconds
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

screenshot() {  # file
    import -window "$window" "$1"
}

# The mean brightness (0..1) of a rectangle of a screenshot: file, x, y, width, height.
brightness() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# Takes screenshots until the rectangle is drawn, for at most 10 s: file, x, y, width, height.
screenshot_when_drawn() {
    for _ in $(seq 50); do
        screenshot "$1"
        drawn "$@" && return 0
        sleep 0.2
    done
    fail "nothing drawn at $2,$3 after 10 s"
}

# How many pixels of a screenshot have exactly this colour: file, colour.
colour_pixels() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -colorspace Gray \
        -format "%[fx:round(mean * w * h)]" info:
}

# True when the rectangle holds a picture rather than sparse stars.
drawn() {
    awk -v b="$(brightness "$@")" 'BEGIN { exit !(b > 0.08) }'
}

# The left end of the longest lit run along the cannon's base row: where the cannon stands.
cannon_left() {  # file
    convert "$1" -crop 640x1+0+442 +repage txt:- | awk -F'[ ,:]+' '
        NR > 1 { lit = ($0 !~ /#000000/) }
        NR > 1 && lit  { if (run == 0) start = $1; run++; if (run > best) { best = run; bestStart = start } }
        NR > 1 && !lit { run = 0 }
        END { print (best >= 20 ? bestStart : -1) }'
}

# The leftmost column the formation lights, averaged over its rows so stray stars don't count.
formation_left() {  # file
    convert "$1" -crop 640x300+0+40 +repage -colorspace Gray -scale 640x1! txt:- | awk -F'[ ,:()]+' '
        NR > 1 && !found && $4 > 0.05 * 255 { left = $1; found = 1 }
        END { print (found ? left : -1) }'
}

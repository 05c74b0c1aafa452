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
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true  # it may still be writing into the folder
    fi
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

# The play folder emptied of what an earlier row left, then made afresh.
fresh_play_folder() {
    rm -rf "${work:?}"/*
    make_play_folder
}

# Starts the game in the play folder, through the command given if any;
# sets game_pid and window.
start_game() {
    (cd "$work" && exec "$@" "$zorblats" 2>"$work/stderr.txt") &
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

record() {  # the high score, the reserved bytes' value in hex: one record on stdout
    local value=$(($1 & 0xffffffff)) byte
    for byte in $((value & 255)) $((value >> 8 & 255)) $((value >> 16 & 255)) $((value >> 24 & 255)); do
        printf "\\x$(printf %02x "$byte")"
    done
    for _ in $(seq 16); do printf "\\x$2"; done
}

# Waits up to 10 s for the "MESSAGE" box; sets box. The game must not end first.
find_box() {  # what is tried, for the failure's words (may be left out)
    box=
    for _ in $(seq 100); do
        box=$(xwininfo -root -tree | awk '/"MESSAGE"/ {print $1; exit}')
        [ -n "$box" ] && return 0
        kill -0 "$game_pid" 2>/dev/null ||
            fail "${1:+$1: }the game ended without a box: $(cat "$work/stderr.txt" 2>/dev/null)"
        sleep 0.1
    done
    fail "${1:+$1: }no message box"
}

# The box stands alone: no window manager would tie it to the game's window.
box_has_no_owner() {
    xprop -id "$box" WM_TRANSIENT_FOR | grep -q 'not found'
}

close_box() {
    xdotool windowfocus --sync "$box" key --clearmodifiers Return 2>/dev/null || xdotool key Return
}

# Waits for the title, holds Esc and waits for the end; sets exit_status.
quit_from_title() {
    screenshot_when_drawn "$work/title.png" 32 4 43 23
    hold_key Escape 0.3
    wait_for_exit 10
}

# The game ended well and said nothing: what was tried.
ended_cleanly() {
    [ "$exit_status" = 0 ] || fail "$1: the game ended with status $exit_status"
    [ ! -s "$work/stderr.txt" ] || fail "$1: stderr says $(cat "$work/stderr.txt")"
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

# Within 8 pixels of each other (the wings' two frames differ in width).
near() { [ $(($1 - $2)) -ge -8 ] && [ $(($1 - $2)) -le 8 ]; }

# Takes screenshots until the formation no longer stands where it stood, at
# most so many times (by default for about 10 s): play has begun, or goes on.
wait_for_march() {  # the formation's left where it stood, [screenshots]
    for _ in $(seq "${2:-50}"); do
        screenshot "$work/play.png"
        near "$(formation_left "$work/play.png")" "$1" || return 0
        sleep 0.2
    done
    fail "the formation never began to march"
}

# Starts the game, presses S on its title and waits for play. The title's
# screenshot stays in $work/title.png, the formation's left on it in title_left.
start_play() {
    make_play_folder
    start_game
    screenshot_when_drawn "$work/title.png" 32 4 43 23
    title_left=$(formation_left "$work/title.png")
    hold_key s 0.3
    wait_for_march "$title_left"
}

# The plain grey pixels of a rectangle, one "x y" a line: the texts and the
# panel are plain grey, while stars are bluish and shots and aliens coloured.
grey_pixels() {  # file, x, y, width, height
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage txt:- | awk -F'[ ,:()]+' -v x0="$2" -v y0="$3" '
        NR > 1 && $3 == $4 && $4 == $5 && $3 >= 90 { print $1 + x0, $2 + y0 }'
}

# The box of the text drawn from y, as "left top right bottom pixels", or
# nothing when no text is there.
text_box() {  # file, y
    grey_pixels "$1" 0 $(($2 - 4)) 640 36 | awk '
        {
            if (!n || $1 < l) l = $1
            if (!n || $1 > r) r = $1
            if (!n || $2 < t) t = $2
            if (!n || $2 > b) b = $2
            n++
        }
        END { if (n) print l, t, r, b, n }'
}

# The width of the text drawn from y, in hundredths of the prompt's width below
# it ("push [S] key" at 350), so that no font's own sizes count; 0 when none.
text_width_by_prompt() {  # file, y
    local text prompt
    text=$(text_box "$1" "$2")
    prompt=$(text_box "$1" 350)
    [ -n "$text" ] && [ -n "$prompt" ] || { echo 0; return; }
    read -r tl _ tr _ _ <<<"$text"
    read -r pl _ pr _ _ <<<"$prompt"
    echo $(((tr - tl) * 100 / (pr - pl)))
}

# True when two screenshots show the very same picture.
same_picture() {  # file, file
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

#!/usr/bin/env bash
# The real program with a bad sound in one of its six places: the load error's
# box before any frame, one line naming the file, a failing exit; and with
# every format the loader takes, one in each place: the title, and Esc.
source "$(dirname "$0")/../window/lib.sh"
fixtures=$(realpath "${3:?the sound fixtures}")

# Waits for the "MESSAGE" box; sets box.
find_box() {
    box=
    for _ in $(seq 50); do
        box=$(xwininfo -root -tree | awk '/"MESSAGE"/ {print $1; exit}')
        [ -n "$box" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended without a box"
        sleep 0.1
    done
    fail "no message box"
}

# place, what is put there, and how
rows=(
    "1|empty|cp $fixtures/empty.bin"
    "2|garbage|cp $fixtures/garbage.bin"
    "5|a cut-short Ogg|cp $fixtures/truncated.ogg"
    "6|a folder|mkdir"
)
for row in "${rows[@]}"; do
    IFS='|' read -r place what how <<<"$row"
    rm -rf "${work:?}"/*
    make_play_folder
    rm "$work/zorblats$place.dat"
    $how "$work/zorblats$place.dat"
    start_game
    find_box
    screenshot "$work/window.png"
    drawn "$work/window.png" 0 0 640 448 && fail "$what in place $place: a frame was drawn before the load error"
    xdotool windowfocus --sync "$box" key --clearmodifiers Return 2>/dev/null || xdotool key Return
    wait_for_exit 10
    [ "$exit_status" != 0 ] || fail "$what in place $place: the failed start ended with status 0"
    [ "$(wc -l <"$work/stderr.txt")" = 1 ] || fail "$what in place $place: stderr is not one line: $(cat "$work/stderr.txt")"
    grep -q "^zorblats: cannot load the sound zorblats$place.dat: " "$work/stderr.txt" ||
        fail "$what in place $place: stderr does not name the file: $(cat "$work/stderr.txt")"
done

# Every format, one in each place, the sixth as made.
rm -rf "${work:?}"/*
make_play_folder
cp "$fixtures/pcm16.wav" "$work/zorblats1.dat"
cp "$fixtures/float32.wav" "$work/zorblats2.dat"
cp "$fixtures/vorbis.ogg" "$work/zorblats3.dat"
cp "$fixtures/plain.mp3" "$work/zorblats4.dat"
cp "$fixtures/tagged.mp3" "$work/zorblats5.dat"
start_game
screenshot_when_drawn "$work/title.png" 32 4 43 23
hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "every format: the game ended with status $exit_status"
[ ! -s "$work/stderr.txt" ] || fail "every format: stderr says $(cat "$work/stderr.txt")"
echo "1 passed, 0 failed"

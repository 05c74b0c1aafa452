#!/usr/bin/env bash
# The real program with a bad sound in one of its six places: the load error's
# box, owned by no window, before any frame, one line naming the file, a
# failing exit; and with every format the loader takes, one in each place:
# the title, and Esc.
source "$(dirname "$0")/../window/lib.sh"
fixtures=$(realpath "${3:?the sound fixtures}")

# place, what is put there, and how
rows=(
    "1|empty|cp $fixtures/empty.bin"
    "2|garbage|cp $fixtures/garbage.bin"
    "5|a cut-short Ogg|cp $fixtures/truncated.ogg"
    "6|a folder|mkdir"
)
for row in "${rows[@]}"; do
    IFS='|' read -r place what how <<<"$row"
    fresh_play_folder
    rm "$work/zorblats$place.dat"
    $how "$work/zorblats$place.dat"
    start_game
    find_box "$what in place $place"
    screenshot "$work/window.png"
    drawn "$work/window.png" 0 0 640 448 && fail "$what in place $place: a frame was drawn before the load error"
    box_has_no_owner || fail "$what in place $place: the box is owned by a window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
    close_box
    wait_for_exit 10
    [ "$exit_status" != 0 ] || fail "$what in place $place: the failed start ended with status 0"
    [ "$(wc -l <"$work/stderr.txt")" = 1 ] || fail "$what in place $place: stderr is not one line: $(cat "$work/stderr.txt")"
    grep -q "^zorblats: cannot load the sound zorblats$place.dat: " "$work/stderr.txt" ||
        fail "$what in place $place: stderr does not name the file: $(cat "$work/stderr.txt")"
done

# Every format, one in each place, the sixth as made.
fresh_play_folder
cp "$fixtures/pcm16.wav" "$work/zorblats1.dat"
cp "$fixtures/float32.wav" "$work/zorblats2.dat"
cp "$fixtures/vorbis.ogg" "$work/zorblats3.dat"
cp "$fixtures/plain.mp3" "$work/zorblats4.dat"
cp "$fixtures/tagged.mp3" "$work/zorblats5.dat"
start_game
quit_from_title
ended_cleanly "every format"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# A missing sound file ends the start with the load error, before any frame.
source "$(dirname "$0")/lib.sh"

make_play_folder
rm "$work/zorblats4.dat"
start_game

find_box
screenshot "$work/window.png"
drawn "$work/window.png" 0 0 640 448 && fail "a game frame was drawn before the load error"
import -window "$box" "$work/box.png"
close_box
wait_for_exit 10
[ "$exit_status" != 0 ] || fail "a failed start ended with status 0"
grep -q "zorblats4.dat" "$work/stderr.txt" || fail "the error does not name the missing file"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# The real program, in a memory bound, with sound files that are not what
# they seem: each is refused at once with the load error's box and one line
# naming the cause, or plays; never a hang, an abort or a read without end.
source "$(dirname "$0")/../window/lib.sh"
fixtures=$(realpath "${3:?the sound fixtures}")
long_ogg=$(realpath "${4:?the long-sound maker}")

# A bound that holds the game with room to spare; what reads without end
# reaches it and aborts. 9 minutes of sound need more than the small bound.
bound=$((768 << 20))
small_bound=$((200 << 20))

start_bounded_game() {  # bytes
    (cd "$work" && exec prlimit --as="$1" "$zorblats" 2>"$work/stderr.txt") &
    game_pid=$!
}

long_sounds=$(mktemp -d)
trap 'rm -rf "$long_sounds"; cleanup' EXIT
"$long_ogg" 3600 "$long_sounds/hour.ogg"
"$long_ogg" 540 "$long_sounds/nine-minutes.ogg"
# MP3 frames stand alone: 4096 copies of a third of a second make 21 minutes.
cp "$fixtures/plain.mp3" "$long_sounds/long.mp3"
for _ in $(seq 12); do
    cat "$long_sounds/long.mp3" "$long_sounds/long.mp3" >"$long_sounds/twice.mp3"
    mv "$long_sounds/twice.mp3" "$long_sounds/long.mp3"
done

# what, how it is put in place 2, the memory bound, and the cause stderr gives
rows=(
    "a link to /dev/zero|ln -s /dev/zero|$bound|it is not a plain file"
    "a link to /dev/urandom|ln -s /dev/urandom|$bound|it is not a plain file"
    "a FIFO|mkfifo|$bound|it is not a plain file"
    "a 2.2 GB sparse WAV|cp $fixtures/pcm16.wav @ && truncate -s 2200M|$bound|it holds 2306867200 bytes"
    "an hour-long Ogg|cp $long_sounds/hour.ogg|$bound|it lasts 3600 s"
    "a 21-minute MP3|cp $long_sounds/long.mp3|$bound|it lasts 12[0-9][0-9] s"
    "a 9-minute Ogg beyond the memory|cp $long_sounds/nine-minutes.ogg|$small_bound|out of memory"
)
for row in "${rows[@]}"; do
    IFS='|' read -r what how limit cause <<<"$row"
    fresh_play_folder
    rm "$work/zorblats2.dat"
    place="$work/zorblats2.dat"
    eval "${how//@/$place} $place"
    start_bounded_game "$limit"
    find_box "$what"
    close_box
    wait_for_exit 10
    [ "$exit_status" = 1 ] || fail "$what: the failed start ended with status $exit_status"
    [ "$(wc -l <"$work/stderr.txt")" = 1 ] || fail "$what: stderr is not one line: $(cat "$work/stderr.txt")"
    grep -q "^zorblats: cannot load the sound zorblats2.dat: $cause" "$work/stderr.txt" ||
        fail "$what: stderr does not give the cause: $(cat "$work/stderr.txt")"
    [ "$(od -An -tu4 -N4 "$work/zorblats0.dat" | tr -d ' ')" = 0 ] || fail "$what: the record was touched"
done

# The nine minutes within the usual bound: they play.
fresh_play_folder
cp "$long_sounds/nine-minutes.ogg" "$work/zorblats2.dat"
start_bounded_game "$bound"
window=$(timeout 10 xdotool search --sync --limit 1 --name '^ZORBLATS$') || fail "9 minutes: no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
quit_from_title
[ "$exit_status" = 0 ] || fail "9 minutes: the game ended with status $exit_status: $(cat "$work/stderr.txt")"
[ "$(od -An -tu4 -N4 "$work/zorblats0.dat" | tr -d ' ')" = 500 ] || fail "9 minutes: the high score was not saved"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# A second copy started in the same folder while the first runs: it ends at
# once and silently, touching neither the high score nor the first copy,
# which plays on and saves as usual.
source "$(dirname "$0")/../window/lib.sh"

make_play_folder
printf '\xe1\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/zorblats0.dat"
before=$(stat -c '%Y %s %i' "$work/zorblats0.dat")
start_game
screenshot_when_drawn "$work/title.png" 32 4 43 23

status=0
(cd "$work" && timeout 5 "$zorblats" >"$work/second.out" 2>&1) || status=$?
[ "$status" != 124 ] || fail "the second copy did not end"
[ "$status" != 0 ] || fail "the second copy ended with status 0, as if it had run"
[ ! -s "$work/second.out" ] || fail "the second copy spoke: $(cat "$work/second.out")"
[ "$(stat -c '%Y %s %i' "$work/zorblats0.dat")" = "$before" ] || fail "the second copy touched the high-score file"
[ "$(xdotool search --name '^ZORBLATS$' | wc -l)" = 1 ] || fail "not exactly one game window"

# The first still runs: its stars scroll on.
xdotool windowfocus --sync "$window" 2>/dev/null || true
screenshot "$work/a.png"
sleep 0.3
screenshot "$work/b.png"
[ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" != 0 ] || fail "the first copy stood still"
hold_key Escape 0.3
wait_for_exit 10
[ "$exit_status" = 0 ] || fail "the first copy ended with status $exit_status"
[ "$(od -An -tu4 -N4 "$work/zorblats0.dat" | tr -d ' ')" = 4321 ] || fail "the high score 4321 was lost"
echo "1 passed, 0 failed"

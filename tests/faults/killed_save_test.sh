#!/usr/bin/env bash
# The real program killed in the middle of its save, at the flush of the new
# record: the old record stays whole, and the next run clears what the killed
# one left and saves as usual.
source "$(dirname "$0")/../window/lib.sh"
if ! strace -o /dev/null true 2>/dev/null; then
    echo "strace cannot trace here (not installed, or tracing refused)" >&2
    exit 77
fi

make_play_folder
record 700 ee >"$work/zorblats0.dat"

start_game strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:signal=KILL
quit_from_title
leftovers() { find "$work" -maxdepth 1 -name 'zorblats0.dat.*.tmp' -printf '%f\n'; }
[ -n "$(leftovers)" ] || fail "the kill did not come in the save: no temporary file was left"
cmp -s "$work/zorblats0.dat" <(record 700 ee) || fail "the save killed halfway changed the record"

start_game
quit_from_title
ended_cleanly "the next run"
[ -z "$(leftovers)" ] || fail "the next run left $(leftovers)"
cmp -s "$work/zorblats0.dat" <(record 700 00) || fail "the next run did not save"
echo "1 passed, 0 failed"

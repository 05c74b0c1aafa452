#!/usr/bin/env bash
# The real program's high-score file as a player may meet it: a FIFO by its
# name, a record the player may not read, a folder the player may not write.
# A file that cannot be used gives the save error's box, owned by no window,
# and says why on stderr; the record is kept, or written where it can be.
source "$(dirname "$0")/../window/lib.sh"
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "playing as another user needs root and setpriv" >&2
    exit 77
fi

# The player runs a copy of the program, since the tree it was built in may be
# closed to other users (a home folder of mode 0700, say).
player_copy=$(mktemp -d)
chmod 755 "$player_copy"
install -m 755 "$zorblats" "$player_copy/zorblats"
trap 'rm -rf "$player_copy"; cleanup' EXIT

# Starts the game as a user whom permission bits bind, as they bind a player.
start_game_as_player() {
    chmod 755 "$work"
    local zorblats=$player_copy/zorblats
    if [ -n "${XAUTHORITY:-}" ]; then
        install -m 644 "$XAUTHORITY" "$work/xauthority"
        start_game setpriv --reuid=65534 --regid=65534 --clear-groups env XAUTHORITY="$work/xauthority"
    else
        start_game setpriv --reuid=65534 --regid=65534 --clear-groups
    fi
}

# Esc on the title, then the save error's box; its stderr must hold each given part, a line each.
play_until_save_error() {  # what, parts of the stderr lines...
    local what=$1 line=0 part
    shift
    screenshot_when_drawn "$work/title.png" 32 4 43 23
    hold_key Escape 0.3
    find_box
    box_has_no_owner || fail "$what: the box is owned by a window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
    close_box
    wait_for_exit 10
    [ "$exit_status" = 1 ] || fail "$what: the game ended with status $exit_status"
    [ "$(wc -l <"$work/stderr.txt")" = $# ] || fail "$what: stderr is not $# lines: $(cat "$work/stderr.txt")"
    for part in "$@"; do
        line=$((line + 1))
        sed -n "${line}p" "$work/stderr.txt" | grep -q "^zorblats: .*$part" ||
            fail "$what: line $line of stderr does not say '$part': $(cat "$work/stderr.txt")"
    done
}

# A FIFO: the start neither blocks on it nor writes it.
make_play_folder
mkfifo "$work/zorblats0.dat"
start_game
play_until_save_error "a FIFO" "zorblats0.dat is not a regular file" "could not be read at start"
[ -p "$work/zorblats0.dat" ] || fail "a FIFO: it is no longer a FIFO"

# A record the player may write but not read: it may hold a better score than
# the game ever saw, so it is never written.
fresh_play_folder
record 40000 00 >"$work/zorblats0.dat"
chown 65534:65534 "$work" "$work/zorblats0.dat"
chmod 200 "$work/zorblats0.dat"
start_game_as_player
play_until_save_error "an unreadable record" "cannot open zorblats0.dat: Permission denied" "could not be read at start"
cmp -s "$work/zorblats0.dat" <(record 40000 00) || fail "an unreadable record: it was written"

# A writable record in a folder of root's: written in place, keeping its owner.
fresh_play_folder
record 700 ee >"$work/zorblats0.dat"
chmod 666 "$work/zorblats0.dat"
start_game_as_player
quit_from_title
ended_cleanly "a folder the player cannot write"
cmp -s "$work/zorblats0.dat" <(record 700 00) || fail "a folder the player cannot write: the record was not written"
[ "$(stat -c '%U %a' "$work/zorblats0.dat")" = "root 666" ] || fail "a folder the player cannot write: owner or mode changed"
echo "1 passed, 0 failed"

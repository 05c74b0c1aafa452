#!/usr/bin/env bash
# Remakes the README's pictures: the title and a moment of play, taken from
# the real window under Xvfb. Run after scripts/setup.sh has built the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/window/lib.sh" "$top/build/game/zorblats" "$top/build/tools/make_sounds"

make_play_folder
start_game
screenshot_when_drawn "$top/docs/title.png" 32 4 43 23

# Out at the left edge the cannon is clear of the formation's fire for a while.
hold_key s 0.3
xdotool keydown Left
sleep 8.5
xdotool keyup Left
hold_key z 0.2
sleep 0.3
screenshot "$top/docs/play.png"
hold_key Escape 0.3
wait_for_exit 10
echo "wrote docs/title.png and docs/play.png"

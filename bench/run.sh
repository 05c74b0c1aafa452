#!/usr/bin/env bash
# Builds the game and its benchmark (Release, in build-bench/) and prints the
# speed and memory figures, one a line, with an X server of its own; given
# groups (game sdl start pacing memory), only theirs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The packages come with the setup, which also builds build/: only on a machine without them.
if ! command -v xvfb-run >/dev/null || ! pkg-config --exists sdl2 SDL2_mixer SDL2_ttf 2>/dev/null; then
    scripts/setup.sh >/dev/null
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc)" --target zorblats_bench zorblats_under_test zorblats_floor make_sounds >/dev/null

# The bench starts the tests' build of the program, whose one-copy lock is
# its own: a game or a test running beside it cannot refuse its copies.
xvfb-run -a -s "-screen 0 1024x768x24" build-bench/bench/zorblats_bench "$@"

#!/usr/bin/env bash
# Sets up, builds and starts ZORBLATS in play/, the folder that holds its
# sounds and high score. Sounds are made only where none are there yet.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mkdir -p play
build/tools/make_sounds play
cd play
exec ../build/game/zorblats

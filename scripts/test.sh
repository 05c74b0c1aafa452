#!/usr/bin/env bash
# Sets up, builds and runs every test; the real-window tests get their own
# X server from xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build
xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j "$(nproc)" "$@"

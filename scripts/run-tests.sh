#!/usr/bin/env bash
# Runs every CTest test; windows go to a private Xvfb server when there is no display.
set -euo pipefail
build_dir=${1:-build}
jobs=${2:-2}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export NO_AT_BRIDGE=1
cd "$build_dir"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j "$jobs"
else
  exec ctest --output-on-failure -j "$jobs"
fi

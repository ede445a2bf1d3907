#!/usr/bin/env bash
# Installs, builds and starts the game. Extra arguments go to finmerry (try --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh build
# No display and nothing asked for: show something useful instead of failing to open a window.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display; printing the current city instead (see README: Headless runner)" >&2
  set -- --headless --print-city
fi
exec ./build/app/finmerry "$@"

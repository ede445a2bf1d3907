#!/usr/bin/env bash
# Installs, builds and starts the game. Extra arguments go to finmerry (try --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh build
exec ./build/app/finmerry "$@"

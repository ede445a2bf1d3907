#!/usr/bin/env bash
# Configures and builds everything (the game, tools, tests, benchmarks) with Ninja, warnings as errors.
# Usage: tools/build.sh [BUILD_DIR] [CMAKE_ARGS...]   BUILD_DIR defaults to build/; CMAKE_ARGS go to the
# configure step (-DCMAKE_BUILD_TYPE=Debug, -DFINMERRY_TESTS=OFF, ...). FINMERRY_JOBS=N sets the number
# of compile jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -G Ninja -DFINMERRY_WERROR=ON "$@" >/dev/null
cmake --build "$dir" --parallel "${FINMERRY_JOBS:-$(nproc)}"

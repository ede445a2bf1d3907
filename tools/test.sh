#!/usr/bin/env bash
# Installs, builds and runs every test. With --sanitize: the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, in its own build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  bash tools/build.sh build-asan -DFINMERRY_SANITIZE=ON -DFINMERRY_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-asan --output-on-failure --parallel "${FINMERRY_JOBS:-$(nproc)}" --timeout 600
else
  bash tools/build.sh build
  ctest --test-dir build --output-on-failure --parallel "${FINMERRY_JOBS:-$(nproc)}" --timeout 600
fi

#!/usr/bin/env bash
# Installs the Debian packages (tools/setup.sh), builds everything in build/ and runs every test with ctest.
# Usage: tools/test.sh [--sanitize]   --sanitize: the same under AddressSanitizer and UndefinedBehaviorSanitizer,
# in build-asan/ (a Debug build). FINMERRY_JOBS=N sets the number of compile jobs and of tests run at once
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  ""|--sanitize) ;;
  *) echo "test.sh: unknown option $1 (see tools/test.sh --help)" >&2; exit 2 ;;
esac
bash tools/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  bash tools/build.sh build-asan -DFINMERRY_SANITIZE=ON -DFINMERRY_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-asan --output-on-failure --parallel "${FINMERRY_JOBS:-$(nproc)}" --timeout 600
else
  bash tools/build.sh build
  ctest --test-dir build --output-on-failure --parallel "${FINMERRY_JOBS:-$(nproc)}" --timeout 600
fi

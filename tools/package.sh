#!/usr/bin/env bash
# Builds the game alone in build-package/ (Release, no tests or benchmarks) and makes the Debian packages
# in build-package/packages/: finmerry_<version>_<arch>.deb and finmerry-webview_<version>_<arch>.deb.
# Install them with `apt install ./build-package/packages/finmerry_*.deb` (add the finmerry-webview
# package for web pages in their own window). FINMERRY_JOBS sets the number of compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
dir=build-package
cmake -S . -B "$dir" -G Ninja -DFINMERRY_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DFINMERRY_TESTS=OFF \
  -DFINMERRY_BENCH=OFF >/dev/null
cmake --build "$dir" --parallel "${FINMERRY_JOBS:-$(nproc)}"
cpack --config "$dir/CPackConfig.cmake" -B "$dir/packages"
ls -l "$dir"/packages/*.deb

#!/usr/bin/env bash
# Installs, builds and starts the game. Extra arguments go to finmerry (try --headless).
# Only the game is built (not the tests, fuzz targets or benchmarks): tools/test.sh builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
note() { echo "play.sh: $*" >&2; }

note "1/3 checking the Debian packages (tools/setup.sh)"
bash tools/setup.sh
note "2/3 building the game in build/ (the first build takes a few minutes; later ones only what changed)"
log=build/play-build.log
mkdir -p build
# On a terminal the step counter of the build updates in place on one line; everything goes to the log.
progress() {
  local line
  while IFS= read -r line; do
    echo "$line" >>"$log"
    if [ -t 2 ] && [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\rplay.sh:     step %s of %s' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
    fi
  done
  [ -t 2 ] && printf '\r\033[K' >&2
  return 0
}
if ! { cmake -S . -B build -G Ninja -DFINMERRY_WERROR=ON >"$log" 2>&1 &&
       cmake --build build --target finmerry --parallel "${FINMERRY_JOBS:-$(nproc)}" 2>&1 | progress; }; then
  tail -n 40 "$log" >&2
  note "the build failed; the whole output is in $log"
  exit 1
fi
# No display and nothing asked for: show something useful instead of failing to open a window.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  note "3/3 no display; printing the current city instead (see README: Headless runner)"
  set -- --headless --print-city
else
  note "3/3 starting the game"
fi
exec ./build/app/finmerry "$@"

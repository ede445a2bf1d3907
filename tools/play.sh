#!/usr/bin/env bash
# Installs, builds and starts the game. Extra arguments go to finmerry (see finmerry --help; try --lang de,
# --sandbox or --headless). Only the game is built (not the tests, fuzz targets or benchmarks):
# tools/test.sh builds everything. FINMERRY_JOBS=N sets the number of compile jobs (default: every core).
# Without a display the game runs headless: it prints the current city, or for --sandbox draws the sandbox
# into out/sandbox.png.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help|-\?) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
note() { echo "play.sh: $*" >&2; }

note "1/3 checking the Debian packages (tools/setup.sh)"
bash tools/setup.sh
note "2/3 building the game in build/ (the first build takes a few minutes; later ones only what changed)"
log=build/play-build.log
mkdir -p build
# On a terminal the step counter of the build updates in place on one line; elsewhere (a pipe, a CI log)
# each step gets a line of its own, so the output never goes quiet for minutes. Everything goes to the log.
progress() {
  local line
  while IFS= read -r line; do
    echo "$line" >>"$log"
    if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      if [ -t 2 ]; then
        printf '\rplay.sh:     step %s of %s' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
      else
        printf 'play.sh:     step %s of %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
      fi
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
# No display: show something useful headless instead of failing to open a window.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  if [[ " $* " == *" --sandbox "* ]]; then
    mkdir -p out
    note "3/3 no display; drawing the sandbox headless into out/sandbox.png"
    set -- --headless "$@" --screenshot out/sandbox.png
  elif [[ " $* " =~ \ --(script|print-city|contact-sheet|screenshot|help|version) ]]; then
    note "3/3 no display; running headless"
    set -- --headless "$@"
  else
    note "3/3 no display; printing the current city instead (see README: Headless runner)"
    set -- --headless "$@" --print-city
  fi
else
  note "3/3 starting the game"
fi
exec ./build/app/finmerry "$@"

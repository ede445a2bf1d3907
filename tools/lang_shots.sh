#!/usr/bin/env bash
# Draws the contact sheet once per shipped language into out/lang_<code>.png, for checking the
# translations and the fonts (every glyph should draw; no empty boxes).
# Usage: tools/lang_shots.sh [out-dir]   (FINMERRY_BIN picks another binary than build/app/finmerry)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
out="${1:-out}"
bin="${FINMERRY_BIN:-build/app/finmerry}"
[ -x "$bin" ] || bash tools/build.sh build
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for code in en de es fr id jp kr pt ru th twhk vi; do
  "$bin" --headless --data-dir "$data" --lang "$code" --contact-sheet "$out/lang_$code.png"
  echo "$out/lang_$code.png"
done

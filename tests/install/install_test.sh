#!/usr/bin/env bash
# Installs the built game into a fresh prefix and plays it from another folder: the installed copy must
# find its own assets, print its version and city, ship a menu entry and icon a desktop accepts, be
# stripped, keep its web view helper out of the PATH, and go away whole with the uninstall step.
# Usage: install_test.sh BUILD_DIR OUTPUT_DIR SOURCE_DIR
set -euo pipefail
build="$1"
out="$2"
src="$3"
prefix="$out/prefix"
rm -rf "$out"
mkdir -p "$out/elsewhere"
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$out/install.log" || fail "cmake --install failed (see $out/install.log)"
for f in bin/finmerry share/applications/finmerry.desktop share/icons/hicolor/scalable/apps/finmerry.svg \
         share/finmerry/assets/CSV/Launguage.csv share/finmerry/assets/Sprites/MANIFEST.txt; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
desktop-file-validate "$prefix/share/applications/finmerry.desktop" || fail "the .desktop file does not validate"
[ -e "$prefix/bin/finmerry-webview" ] && fail "the web view helper is in bin/"
if [ -e "$build/app/finmerry-webview" ]; then
  [ -x "$prefix/libexec/finmerry/finmerry-webview" ] || fail "the web view helper is not in libexec/finmerry"
fi
readelf -S "$prefix/bin/finmerry" | grep -q '\.debug_info' && fail "bin/finmerry is not stripped"

cd "$out/elsewhere"
unset FINMERRY_ASSETS FINMERRY_SETTINGS
# Nothing of the user's: settings, pictures and data all under the output folder.
export XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache" XDG_DATA_HOME="$out/share" XDG_STATE_HOME="$out/state"
"$prefix/bin/finmerry" --version | grep -Eq '^finmerry [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"
"$prefix/bin/finmerry" --headless --data-dir "$out/data" 2>"$out/run.log" || fail "the installed game did not run (see $out/run.log)"
grep -q "assets from $prefix/share/finmerry/assets" "$out/run.log" || fail "the installed game did not read its own assets (see $out/run.log)"
"$prefix/bin/finmerry" --headless --print-city --data-dir "$out/data" | grep -q '"buildings"' || fail "--print-city"

# Uninstalling leaves nothing of the game in the prefix.
cmake -DFINMERRY_BINARY_DIR="$build" -P "$src/cmake/Uninstall.cmake" >"$out/uninstall.log" || fail "uninstall failed"
left=$(find "$prefix" -type f | head -5)
[ -z "$left" ] || fail "left after uninstall: $left"
[ -e "$prefix/share/finmerry" ] && fail "share/finmerry left after uninstall"
echo "install_test: ok"

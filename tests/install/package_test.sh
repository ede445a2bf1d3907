#!/usr/bin/env bash
# Makes the Debian packages from the build tree, unpacks them into a scratch root as dpkg would lay them
# out, and plays the unpacked game from there: its version, a headless script, its menu entry, metadata
# and manual page, and the dependencies a fresh Debian 12 needs named in the package.
# Usage: package_test.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/root" "$out/elsewhere"
fail() { echo "package_test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out/packages" >"$out/cpack.log" 2>&1 || fail "cpack failed (see $out/cpack.log)"
deb=$(ls "$out"/packages/finmerry_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no finmerry_*.deb in $out/packages"
dpkg-deb -f "$deb" Package | grep -qx finmerry || fail "the package is not named finmerry"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libstb0 libsqlite3-0 libcurl4 libssl3 \
           fonts-dejavu-core fonts-noto-core fonts-noto-cjk; do
  grep -q "$dep" <<<"$depends" || fail "Depends does not name $dep: $depends"
done
dpkg-deb -x "$deb" "$out/root"
for helper in "$out"/packages/finmerry-webview_*.deb; do
  [ -e "$helper" ] && dpkg-deb -x "$helper" "$out/root"
done

usr="$out/root/usr"
for f in bin/finmerry share/finmerry/assets/CSV/building.csv share/applications/finmerry.desktop \
         share/metainfo/org.finmerry.Finmerry.metainfo.xml share/man/man6/finmerry.6 \
         share/icons/hicolor/48x48/apps/finmerry.png share/icons/hicolor/scalable/apps/finmerry.svg \
         share/doc/finmerry/copyright share/doc/finmerry/settings.example.ini; do
  [ -e "$usr/$f" ] || fail "the package has no usr/$f"
done
readelf -S "$usr/bin/finmerry" | grep -q '\.debug_info' && fail "usr/bin/finmerry is not stripped"
desktop-file-validate "$usr/share/applications/finmerry.desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.finmerry.Finmerry.metainfo.xml" >"$out/appstream.log" 2>&1 \
  || fail "the AppStream metadata does not validate (see $out/appstream.log)"
man -l "$usr/share/man/man6/finmerry.6" >/dev/null 2>"$out/man.log" || fail "the manual page does not format"
[ -s "$out/man.log" ] && fail "the manual page has warnings (see $out/man.log)"

cd "$out/elsewhere"
unset FINMERRY_ASSETS FINMERRY_SETTINGS
export XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache" XDG_DATA_HOME="$out/share" XDG_STATE_HOME="$out/state"
"$usr/bin/finmerry" --version | grep -Eq '^finmerry [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"
printf 'tap /Canvas/LaunchPage/Panel/Buttons/Accept\nadvance 7\ndump state\n' >"$out/first.txt"
"$usr/bin/finmerry" --headless --data-dir "$out/data" --script "$out/first.txt" >"$out/run.out" 2>"$out/run.log" \
  || fail "the unpacked game did not run the script (see $out/run.log)"
grep -q "assets from $usr/share/finmerry/assets" "$out/run.log" || fail "the unpacked game did not read its own assets (see $out/run.log)"
grep -q '"coins"' "$out/run.out" || fail "no state dump (see $out/run.out)"
echo "package_test: ok ($(stat -c %s "$deb") bytes)"

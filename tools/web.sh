#!/usr/bin/env bash
# The game in the browser. Usage: tools/web.sh [--build] [--port N]
#   (no flag)  install what is missing (as root, like tools/setup.sh), build into build-web/, serve it on
#              http://127.0.0.1:8080 (or --port N) and print the address; Ctrl-C stops the server.
#   --build    build only; the last line printed is the folder to serve.
# Everything comes from Debian (emscripten, the fonts, stb, nlohmann-json); Emscripten's ports are not used.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --port=*) port="${1#--port=}" ;;
    *) echo "usage: tools/web.sh [--build] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "tools/web.sh: --port needs a number" >&2; exit 2 ;; esac

log="$root/build-web/build.log"
mkdir -p build-web
: > "$log"
step() { echo "web: $*"; }
fail() { echo "web: failed; the build's output is in $log" >&2; tail -20 "$log" >&2; exit 1; }

# The desktop packages (the native build bakes the pictures) and the browser build's own.
bash tools/setup.sh >>"$log" 2>&1 || fail
# chromium runs the browser test; node and npm come from Debian unless the machine has its own.
WEB_PACKAGES=(emscripten node-acorn python3 python3-fonttools chromium)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  step "installing ${missing[*]}"
  { $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; } >>"$log" 2>&1 || fail
fi
# Emscripten's optimiser runs on node and needs Debian's acorn module.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="${FINMERRY_JOBS:-$(nproc)}"

step "baking the pictures with the desktop build"
cmake -S . -B build -G Ninja -DFINMERRY_WERROR=ON >>"$log" 2>&1 || fail
cmake --build build --target fm_sprite_bake --parallel "$jobs" >>"$log" 2>&1 || fail
stage="$root/build-web/stage"
# Baked again only when a picture or the baker changed.
if [ ! -f "$stage/sprites.stamp" ] || [ -n "$(find assets build/tools/fm_sprite_bake -newer "$stage/sprites.stamp" -name '*.svg' -o -newer "$stage/sprites.stamp" -name fm_sprite_bake | head -1)" ]; then
  rm -rf "$stage/sprites"
  build/tools/fm_sprite_bake "$stage/sprites" >>"$log" 2>&1 || fail
  touch "$stage/sprites.stamp"
fi
rm -rf "$stage/fonts"
mkdir -p "$stage/fonts"

# The fonts the page starts with (Latin, Cyrillic, Vietnamese).
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf NotoSans-Regular.ttf NotoSans-Bold.ttf; do
  path=$(find /usr/share/fonts -name "$f" -print -quit)
  [ -n "$path" ] && cp "$path" "$stage/fonts/"
done
# Thai, Japanese, Korean and Traditional Chinese come when a text needs them: the package holds an empty
# stand-in, the real file is served beside the game. The CJK faces are cut down to the characters of the
# game's texts (Debian's fonttools), which is most of their size.
lazy="$stage/lazy-fonts"
if [ ! -f "$lazy/fonts.stamp" ] || [ -n "$(find assets/CSV -newer "$lazy/fonts.stamp" | head -1)" ]; then
  rm -rf "$lazy"
  mkdir -p "$lazy"
  { cat assets/CSV/*; find assets -name "*.txt" -exec cat {} +; } > "$lazy/texts.txt"
  for f in NotoSansThai-Regular.ttf NotoSansThai-Bold.ttf; do
    path=$(find /usr/share/fonts -name "$f" -print -quit)
    [ -n "$path" ] && cp "$path" "$lazy/"
  done
  for weight in Regular Bold; do
    ttc=$(find /usr/share/fonts -name "NotoSansCJK-$weight.ttc" -print -quit)
    [ -n "$ttc" ] || continue
    for face in 0:jp 1:kr 3:tc; do
      /usr/bin/python3 -m fontTools.subset "$ttc" --font-number="${face%%:*}" --text-file="$lazy/texts.txt" \
        --unicodes=U+0020-007E,U+3000-303F,U+FF00-FFEF --layout-features='*' --no-hinting \
        --output-file="$lazy/NotoSansCJK${face##*:}-$weight.otf" >>"$log" 2>&1 || fail
    done
  done
  rm "$lazy/texts.txt"
  touch "$lazy/fonts.stamp"
fi
for f in "$lazy"/*.ttf "$lazy"/*.otf; do
  [ -f "$f" ] && : > "$stage/fonts/$(basename "$f")"
done

step "compiling for the browser"
site="$root/build-web/site"
mkdir -p "$site"
emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >>"$log" 2>&1 || fail
cmake --build build-web/wasm --parallel "$jobs" >>"$log" 2>&1 || fail

step "packing the assets"
python3 /usr/share/emscripten/tools/file_packager.py "$site/finmerry.data" \
  --preload "$root/assets@/assets" "$stage/sprites@/sprites" "$stage/fonts@/fonts" \
  --js-output="$site/finmerry.data.js" --no-heap-copy >>"$log" 2>&1 || fail
cp build-web/wasm/finmerry.js build-web/wasm/finmerry.wasm build-web/wasm/finmerry.worker.js "$site/"
cp web/index.html web/shell.js web/manifest.webmanifest "$site/"
for size in 192 512; do
  build/tools/fm_sprite_bake --png app/desktop/finmerry.svg "$size" "$site/icon-$size.png" >>"$log" 2>&1 || fail
done
# The offline copy's version: the build's own files.
version=$(cat "$site"/finmerry.js "$site"/finmerry.wasm "$site"/finmerry.data web/index.html web/shell.js | sha256sum | cut -c1-16)
sed "s/__BUILD__/$version/" web/sw.js > "$site/sw.js"
rm -rf "$site/fonts"
mkdir -p "$site/fonts"
cp "$lazy"/*.ttf "$lazy"/*.otf "$site/fonts/" 2>/dev/null || true
# What a web host would send compressed.
for f in "$site"/*.js "$site"/*.wasm "$site"/*.data "$site"/*.html "$site"/*.webmanifest "$site"/fonts/*; do
  gzip -9 -k -f -n "$f"
done

if [ "$build_only" -eq 1 ]; then
  echo "$site"
  exit 0
fi
exec python3 web/serve.py "$site" --port "$port"

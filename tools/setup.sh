#!/usr/bin/env bash
# Installs every Debian package the project needs (run as root on a fresh Debian 12 machine).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev sqlite3 liblz4-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk libthai-dev
  xvfb xauth sox
  desktop-file-utils python3-matplotlib appstream dpkg-dev man-db xdg-utils
  libwebkit2gtk-4.1-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs what building, running and testing Zorvane needs on Debian 12; does nothing when all is there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git zlib1g-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfluidsynth-dev libfontconfig-dev
  fonts-nanum timgm6mb-soundfont
  googletest libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  xvfb xauth xdotool libx11-dev libxfixes-dev openbox
  libibus-1.0-dev ibus ibus-hangul fcitx5 fcitx5-hangul dbus-x11
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

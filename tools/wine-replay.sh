#!/usr/bin/env bash
# Plays every replay script (tests/replay/scripts) with the Windows replay program under Wine and
# compares its frames with the digests of the Linux build. Installs Wine when it is missing; not part
# of CI. The game switches the display to 640 by 480, so it runs on an X server of that size.
# With --pictures the game finds its pictures and sounds, as the player's does (much slower).
#   bash tools/wine-replay.sh [--pictures] [SCRIPT...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
bash "$top/tools/install-deps.sh"
if ! command -v wine >/dev/null; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq wine wine64
fi
# Korean text (the dialog, the message boxes) needs a Korean locale for Wine's code page 949.
if ! locale -a 2>/dev/null | grep -qi '^ko_KR\.utf-\?8$'; then
  $sudo localedef -i ko_KR -f UTF-8 ko_KR.UTF-8
fi

data=()
if [ "${1:-}" = "--pictures" ]; then
  shift
  # The pictures and sounds, made by the Linux build's tools.
  cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON >/dev/null
  cmake --build "$top/build-test" --target zv_data
  data=(-DDATA="$top/build-test/data")
fi
# The Windows replay program.
cmake -S "$top" -B "$top/build-win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE= >/dev/null
cmake --build "$top/build-win" --target zorvane_replay

export WINEPREFIX=${WINEPREFIX:-$top/build-win/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=ko_KR.UTF-8
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$displayfile")
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1

scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=("$top"/tests/replay/scripts/*.script)
failed=0
for script in "${scripts[@]}"; do
  name=$(basename "$script" .script)
  work="$top/build-win/replay-$name"
  echo "== $name"
  if cmake -DLAUNCHER=wine -DREPLAY="$top/build-win/replay/zorvane_replay.exe" "${data[@]}" -DSCRIPT="$script" \
      -DWORK="$work" \
      "-DHINT=The Windows build plays this script differently from the Linux build." \
      -P "$top/tests/replay/RunReplay.cmake"; then
    echo "   the same frames as the Linux build"
  else
    failed=1
  fi
done
exit $failed

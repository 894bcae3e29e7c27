#!/usr/bin/env bash
# Builds the game's benchmark optimised (build/, as tools/play.sh does) and runs it in a scratch copy of
# the game's files: the start of a fresh game (paced), the typical game and the full pools, on SDL's
# OpenGL renderer (Mesa's, in software)
# and on SDL's software surface under a private X server (Xvfb), then headless on SDL's dummy video;
# then paced play on the software surface under Xvfb with a sound device (SDL's dummy one, which
# plays in real time) and without one.
# Then zorvane_first_frame times the optimised game, zorvane_r, from its exec to its first frame on the
# X server, with the environment as it is (the sound card probed for) and with SDL's dummy audio.
# One line a figure (bench CASE RENDERER ...), after one with the machine's load.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh" > /dev/null
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_TESTS=ON > /dev/null
cmake --build "$top/build" --target zorvane_bench zorvane_first_frame zorvane_r > /dev/null
bench="$top/build/tools/zorvane_bench"
work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$top"/build/data/*.dds "$top"/build/data/*.wav "$top"/build/data/*.mid "$work"
cd "$work"
audio=${SDL_AUDIODRIVER-}
export SDL_AUDIODRIVER=dummy
echo "bench load $(cut -d' ' -f1-3 /proc/loadavg) cpus=$(nproc)"

# The X server says its display number once it listens. Its root is black, so that the first frame
# shows.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp -noreset 3> "$work/display" 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ -s "$work/display" ]; then
  display=":$(head -1 "$work/display")"
  for renderer in opengl software; do
    for c in start typical full; do
      DISPLAY=$display SDL_VIDEODRIVER=x11 "$bench" "$c" "$renderer"
    done
  done
  # Each also without the pictures read ahead (ZV_READ_AHEAD=off), side by side.
  first="$top/build/tools/zorvane_first_frame"
  for ahead in on off; do
    (
      if [ -n "$audio" ]; then export SDL_AUDIODRIVER=$audio; else unset SDL_AUDIODRIVER; fi
      DISPLAY=$display SDL_VIDEODRIVER=x11 ZV_READ_AHEAD=$ahead ZV_BENCH_LABEL=default-read-ahead-$ahead \
        "$first" "$top/build/zorvane_r" 10
    )
    DISPLAY=$display SDL_VIDEODRIVER=x11 ZV_READ_AHEAD=$ahead ZV_BENCH_LABEL=dummy-audio-read-ahead-$ahead \
      "$first" "$top/build/zorvane_r" 10
  done
else
  echo "bench: no X server could be started; only the headless runs follow" >&2
fi
for c in start typical full; do
  SDL_VIDEODRIVER=dummy "$bench" "$c" software
done
if [ -n "${display:-}" ]; then
  for sound in dummy none; do
    DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=$sound "$bench" paced software
  done
fi

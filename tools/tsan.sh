#!/usr/bin/env bash
# Builds everything with ThreadSanitizer (build-tsan/, a build of its own) and runs, under it, the
# layer's tests, the game's sound tests, one replay and a short game benchmark. Fails on any report;
# tests/tsan.supp holds the few races inside system libraries, each with its reason.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_TSAN=ON >/dev/null
cmake --build "$top/build-tsan"
build="$top/build-tsan"
export TSAN_OPTIONS="suppressions=$top/tests/tsan.supp exitcode=66 second_deadlock_stack=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZV_SOURCE_DIR="$top" ZV_BINARY_DIR="$build"
mkdir -p "$build/testrun"
cd "$build/testrun"
# The hundred-dialog runs take minutes a dialog program under ThreadSanitizer; the other dialog
# tests run the same code.
for t in "$build"/tests/platform_*_tests; do
  echo "tsan: $(basename "$t")"
  "$t" --gtest_brief=1 --gtest_filter='-DialogX11.AHundredDialogs*'
done
echo "tsan: game_tests (sound)"
"$build/tests/game_tests" --gtest_brief=1 --gtest_filter='SoundManager*:CloudCursor*'
echo "tsan: replay of start"
cmake -DREPLAY="$build/tests/replay/zorvane_replay" -DSCRIPT="$top/tests/replay/scripts/start.script" \
  -DWORK="$build/testrun/replay-start" -DDATA="$build/data" -P "$top/tests/replay/RunReplay.cmake" >/dev/null
echo "tsan: game benchmark (start)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build"/data/*.dds "$build"/data/*.wav "$build"/data/*.mid "$work"
(cd "$work" && ZV_PACING=off "$build/tools/zorvane_bench" start software)
echo "tsan: no reports"

#!/usr/bin/env bash
# The long soak: builds the tests with the sanitizers (build-test/, as tools/test.sh does) and plays a
# scripted game with random clicks for FRAMES frames (100000 unless given). It fails on any sanitizer
# report, on a leak, or when the resident memory at the end is more than 6 MB above that after the
# first 1,000 frames. It prints the resident memory every 10,000 frames, and at the end both figures
# and the time taken.
# usage: bash tools/soak.sh [FRAMES]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON >/dev/null
cmake --build "$top/build-test" --target soak_tests
mkdir -p "$top/build-test/testrun"
cd "$top/build-test/testrun"
exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions="$top/tests/lsan.supp" \
  ASAN_OPTIONS=detect_leaks=1 ZV_SOURCE_DIR="$top" ZV_BINARY_DIR="$top/build-test" \
  ZV_SOAK_FRAMES="${1:-100000}" "$top/build-test/tests/soak_tests"

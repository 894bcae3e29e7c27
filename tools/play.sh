#!/usr/bin/env bash
# Builds Zorvane and starts it in its working folder (build/run), where rank_data.dat is kept between runs.
# Only the game and its pictures and sounds are built, never the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
echo "play: checking the packages the game needs (apt-get installs any that are missing)"
bash "$top/tools/install-deps.sh"
echo "play: configuring the build in build/"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_TESTS=OFF
echo "play: building the game and its pictures and sounds (some minutes the first time)"
cmake --build "$top/build" --target rundir
echo "play: starting the game in build/run"
cd "$top/build/run"
exec ./zorvane_r "$@"

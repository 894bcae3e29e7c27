#!/usr/bin/env bash
# Builds the optimised programs (build/, as tools/play.sh does) and runs the layer's drawing benchmark:
# one line a figure, each with its ratio to a plain loop measured in the same run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target layer_bench
exec "$top/build/tools/layer_bench" "$@"

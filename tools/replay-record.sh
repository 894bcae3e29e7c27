#!/usr/bin/env bash
# Re-records the digest files of the replay scripts (tests/replay/scripts) with the Linux build, and the
# ranking files they leave where a script checks one. Run it when the game is meant to play
# differently, and commit the new digests with that change.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/install-deps.sh"
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON >/dev/null
cmake --build "$top/build-test" --target zorvane_replay
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=$top/tests/lsan.supp
for script in "$top"/tests/replay/scripts/*.script; do
  name=$(basename "$script" .script)
  cmake -DREPLAY="$top/build-test/tests/replay/zorvane_replay" -DSCRIPT="$script" \
    -DWORK="$top/build-test/testrun/replay-record-$name" -DOUT="${script%.script}.digest" \
    -P "$top/tests/replay/RunReplay.cmake"
  echo "recorded tests/replay/scripts/$name.digest"
  # The ranking file the game leaves, for a script that checks it.
  if [ -f "${script%.script}.rank-after" ]; then
    cp "$top/build-test/testrun/replay-record-$name/rank_data.dat" "${script%.script}.rank-after"
    echo "recorded tests/replay/scripts/$name.rank-after"
  fi
done

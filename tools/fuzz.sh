#!/usr/bin/env bash
# Builds the libFuzzer targets for RankingTable::Load, for the sound loader (run on WAV and on MIDI
# files, with the mixer open) and for the DDS reader with clang (build-fuzz/) and runs each for a
# bounded time, 60 s unless given: fails on a crash, a sanitizer report, a broken table or a picture
# read wrongly. The link seams of the ranking and sound targets define no classes, so the vptr check
# (which needs their type information) is left out.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
bash "$top/tools/install-deps.sh"
out="$top/build-fuzz"
mkdir -p "$out/corpus" "$out/work" "$out/wave" "$out/midi"
clang++ -std=c++17 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined \
  -I"$top/sources" -I"$top/platform" -I"$top/platform/include" \
  "$top/tools/fuzz/RankingLoadFuzz.cpp" "$top/sources/RankingTable.cpp" "$top/sources/FieldReader.cpp" \
  "$top/platform/kernel32/File.cpp" "$top/platform/kernel32/FileHandle.cpp" "$top/platform/kernel32/Module.cpp" \
  "$top/platform/kernel32/FileSearch.cpp" "$top/platform/kernel32/Process.cpp" \
  "$top/platform/kernel32/Text.cpp" "$top/platform/layer/Text.cpp" "$top/platform/layer/WideText.cpp" \
  "$top/platform/msvcrt/Descriptors.cpp" "$top/platform/layer/Report.cpp" \
  -o "$out/ranking_load_fuzz"
# A few seeds in the file's own form.
printf 'kim 0 12\nlee 0 7\npark 3 2' >"$out/corpus/three"
printf 'kim 0 12\r\nlee 0 7\r\n' >"$out/corpus/crlf"
printf 'abcdefghijklmnopqrstuvwxyz 1 2\nx y 5 z -3 99999999999' >"$out/corpus/odd"
clang++ -std=c++17 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined \
  -I"$top/platform" -I"$top/platform/include" \
  "$top/tools/fuzz/SoundLoadFuzz.cpp" "$top/platform/dmusic/Loader.cpp" "$top/platform/dmusic/Performance.cpp" \
  "$top/platform/dmusic/Segment.cpp" "$top/platform/dmusic/SoundCheck.cpp" "$top/platform/ole32/Com.cpp" \
  "$top/platform/layer/WideText.cpp" "$top/platform/layer/Report.cpp" "$top/platform/layer/CallLog.cpp" \
  $(pkg-config --cflags --libs sdl2 SDL2_mixer fluidsynth) -o "$out/sound_load_fuzz"
# Seeds: a short 16-bit tone and a one-note tune, as the game's own files are made.
printf 'RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00data\x08\x00\x00\x00\x00\x10\x00\x20\x00\x10\x00\x00' >"$out/wave/tone"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00\x10\x00\xc0\x00\x00\x90\x3c\x64\x83\x60\x80\x3c\x40\x00\xff\x2f\x00' >"$out/midi/tune"
cd "$out/work"
"$out/ranking_load_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$out/corpus"
export SDL_SOUNDFONTS=/usr/share/sounds/sf2/TimGM6mb.sf2
for kind in wave midi; do
  "$out/sound_load_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$out/$kind"
done

# The DDS reader, from a few small pictures of each kind the layer reads.
clang++ -std=c++17 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$top/platform" -I"$top/platform/include" \
  "$top/tools/fuzz/DdsLoadFuzz.cpp" "$top/platform/d3dx9/DdsReader.cpp" -o "$out/dds_load_fuzz"
mkdir -p "$out/dds-corpus"
python3 - "$out/dds-corpus" <<'PY'
import struct, sys
def dds(w, h, pf, data):
    head = struct.pack("<4sIIIIIII44x", b"DDS ", 124, 0x100f, h, w, 0, 0, 1)
    return head + pf + struct.pack("<5I", 0x1000, 0, 0, 0, 0) + data
rgb = lambda bits, masks, flags=0x40: struct.pack("<8I", 32, flags, 0, bits, *masks)
four = lambda code: struct.pack("<8I", 32, 4, struct.unpack("<I", code)[0], 0, 0, 0, 0, 0)
seeds = {
    "argb": dds(3, 2, rgb(32, (0xff0000, 0xff00, 0xff, 0xff000000), 0x41), bytes(range(24))),
    "rgb565": dds(5, 3, rgb(16, (0xf800, 0x7e0, 0x1f, 0)), bytes(30)),
    "bgr24": dds(2, 2, rgb(24, (0xff0000, 0xff00, 0xff, 0)), bytes(12)),
    "dxt1": dds(8, 4, four(b"DXT1"), bytes(range(16))),
    "dxt5": dds(5, 5, four(b"DXT5"), bytes(range(64))),
}
for name, data in seeds.items():
    open(sys.argv[1] + "/" + name, "wb").write(data)
PY
"$out/dds_load_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$out/dds-corpus"

#!/usr/bin/env bash
# Builds the libFuzzer targets for RankingTable::Load, for the sound loader's parse (run on WAV and on
# MIDI files) and for the DDS reader with clang (build-fuzz/) and runs each for a bounded time, 60 s
# unless given: fails on a crash, a sanitizer report, a broken table or a picture read wrongly. The
# ranking target keeps its files in memory (tools/fuzz/MemoryFiles.cpp in place of the layer's file
# calls); the sound target's file lies on a tmpfs where there is one (/dev/shm), so that no disk sync
# slows them. Seeds reach the limits: the longest ranking file read, 1,000 records and more, long
# sounds and tunes. At the end one line a target gives its inputs run, the rate and its longest input.
# The link seams of the ranking and sound targets define no classes, so the vptr check (which needs
# their type information) is left out. The ranking parse compares bytes with single characters only
# (blanks, signs, digits, lead bytes), which mutation finds at once: its target goes without the
# comparison tracing, which cost it more than half its time, and the memory files go without coverage.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
bash "$top/tools/install-deps.sh"
out="$top/build-fuzz"
mkdir -p "$out/corpus" "$out/wave" "$out/midi" "$out/dds-corpus" "$out/logs"
work=$(mktemp -d /dev/shm/zorvane-fuzz.XXXXXX 2>/dev/null || mktemp -d "$out/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
flags=(-std=c++17 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

echo "fuzz: building the targets in $out"
printf 'src:*/tools/fuzz/MemoryFiles.cpp\nsrc:/usr/*\n' >"$out/memory-files.ignore"
clang++ "${flags[@]}" -fno-sanitize=vptr -fno-sanitize-coverage=trace-cmp \
  -fsanitize-coverage-ignorelist="$out/memory-files.ignore" -I"$top/sources" -I"$top/platform" -I"$top/platform/include" \
  "$top/tools/fuzz/RankingLoadFuzz.cpp" "$top/tools/fuzz/MemoryFiles.cpp" "$top/sources/RankingTable.cpp" \
  "$top/sources/FieldReader.cpp" "$top/platform/kernel32/Module.cpp" "$top/platform/kernel32/Text.cpp" \
  "$top/platform/layer/Text.cpp" "$top/platform/layer/WideText.cpp" "$top/platform/layer/Report.cpp" \
  -o "$out/ranking_load_fuzz"
clang++ "${flags[@]}" -fno-sanitize=vptr -I"$top/platform" -I"$top/platform/include" \
  "$top/tools/fuzz/SoundLoadFuzz.cpp" "$top/platform/dmusic/Loader.cpp" "$top/platform/dmusic/Performance.cpp" \
  "$top/platform/dmusic/Segment.cpp" "$top/platform/dmusic/SoundCheck.cpp" "$top/platform/ole32/Com.cpp" \
  "$top/platform/layer/WideText.cpp" "$top/platform/layer/Report.cpp" "$top/platform/layer/CallLog.cpp" \
  $(pkg-config --cflags --libs sdl2 SDL2_mixer fluidsynth) -o "$out/sound_load_fuzz"
clang++ "${flags[@]}" -I"$top/platform" -I"$top/platform/include" \
  "$top/tools/fuzz/DdsLoadFuzz.cpp" "$top/platform/d3dx9/DdsReader.cpp" -o "$out/dds_load_fuzz"

# Seeds, made anew each run: small files in each form, and files that reach the limits.
python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
def put(folder, name, data):
    open(out + "/" + folder + "/" + name, "wb").write(data)

# Ranking files: a few small ones; the longest file read (1,000 records of the longest form, each with
# its CR LF: 45,000 bytes); 1,000 records and more behind them; a file longer than what is read.
put("corpus", "three", b"kim 0 12\nlee 0 7\npark 3 2")
put("corpus", "crlf", b"kim 0 12\r\nlee 0 7\r\n")
put("corpus", "odd", b"abcdefghijklmnopqrstuvwxyz 1 2\nx y 5 z -3 99999999999")
longest = b"".join(b"%07dabcdefghijkl -2147483648 -2147483648\r\n" % (1000000 + i) for i in range(1000))
assert len(longest) == 45000
put("corpus", "longest", longest)
put("corpus", "records-1200", b"\n".join(b"r%d 0 %d" % (i, 1200 - i) for i in range(1200)))
put("corpus", "past-the-end", longest + b"\xb0\xa1\xb3\xaa 0 1\n" * 200)

# Sounds: a short 16-bit tone and a long 8-bit stereo one; a one-note tune and a long tune of many
# notes on several tracks with running status.
def wave(channels, rate, bits, samples):
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body
put("wave", "tone", wave(1, 22050, 16, bytes([0, 0x10, 0, 0x20, 0, 0x10, 0, 0])))
put("wave", "long", wave(2, 44100, 8, bytes((i * 7) & 0xff for i in range(60000))))
def track(events):
    data = b"".join(events) + b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data
def midi(tracks):
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), 480) + b"".join(tracks)
put("midi", "tune", midi([track([b"\x00\xc0\x00", b"\x00\x90\x3c\x64", b"\x83\x60\x80\x3c\x40"])]))
notes = lambda channel, count: [b"\x00\xff\x51\x03\x07\xa1\x20", bytes([0, 0xc0 | channel, channel * 8])] + [
    bytes([0x60, 0x90 | channel, 36 + (i * 5) % 48, 100, 0x60, 36 + (i * 5) % 48, 0]) for i in range(count)]
put("midi", "long", midi([track(notes(c, 1500)) for c in range(4)]))

# Small pictures of each kind the layer reads.
def dds(w, h, pf, data):
    head = struct.pack("<4sIIIIIII44x", b"DDS ", 124, 0x100f, h, w, 0, 0, 1)
    return head + pf + struct.pack("<5I", 0x1000, 0, 0, 0, 0) + data
rgb = lambda bits, masks, flags=0x40: struct.pack("<8I", 32, flags, 0, bits, *masks)
four = lambda code: struct.pack("<8I", 32, 4, struct.unpack("<I", code)[0], 0, 0, 0, 0, 0)
put("dds-corpus", "argb", dds(3, 2, rgb(32, (0xff0000, 0xff00, 0xff, 0xff000000), 0x41), bytes(range(24))))
put("dds-corpus", "rgb565", dds(5, 3, rgb(16, (0xf800, 0x7e0, 0x1f, 0)), bytes(30)))
put("dds-corpus", "bgr24", dds(2, 2, rgb(24, (0xff0000, 0xff00, 0xff, 0)), bytes(12)))
put("dds-corpus", "dxt1", dds(8, 4, four(b"DXT1"), bytes(range(16))))
put("dds-corpus", "dxt5", dds(5, 5, four(b"DXT5"), bytes(range(64))))
PY

# Runs one target on its corpus in the work folder, its log kept in build-fuzz/logs/NAME.log. Inputs
# that take long (those at the limits) are mutated less often than quick ones.
run() {
  local name=$1 program=$2 corpus=$3
  echo "fuzz: $name for $seconds s"
  (cd "$work" && "$program" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -entropic_scale_per_exec_time=1 -print_final_stats=1 "$corpus") >"$out/logs/$name.log" 2>&1 || { tail -60 "$out/logs/$name.log"; exit 1; }
}
run ranking "$out/ranking_load_fuzz" "$out/corpus"
run wave "$out/sound_load_fuzz" "$out/wave"
run midi "$out/sound_load_fuzz" "$out/midi"
run dds "$out/dds_load_fuzz" "$out/dds-corpus"

for name in ranking wave midi dds; do
  log="$out/logs/$name.log"
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  longest=$(sed -n 's/^#[0-9].* L: \([0-9]*\)\/.*/\1/p' "$log" | sort -n | tail -1)
  echo "fuzz $name: $inputs inputs, $rate a second, longest input ${longest:-0} bytes (log: build-fuzz/logs/$name.log)"
done

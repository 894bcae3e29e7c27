// dmusic: the checks of WAV and MIDI files before they are decoded (see SoundCheck.h).
#include "dmusic/SoundCheck.h"

namespace layer {
namespace {

// The range of sample rates that FormatProblem accepts.
const Uint32 kRateLowest = 4000;
const Uint32 kRateHighest = 192000;
const int kTrackEnd = 0x2F;

// Reads four bytes, low byte first: 44 AC 00 00 gives 44100.
Uint32 Little32(const Uint8* p) {
    return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16) | (Uint32(p[3]) << 24);
}

Uint16 Little16(const Uint8* p) {
    return Uint16(p[0] | (p[1] << 8));
}

// Reads four bytes, high byte first, as MIDI stores its numbers: 00 00 00 06 gives 6.
Uint32 Big32(const Uint8* p) {
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | Uint32(p[3]);
}

// Checks the body of a fmt chunk and returns null when it is acceptable, else the message.
// blockAlign is passed back to the caller. For stereo 16-bit audio the block size must be 2 * 16 /
// 8 = 4.
const char* FormatProblem(const Uint8* format, Uint32 length, Uint16* blockAlign) {
    if (length < 16) return "its format chunk is too short";
    const Uint16 tag = Little16(format);
    const Uint16 channels = Little16(format + 2);
    const Uint32 rate = Little32(format + 4);
    *blockAlign = Little16(format + 12);
    const Uint16 bits = Little16(format + 14);
    if (tag != 1) return "it is not PCM";
    if (channels != 1 && channels != 2) return "it has neither 1 nor 2 channels";
    if (bits != 8 && bits != 16) return "its samples are neither 8 nor 16 bits";
    if (rate < kRateLowest || rate > kRateHighest) return "its sample rate is not between 4,000 and 192,000 Hz";
    if (*blockAlign != channels * bits / 8) return "its block size does not fit its channels and bits";
    return nullptr;
}

// One track's events, as the synthesizer's reader takes them: a status byte stays in force for the
// data bytes that follow it without one.
class TrackReader {
public:
    TrackReader(const Uint8* data, size_t size) : p_(data), end_(data + size) {}

    // Walks the events until the end-of-track meta event, which is the only way to return null.
    // Bytes after it in the chunk are not looked at. The first event of a track must carry a
    // status byte.
    const char* Problem() {
        int status = 0;
        for (;;) {
            Uint32 delta;
            if (!VariableLength(&delta)) return "a track has a broken time";
            if (p_ == end_) return "a track ends before its end event";
            int first = *p_;
            if ((first & 0x80) != 0) {
                status = first;
                ++p_;
            } else if (status == 0) {
                return "a track has data without a status";
            }
            // A meta event has a type byte, then a variable-length size, then that many bytes.
            if (status == 0xFF) {
                if (p_ == end_) return "a track ends inside an event";
                int type = *p_++;
                Uint32 length;
                if (!VariableLength(&length) || length > Left()) return "a track ends inside an event";
                if (!MetaLengthFits(type, length)) return "a track has a meta event of the wrong length";
                p_ += length;
                if (type == kTrackEnd) return nullptr;
            } else if (status == 0xF0 || status == 0xF7) {
                Uint32 length;
                if (!VariableLength(&length) || length > Left()) return "a track ends inside an event";
                p_ += length;
            } else if (status >= 0x80 && status <= 0xEF) {
                // Program change (Cx) and channel pressure (Dx) carry one data byte and the other
                // channel messages two, so note-on 0x93 skips 2.
                size_t length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (length > Left()) return "a track ends inside an event";
                p_ += length;
            } else {
                return "a track has an event the synthesizer does not know";
            }
        }
    }

private:
    size_t Left() const { return static_cast<size_t>(end_ - p_); }

    // At most four bytes, as the format has it.
    bool VariableLength(Uint32* value) {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            if (p_ == end_) return false;
            Uint8 b = *p_++;
            *value = (*value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }

    // The meta events whose length the synthesizer checks: tempo, SMPTE offset, time and key signatures.
    static bool MetaLengthFits(int type, Uint32 length) {
        switch (type) {
        case 0x51: return length == 3;
        case 0x54: return length == 5;
        case 0x58: return length == 4;
        case 0x59: return length == 2;
        default: return true;
        }
    }

    const Uint8* p_;
    const Uint8* end_;
};

}  // namespace

bool LooksLikeWave(const std::vector<Uint8>& bytes) {
    return bytes.size() >= 12 && SDL_memcmp(bytes.data(), "RIFF", 4) == 0 && SDL_memcmp(&bytes[8], "WAVE", 4) == 0;
}

bool LooksLikeMidi(const std::vector<Uint8>& bytes) {
    return bytes.size() >= 4 && SDL_memcmp(bytes.data(), "MThd", 4) == 0;
}

// Walks the RIFF chunks from offset 12, after the RIFF header. The first data chunk ends the walk,
// so the format must come before it.
const char* WaveProblem(const std::vector<Uint8>& bytes) {
    if (!LooksLikeWave(bytes)) return "it is not a WAV file";
    const size_t size = bytes.size();
    bool haveFormat = false;
    Uint16 blockAlign = 0;
    for (size_t at = 12; size - at >= 8;) {
        const Uint8* chunk = &bytes[at];
        const Uint32 length = Little32(chunk + 4);
        const size_t body = at + 8;
        if (length > size - body) return "a chunk is longer than the file";
        if (SDL_memcmp(chunk, "fmt ", 4) == 0) {
            const char* problem = FormatProblem(&bytes[body], length, &blockAlign);
            if (problem != nullptr) return problem;
            haveFormat = true;
        } else if (SDL_memcmp(chunk, "data", 4) == 0) {
            return haveFormat ? nullptr : "its data comes before its format";
        }
        // Chunks are padded to an even length: a 7-byte chunk at 12 puts the next at 12 + 8 + 7 +
        // 1 = 28.
        at = body + length + (length & 1);
        if (at > size) break;
    }
    return haveFormat ? "it has no data" : "it has no format";
}

// Checks the 14-byte header, then each chunk. Chunks other than MTrk, and MTrk chunks beyond the
// declared count, are skipped unread.
const char* MidiProblem(const std::vector<Uint8>& bytes) {
    const size_t size = bytes.size();
    if (!LooksLikeMidi(bytes) || size < 14) return "it is not a MIDI file";
    if (Big32(&bytes[4]) != 6) return "its header is not 6 bytes long";
    const unsigned format = (bytes[8] << 8) | bytes[9];
    const unsigned tracks = (bytes[10] << 8) | bytes[11];
    // A division of 0x01E0 means 480 ticks a beat; a set top bit would mean SMPTE timing instead.
    const unsigned division = (bytes[12] << 8) | bytes[13];
    if (format > 2) return "it is of an unknown MIDI format";
    if (tracks == 0) return "it has no track";
    if ((division & 0x8000) != 0) return "it is timed in SMPTE frames";
    if (division == 0) return "it has no ticks a beat";

    unsigned trackChunks = 0;
    for (size_t at = 14; at < size;) {
        if (size - at < 8) return "it ends inside a chunk header";
        const Uint32 length = Big32(&bytes[at + 4]);
        // Compared against what is left after the header, so the sum cannot overflow.
        if (length > size - at - 8) return "a chunk is longer than the file";
        if (SDL_memcmp(&bytes[at], "MTrk", 4) == 0 && trackChunks < tracks) {
            const char* problem = TrackReader(&bytes[at + 8], length).Problem();
            if (problem != nullptr) return problem;
            ++trackChunks;
        }
        at += 8 + size_t(length);
    }
    return trackChunks == tracks ? nullptr : "it has fewer tracks than its header says";
}

}  // namespace layer

#pragma once

// Small sound files written by the tests themselves: a one-note MIDI tune and a tone as a WAV file,
// and what the tests read back from SDL's disk audio driver (16-bit stereo samples).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

inline void PutBigEndian(std::string* out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void PutVariableLength(std::string* out, uint32_t value) {
    char bytes[5];
    int count = 0;
    do {
        bytes[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out->push_back(static_cast<char>(bytes[--count] | 0x80));
    out->push_back(bytes[0]);
}

// A Standard MIDI File of one track: one piano note held for the given seconds (120 beats a minute).
inline std::string MidiTune(int note, double seconds) {
    const uint32_t division = 480;  // ticks per beat; a beat is half a second
    std::string track;
    PutVariableLength(&track, 0);
    track += std::string("\xC0\x00", 2);  // program: acoustic grand piano
    PutVariableLength(&track, 0);
    track += '\x90';
    track += static_cast<char>(note);
    track += '\x64';
    PutVariableLength(&track, static_cast<uint32_t>(seconds * 2 * division));
    track += '\x80';
    track += static_cast<char>(note);
    track += '\x40';
    PutVariableLength(&track, 0);
    track += std::string("\xFF\x2F\x00", 3);  // end of track

    std::string file = "MThd";
    PutBigEndian(&file, 6, 4);
    PutBigEndian(&file, 0, 2);
    PutBigEndian(&file, 1, 2);
    PutBigEndian(&file, division, 2);
    file += "MTrk";
    PutBigEndian(&file, static_cast<uint32_t>(track.size()), 4);
    return file + track;
}

// A WAV file of the given format chunk around the data; the data chunk declares declaredBytes
// (-1: the data's own length), which may be more than the file then holds.
inline std::string WavFile(int tag, int channels, uint32_t rate, int bits, const std::string& data,
                           int64_t declaredBytes = -1) {
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    std::string file = "RIFF";
    PutLittleEndian(&file, static_cast<uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    PutLittleEndian(&file, 16, 4);
    PutLittleEndian(&file, static_cast<uint32_t>(tag), 2);
    PutLittleEndian(&file, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(&file, rate, 4);
    PutLittleEndian(&file, rate * block, 4);
    PutLittleEndian(&file, block, 2);
    PutLittleEndian(&file, static_cast<uint32_t>(bits), 2);
    file += "data";
    PutLittleEndian(&file, static_cast<uint32_t>(declaredBytes < 0 ? int64_t(data.size()) : declaredBytes), 4);
    return file + data;
}

// A 16-bit mono PCM WAV file holding a sine tone.
inline std::string WavTone(double frequency, double seconds, int rate = 22050) {
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        const double value = 12000.0 * std::sin(2.0 * M_PI * frequency * i / rate);
        PutLittleEndian(&data, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF, 2);
    }
    return WavFile(1, 1, static_cast<uint32_t>(rate), 16, data);
}

// A chunk of a RIFF file: its four-letter id, its length and its body, padded to an even length.
inline std::string RiffChunk(const char* id, const std::string& body) {
    std::string chunk(id, 4);
    PutLittleEndian(&chunk, static_cast<uint32_t>(body.size()), 4);
    chunk += body;
    if (body.size() % 2 != 0) chunk.push_back('\0');
    return chunk;
}

// A name field of a SoundFont record, zero-padded to 20 bytes.
inline std::string SoundFontName(const char* name) {
    std::string field(name);
    field.resize(20, '\0');
    return field;
}

// A General MIDI SoundFont far smaller than a real one, which the synthesizer reads in a moment: one
// preset (bank 0, program 0) of one instrument playing one looped square wave, for every note.
inline std::string TinySoundFont() {
    const uint32_t samples = 1000;
    std::string wave;
    for (uint32_t i = 0; i < samples + 46; ++i) {  // the format wants 46 zero samples after each
        const int value = i >= samples ? 0 : (i / 50) % 2 == 0 ? 12000 : -12000;
        PutLittleEndian(&wave, static_cast<uint16_t>(value), 2);
    }
    std::string phdr = SoundFontName("square");
    PutLittleEndian(&phdr, 0, 2);  // program
    PutLittleEndian(&phdr, 0, 2);  // bank
    PutLittleEndian(&phdr, 0, 2);  // first zone
    phdr += std::string(12, '\0');  // library, genre, morphology
    phdr += SoundFontName("EOP");
    PutLittleEndian(&phdr, 0, 4);
    PutLittleEndian(&phdr, 1, 2);
    phdr += std::string(12, '\0');  // library, genre, morphology
    std::string bags;  // one zone with generator 0, then the end
    PutLittleEndian(&bags, 0, 4);
    PutLittleEndian(&bags, 1, 2);
    PutLittleEndian(&bags, 0, 2);
    const std::string noModulators(10, '\0');
    std::string pgen;
    PutLittleEndian(&pgen, 41, 2);  // instrument 0
    PutLittleEndian(&pgen, 0, 2);
    PutLittleEndian(&pgen, 0, 4);
    std::string inst = SoundFontName("square");
    PutLittleEndian(&inst, 0, 2);
    inst += SoundFontName("EOI");
    PutLittleEndian(&inst, 1, 2);
    std::string igen;
    PutLittleEndian(&igen, 54, 2);  // loops while the note sounds
    PutLittleEndian(&igen, 1, 2);
    PutLittleEndian(&igen, 53, 2);  // sample 0
    PutLittleEndian(&igen, 0, 2);
    PutLittleEndian(&igen, 0, 4);
    std::string ibag;
    PutLittleEndian(&ibag, 0, 4);
    PutLittleEndian(&ibag, 2, 2);
    PutLittleEndian(&ibag, 0, 2);
    std::string shdr = SoundFontName("square");
    PutLittleEndian(&shdr, 0, 4);        // start
    PutLittleEndian(&shdr, samples, 4);  // end
    PutLittleEndian(&shdr, 100, 4);      // loop start
    PutLittleEndian(&shdr, samples - 100, 4);
    PutLittleEndian(&shdr, 44100, 4);
    shdr.push_back(60);  // its pitch: middle C
    shdr.push_back(0);
    PutLittleEndian(&shdr, 0, 2);
    PutLittleEndian(&shdr, 1, 2);  // mono
    shdr += SoundFontName("EOS");
    shdr += std::string(26, '\0');

    std::string version;
    PutLittleEndian(&version, 2, 2);
    PutLittleEndian(&version, 1, 2);
    const std::string info =
        "INFO" + RiffChunk("ifil", version) + RiffChunk("isng", std::string("EMU8000", 8)) +
        RiffChunk("INAM", std::string("Tiny\0", 6));
    const std::string sdta = "sdta" + RiffChunk("smpl", wave);
    const std::string pdta = "pdta" + RiffChunk("phdr", phdr) + RiffChunk("pbag", bags) +
                             RiffChunk("pmod", noModulators) + RiffChunk("pgen", pgen) + RiffChunk("inst", inst) +
                             RiffChunk("ibag", ibag) + RiffChunk("imod", noModulators) + RiffChunk("igen", igen) +
                             RiffChunk("shdr", shdr);
    return RiffChunk("RIFF", "sfbk" + RiffChunk("LIST", info) + RiffChunk("LIST", sdta) + RiffChunk("LIST", pdta));
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// How many 16-bit samples SDL's disk driver has written so far.
inline size_t SamplesWritten(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<size_t>(in.tellg()) / 2 : 0;
}

// The 16-bit samples SDL's disk driver wrote, both channels interleaved.
inline std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes;
    char block[1 << 16];  // in blocks: a byte at a time is slow in the sanitizer builds
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.insert(bytes.end(), block, block + in.gcount());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

// Samples of a second that SDL's disk driver writes: 44.1 kHz, both channels.
const size_t kSamplesASecond = 44100 * 2;

// Waits until the disk driver has written at least more samples than it had when called, for as
// long as a loaded machine may take (up to 20 s); the count it has written.
inline size_t WaitForMoreSamples(const std::string& path, size_t more) {
    const size_t count = SamplesWritten(path) + more;
    size_t written = SamplesWritten(path);
    for (int waited = 0; waited < 20000 && written < count; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        written = SamplesWritten(path);
    }
    return written;
}

// The largest magnitude among samples [from, to).
inline int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

// What the disk driver wrote: sound before the stop (stoppedAt, the sample count read right after it),
// then only silence, from a margin after the stop to the end, for at least a tenth of a second.
inline void ExpectSoundThenSilence(const std::string& path, size_t stoppedAt) {
    const std::vector<int16_t> samples = ReadSamples(path);
    const size_t margin = 6 * 1024 * 2;  // mixed before the stop, or not yet flushed when it was read
    ASSERT_GT(samples.size(), stoppedAt + margin + 44100 / 10);
    EXPECT_GT(Peak(samples, 0, stoppedAt), 1000);
    EXPECT_EQ(Peak(samples, stoppedAt + margin, samples.size()), 0);
}

// While alive, SDL audio opened from now on goes to SDL's disk driver, which writes the mixed samples
// into the given file in real time; the small TimGM6mb soundfont plays MIDI where it is installed.
class DiskAudio {
public:
    explicit DiskAudio(const std::string& file) {
        Keep("SDL_AUDIODRIVER", &driver_);
        Keep("SDL_SOUNDFONTS", &soundFonts_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        const char* small = "/usr/share/sounds/sf2/TimGM6mb.sf2";
        if (std::ifstream(small).good()) setenv("SDL_SOUNDFONTS", small, 1);
    }
    ~DiskAudio() {
        Restore("SDL_AUDIODRIVER", driver_);
        Restore("SDL_SOUNDFONTS", soundFonts_);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

private:
    struct Saved {
        bool set = false;
        std::string value;
    };
    static void Keep(const char* name, Saved* saved) {
        const char* value = std::getenv(name);
        saved->set = value != nullptr;
        if (value != nullptr) saved->value = value;
    }
    static void Restore(const char* name, const Saved& saved) {
        if (saved.set) {
            setenv(name, saved.value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    Saved driver_;
    Saved soundFonts_;
};

}  // namespace testsupport

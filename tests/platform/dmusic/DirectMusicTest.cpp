#include <gtest/gtest.h>

#include <dmusici.h>
#include <objbase.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <errno.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MixerCalls.h"
#include "dmusic/DirectMusicClasses.h"
#include "ole32/ComObject.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

// COM, a loader and a performance, released in the game's order when the test ends.
class DirectMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(NULL)));
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, NULL, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                                   (void**)&loader_),
                  S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, NULL, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                                   (void**)&performance_),
                  S_OK);
    }
    void TearDown() override {
        if (performance_ != NULL) performance_->CloseDown();
        for (IDirectMusicSegment8* segment : segments_) segment->Release();
        if (loader_ != NULL) loader_->Release();
        if (performance_ != NULL) performance_->Release();
        EXPECT_EQ(layer::LiveComObjects(), 0);
        CoUninitialize();
    }

    // Returns once the device has opened or failed to.
    HRESULT InitAudio() {
        HRESULT result = performance_->InitAudio(NULL, NULL, NULL, DMUS_APATH_DYNAMIC_3D, 128, DMUS_AUDIOF_ALL, NULL);
        layer::WaitForAudioDevice();
        return result;
    }

    HRESULT Load(const std::wstring& name, IDirectMusicSegment8** segment) {
        *segment = NULL;
        std::wstring path = name;
        HRESULT result = loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, &path[0],
                                                     (void**)segment);
        if (*segment != NULL) segments_.push_back(*segment);
        return result;
    }

    // Writes the file and loads it: a segment and success, or neither.
    void ExpectLoad(const char* name, const std::string& bytes, bool loads) {
        testsupport::WriteFile(dir_.File(name), bytes);
        IDirectMusicSegment8* segment = NULL;
        std::string narrow = name;
        HRESULT result = Load(std::wstring(narrow.begin(), narrow.end()), &segment);
        EXPECT_EQ(SUCCEEDED(result), loads) << name;
        EXPECT_EQ(segment != NULL, loads) << name;
    }

    // Loads and downloads a file that must be good; a tune is decoded by the time it returns.
    IDirectMusicSegment8* Ready(const std::wstring& name) {
        IDirectMusicSegment8* segment = NULL;
        EXPECT_EQ(Load(name, &segment), S_OK);
        if (segment != NULL) {
            EXPECT_EQ(segment->Download(performance_), S_OK);
            dynamic_cast<layer::MusicSegment*>(segment)->GetMusic();
        }
        return segment;
    }

    HRESULT Play(IDirectMusicSegment8* segment) {
        return performance_->PlaySegmentEx(segment, NULL, NULL, DMUS_SEGF_QUEUE | DMUS_SEGF_CONTROL, 0, NULL, NULL,
                                           NULL);
    }

    void WriteSounds() {
        testsupport::WriteFile(dir_.File("tune.mid"), testsupport::MidiTune(60, 2.0));
        testsupport::WriteFile(dir_.File("beep.wav"), testsupport::WavTone(660, 0.3));
    }

    testsupport::TempDir dir_;
    IDirectMusicLoader8* loader_ = NULL;
    IDirectMusicPerformance8* performance_ = NULL;
    std::vector<IDirectMusicSegment8*> segments_;
};

TEST_F(DirectMusicTest, LoadsMidiAndWaveFilesAndRefusesEverythingElse) {
    const std::string midi = testsupport::MidiTune(60, 1.0);
    const std::string wave = testsupport::WavTone(440, 0.1);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"tune.mid", midi, true},
        {"tone.wav", wave, true},
        {"empty.mid", "", false},
        {"text.wav", "not a sound at all", false},
        {"cut.mid", midi.substr(0, midi.size() - 5), false},             // the track runs past the end
        {"header.mid", midi.substr(0, 14), false},                         // no track
        {"riff.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk", false},             // no format, no data
        {"badfmt.wav", wave.substr(0, 20) + std::string(16, '\xFF') + wave.substr(36), false},
    };
    for (const Case& c : cases) ExpectLoad(c.name, c.bytes, c.loads);
    IDirectMusicSegment8* segment = NULL;
    EXPECT_TRUE(FAILED(Load(L"missing.wav", &segment)));
    EXPECT_EQ(segment, nullptr);
}

TEST_F(DirectMusicTest, SearchDirectoryHoldsRelativeNames) {
    ASSERT_EQ(mkdir(dir_.File("sounds").c_str(), 0755), 0);
    testsupport::WriteFile(dir_.File("sounds/beep.wav"), testsupport::WavTone(440, 0.1));
    IDirectMusicSegment8* segment = NULL;
    EXPECT_TRUE(FAILED(Load(L"beep.wav", &segment)));

    std::wstring folder = L"sounds";
    EXPECT_EQ(loader_->SetSearchDirectory(GUID_DirectMusicAllTypes, &folder[0], FALSE), S_OK);
    EXPECT_EQ(Load(L"beep.wav", &segment), S_OK);

    std::wstring missing = L"no-such-folder";
    EXPECT_TRUE(FAILED(loader_->SetSearchDirectory(GUID_DirectMusicAllTypes, &missing[0], FALSE)));
    std::wstring empty = L"";
    EXPECT_EQ(loader_->SetSearchDirectory(GUID_DirectMusicAllTypes, &empty[0], FALSE), S_OK);
    WriteSounds();
    EXPECT_EQ(Load(L"tune.mid", &segment), S_OK);  // the empty path is the working folder again
}

TEST_F(DirectMusicTest, WrongClassOrInterfaceLoadsNothing) {
    WriteSounds();
    std::wstring path = L"beep.wav";
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(loader_->LoadObjectFromFile(CLSID_DirectMusicLoader, IID_IDirectMusicSegment8, &path[0], &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicLoader8, &path[0], &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(DirectMusicTest, TuneAndEffectSoundTogetherAndStopSilencesTheTune) {
    WriteSounds();
    testsupport::DiskAudio audio(dir_.File("out.raw"));
    ASSERT_EQ(InitAudio(), S_OK);
    IDirectMusicSegment8* tune = Ready(L"tune.mid");
    IDirectMusicSegment8* beep = Ready(L"beep.wav");
    ASSERT_NE(tune, nullptr);
    ASSERT_NE(beep, nullptr);

    EXPECT_EQ(Play(tune), S_OK);
    EXPECT_EQ(Play(beep), S_OK);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    testsupport::WaitForMoreSamples(dir_.File("out.raw"), testsupport::kSamplesASecond * 6 / 10);  // the beep is 0.3 s
    EXPECT_EQ(performance_->Stop(tune, NULL, 0, 0), S_OK);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    const size_t stoppedAt = testsupport::SamplesWritten(dir_.File("out.raw"));
    testsupport::WaitForMoreSamples(dir_.File("out.raw"), testsupport::kSamplesASecond / 2);
    performance_->CloseDown();
    testsupport::ExpectSoundThenSilence(dir_.File("out.raw"), stoppedAt);
}

TEST_F(DirectMusicTest, TuneAloneIsHeard) {
    WriteSounds();
    testsupport::DiskAudio audio(dir_.File("out.raw"));
    ASSERT_EQ(InitAudio(), S_OK);
    IDirectMusicSegment8* tune = Ready(L"tune.mid");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(Play(tune), S_OK);
    testsupport::WaitForMoreSamples(dir_.File("out.raw"), testsupport::kSamplesASecond / 2);
    performance_->CloseDown();
    const std::vector<int16_t> samples = testsupport::ReadSamples(dir_.File("out.raw"));
    EXPECT_GT(testsupport::Peak(samples, 0, samples.size()), 1000);
}

// A tune decodes while the program goes on: played at once it counts as playing and is heard from
// its start once decoded; stopped before that, alone or with everything, it is never heard.
TEST_F(DirectMusicTest, TunePlayedWhileItDecodesStartsOnceDecodedUnlessStopped) {
    WriteSounds();
    for (int stop : {0, 1, 2}) {  // not stopped, stopped alone, everything stopped
        const std::string out = dir_.File("out" + std::to_string(stop) + ".raw");
        testsupport::DiskAudio audio(out);
        ASSERT_EQ(InitAudio(), S_OK);
        IDirectMusicSegment8* tune = NULL;
        ASSERT_EQ(Load(L"tune.mid", &tune), S_OK);
        ASSERT_EQ(tune->Download(performance_), S_OK);
        EXPECT_EQ(Play(tune), S_OK);
        EXPECT_EQ(Mix_PlayingMusic(), 1) << stop;
        if (stop == 1) {
            EXPECT_EQ(performance_->Stop(tune, NULL, 0, 0), S_OK);
        }
        if (stop == 2) {
            EXPECT_EQ(performance_->Stop(NULL, NULL, 0, 0), S_OK);
        }
        EXPECT_NE(dynamic_cast<layer::MusicSegment*>(tune)->GetMusic(), nullptr);
        EXPECT_EQ(Mix_PlayingMusic(), stop == 0 ? 1 : 0) << stop;
        const size_t decodedAt = testsupport::SamplesWritten(out);
        const size_t enough = decodedAt + testsupport::kSamplesASecond * 4 / 10;
        testsupport::WaitForMoreSamples(out, enough - decodedAt);
        performance_->CloseDown();
        const std::vector<int16_t> samples = testsupport::ReadSamples(out);
        ASSERT_GE(samples.size(), enough) << stop;
        if (stop == 0) {
            EXPECT_GT(testsupport::Peak(samples, decodedAt, samples.size()), 1000);
        } else {
            EXPECT_EQ(testsupport::Peak(samples, 0, samples.size()), 0) << stop;
        }
    }
}

// The tune decodes on a thread of its own from its load on: whatever is released at once after the
// load, in whichever order, nothing touches what another thread frees (the sanitizers tell), and the
// mixer, whose loaders share state, never loads or frees two tunes at once (each call held a while).
TEST_F(DirectMusicTest, ReleasingAtOnceWhileTheTuneDecodesIsSafe) {
    struct Held {
        Held() {
            mixercalls::Reset();
            mixercalls::HoldEachCall(10);
        }
        ~Held() { mixercalls::HoldEachCall(0); }
    } held;
    WriteSounds();
    testsupport::WriteFile(dir_.File("tiny.sf2"), testsupport::TinySoundFont());  // a round takes less
    struct SoundFont {
        explicit SoundFont(const std::string& path) { setenv("SDL_SOUNDFONTS", path.c_str(), 1); }
        ~SoundFont() { unsetenv("SDL_SOUNDFONTS"); }
    } font(dir_.File("tiny.sf2"));
    enum Order { CLOSE_FIRST, TUNE_FIRST, PERFORMANCE_FIRST, NEVER_PLAYED, ORDERS };
    for (int round = 0; round < 20; ++round) {
        const int order = round % ORDERS;
        IDirectMusicPerformance8* performance = NULL;
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, NULL, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                                   (void**)&performance),
                  S_OK);
        ASSERT_EQ(performance->InitAudio(NULL, NULL, NULL, DMUS_APATH_DYNAMIC_3D, 128, DMUS_AUDIOF_ALL, NULL), S_OK);
        IDirectMusicSegment8* tune = NULL;
        IDirectMusicSegment8* beep = NULL;
        std::wstring tuneName = L"tune.mid", beepName = L"beep.wav";
        ASSERT_EQ(loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, &tuneName[0],
                                              (void**)&tune),
                  S_OK);
        ASSERT_EQ(loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, &beepName[0],
                                              (void**)&beep),
                  S_OK);
        EXPECT_EQ(tune->Download(performance), S_OK);
        EXPECT_EQ(beep->Download(performance), S_OK);
        if (order != NEVER_PLAYED) {
            EXPECT_EQ(performance->PlaySegmentEx(tune, NULL, NULL, DMUS_SEGF_QUEUE | DMUS_SEGF_CONTROL, 0, NULL, NULL,
                                                 NULL),
                      S_OK);
            EXPECT_EQ(performance->PlaySegmentEx(beep, NULL, NULL, DMUS_SEGF_QUEUE | DMUS_SEGF_CONTROL, 0, NULL, NULL,
                                                 NULL),
                      S_OK);
        }
        if (order == TUNE_FIRST) {
            tune->Release();
            beep->Release();
        }
        if (order != PERFORMANCE_FIRST) {
            EXPECT_EQ(performance->CloseDown(), S_OK);
        }
        performance->Release();  // its last reference: closes down what is still open
        if (order != TUNE_FIRST) {
            tune->Release();
            beep->Release();
        }
        EXPECT_EQ(Mix_QuerySpec(NULL, NULL, NULL), 0) << round;
        ASSERT_EQ(layer::LiveComObjects(), 2) << round;  // the fixture's loader and performance
    }
    EXPECT_EQ(mixercalls::MostAtOnce(), 1);
}

// Finding the device does not hold the program up: the disk driver's file here is a pipe, whose
// opening waits for a reader. Until the device is open every call answers as an open device would;
// what was played and stopped meanwhile is then done in the order asked, and the tune is heard.
TEST_F(DirectMusicTest, WhatIsAskedWhileTheDeviceOpensIsDoneInOrderOnceItIs) {
    WriteSounds();
    const std::string pipe = dir_.File("out.pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    testsupport::DiskAudio audio(pipe);
    ASSERT_EQ(performance_->InitAudio(NULL, NULL, NULL, DMUS_APATH_DYNAMIC_3D, 128, DMUS_AUDIOF_ALL, NULL), S_OK);
    EXPECT_FALSE(layer::AudioIsOpen());
    IDirectMusicSegment8* tune = NULL;
    IDirectMusicSegment8* beep = NULL;
    IDirectMusicSegment8* other = NULL;
    ASSERT_EQ(Load(L"tune.mid", &tune), S_OK);
    ASSERT_EQ(Load(L"beep.wav", &beep), S_OK);
    ASSERT_EQ(Load(L"beep.wav", &other), S_OK);
    EXPECT_EQ(tune->Download(performance_), S_OK);
    EXPECT_EQ(beep->Download(performance_), S_OK);
    EXPECT_EQ(beep->Download(performance_), S_FALSE);
    EXPECT_EQ(Play(other), DMUS_E_NOT_DOWNLOADED_TO_PORT);
    LONG volume = -600;
    EXPECT_EQ(performance_->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof volume), S_OK);
    EXPECT_EQ(Play(beep), S_OK);
    EXPECT_EQ(performance_->Stop(NULL, NULL, 0, 0), S_OK);  // ends the beep before it is heard
    EXPECT_EQ(Play(tune), S_OK);
    EXPECT_EQ(Play(beep), S_OK);
    EXPECT_EQ(performance_->Stop(beep, NULL, 0, 0), S_OK);
    EXPECT_FALSE(layer::AudioIsOpen());

    std::vector<char> heard;
    std::atomic<size_t> bytes(0);
    std::thread reader([&pipe, &heard, &bytes] {
        std::ifstream in(pipe, std::ios::binary);
        char block[4096];
        while (in.read(block, sizeof block) || in.gcount() > 0) {
            heard.insert(heard.end(), block, block + in.gcount());
            bytes += size_t(in.gcount());
        }
    });
    layer::WaitForAudioDevice();
    EXPECT_TRUE(layer::AudioIsOpen());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_NE(dynamic_cast<layer::MusicSegment*>(tune)->GetMusic(), nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    const size_t decodedAt = bytes;
    for (int tries = 0; tries < 3000 && bytes < decodedAt + 44100 * 4 / 2; ++tries) SDL_Delay(10);
    performance_->CloseDown();
    reader.join();
    std::vector<int16_t> samples(heard.size() / 2);
    SDL_memcpy(samples.data(), heard.data(), samples.size() * 2);
    EXPECT_GT(testsupport::Peak(samples, decodedAt / 2, samples.size()), 500);
}

TEST_F(DirectMusicTest, EffectOverlapsItselfAndStopOfAllEndsEverything) {
    WriteSounds();
    ASSERT_EQ(InitAudio(), S_OK);
    IDirectMusicSegment8* tune = Ready(L"tune.mid");
    IDirectMusicSegment8* beep = Ready(L"beep.wav");
    EXPECT_EQ(Play(tune), S_OK);
    EXPECT_EQ(Play(beep), S_OK);
    EXPECT_EQ(Play(beep), S_OK);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(performance_->Stop(beep, NULL, 0, 0), S_OK);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);  // stopping an effect leaves the tune
    EXPECT_EQ(Play(beep), S_OK);
    EXPECT_EQ(performance_->Stop(NULL, NULL, 0, 0), S_OK);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(DirectMusicTest, PlayingNeedsTheSegmentDownloaded) {
    WriteSounds();
    ASSERT_EQ(InitAudio(), S_OK);
    IDirectMusicSegment8* beep = NULL;
    ASSERT_EQ(Load(L"beep.wav", &beep), S_OK);
    EXPECT_TRUE(FAILED(Play(beep)));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(DirectMusicTest, MasterVolumeInHundredthsOfADecibel) {
    ASSERT_EQ(InitAudio(), S_OK);
    struct Case {
        LONG volume;
        int level;
    } cases[] = {{0, 128}, {1000, 128}, {-2000, 13}, {-600, 64}, {-20000, 0}};
    for (const Case& c : cases) {
        LONG volume = c.volume;
        EXPECT_EQ(performance_->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof volume), S_OK);
        EXPECT_EQ(Mix_MasterVolume(-1), c.level) << c.volume;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.level) << c.volume;
    }
    LONG volume = 0;
    EXPECT_EQ(performance_->SetGlobalParam(GUID_PerfMasterVolume, &volume, 2), E_INVALIDARG);
}

TEST_F(DirectMusicTest, WithoutAnAudioDeviceEverythingFailsQuietly) {
    WriteSounds();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(InitAudio(), S_OK);  // the device is looked for on a thread of its own
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(Mix_QuerySpec(NULL, NULL, NULL), 0);
    IDirectMusicSegment8* beep = NULL;
    ASSERT_EQ(Load(L"beep.wav", &beep), S_OK);  // loading needs no device
    EXPECT_TRUE(FAILED(beep->Download(performance_)));
    EXPECT_TRUE(FAILED(Play(beep)));
    EXPECT_EQ(performance_->Stop(NULL, NULL, 0, 0), S_OK);
    EXPECT_EQ(performance_->CloseDown(), S_OK);
}

// Files that look right at their start but that the mixer or the synthesizer would refuse, or that
// would cost far more than their size, fail their load as a missing file does.
TEST_F(DirectMusicTest, SoundsThatCannotBePlayedAsTheyStandFailTheirLoad) {
    using testsupport::WavFile;
    const std::string samples(4000, '\x10');
    const std::string midi = testsupport::MidiTune(60, 1.0);
    std::string smpte = midi;
    smpte[12] = '\xE7';  // -25 frames a second,
    smpte[13] = '\x28';  // 40 ticks a frame
    std::string longHeader = midi.substr(0, 7) + '\x08' + midi.substr(8, 6) + std::string(2, '\0') + midi.substr(14);
    std::string noStatus = midi;
    noStatus[22 + 1] = '\x40';  // the track's first event, a program change, loses its status byte
    std::string shortTempo = midi.substr(0, 18);
    {
        std::string track = std::string("\x00\xFF\x51\x02\x07\xA1", 6) + midi.substr(22);
        testsupport::PutBigEndian(&shortTempo, static_cast<uint32_t>(track.size()), 4);
        shortTempo += track;
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"lowest.wav", WavFile(1, 1, 4000, 16, samples), true},
        {"highest.wav", WavFile(1, 2, 192000, 8, samples), true},
        {"one-hertz.wav", WavFile(1, 2, 1, 16, samples), false},
        {"too-fast.wav", WavFile(1, 1, 192001, 16, samples), false},
        {"long-data.wav", WavFile(1, 2, 22050, 16, samples, 400000), false},  // declares more than it holds
        {"three.wav", WavFile(1, 3, 22050, 16, std::string(3000, '\x10')), false},
        {"deep.wav", WavFile(1, 1, 22050, 24, std::string(3000, '\x10')), false},
        {"float.wav", WavFile(3, 1, 22050, 32, samples), false},
        {"smpte.mid", smpte, false},
        {"long-header.mid", longHeader, false},
        {"no-status.mid", noStatus, false},
        {"short-tempo.mid", shortTempo, false},
    };
    for (const Case& c : cases) ExpectLoad(c.name, c.bytes, c.loads);
}

// Once the mixer is open, a file is decoded at its load, so that a file that it cannot play fails
// there and not when it is played.
TEST_F(DirectMusicTest, WithTheMixerOpenAFileIsDecodedAtItsLoad) {
    ASSERT_EQ(InitAudio(), S_OK);
    WriteSounds();
    IDirectMusicSegment8* tune = NULL;
    ASSERT_EQ(Load(L"tune.mid", &tune), S_OK);
    IDirectMusicSegment8* beep = NULL;
    ASSERT_EQ(Load(L"beep.wav", &beep), S_OK);
    EXPECT_NE(dynamic_cast<layer::MusicSegment*>(beep)->GetChunk(), nullptr);
    EXPECT_NE(dynamic_cast<layer::MusicSegment*>(tune)->GetMusic(), nullptr);
}

// A missing or refused sound is said once, by name and folder and why; the synthesizer keeps its
// warnings to itself and says its errors once, counting their repeats.
TEST_F(DirectMusicTest, TroubleIsSaidOnceByFileAndTheSynthesizerOnlySaysItsErrors) {
    ASSERT_EQ(InitAudio(), S_OK);
    testsupport::WriteFile(dir_.File("fast.wav"), testsupport::WavFile(1, 1, 200000, 16, std::string(400, '\0')));
    testing::internal::CaptureStderr();
    IDirectMusicSegment8* segment = NULL;
    for (int i = 0; i < 3; ++i) {
        Load(L"missing.wav", &segment);
        Load(L"fast.wav", &segment);
    }
    for (int i = 0; i < 20; ++i) {
        fluid_log(FLUID_WARN, "Ringbuffer full, try increasing synth.polyphony!");
        fluid_log(FLUID_ERR, "an error of the synthesizer");
    }
    std::string said = testing::internal::GetCapturedStderr();
    const std::string program = program_invocation_short_name;
    EXPECT_EQ(said, program + ": the sound \"missing.wav\" in " + dir_.Path() + " cannot be loaded: no such file\n" +
                        program + ": the sound \"fast.wav\" in " + dir_.Path() +
                        " cannot be loaded: its sample rate is not between 4,000 and 192,000 Hz\n"
                        "fluidsynth: an error of the synthesizer\n"
                        "fluidsynth: an error of the synthesizer [10 times]\n");
}

}  // namespace

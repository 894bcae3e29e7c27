#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SoundManager.h"
#include "layer/CallLog.h"
#include "ole32/ComObject.h"
#include "support/Desktop.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

// A sound manager in a working folder that holds the game's four sound files, or some of them.
class SoundManagerTest : public ::testing::Test {
protected:
    void WriteSounds(const char* leaveOut = nullptr) {
        const struct {
            const char* name;
            std::string bytes;
        } files[] = {
            {"bgsound.mid", testsupport::MidiTune(64, 3.0)},
            {"cloud.wav", testsupport::WavTone(880, 0.3)},
            {"wow.wav", testsupport::WavTone(440, 0.3)},
            {"Dog.wav", testsupport::WavTone(220, 0.3)},
        };
        for (const auto& file : files) {
            if (leaveOut == nullptr || std::string(leaveOut) != file.name) {
                testsupport::WriteFile(dir_.File(file.name), file.bytes);
            }
        }
    }

    void TearDown() override {
        sound_.Release();
        EXPECT_EQ(layer::LiveComObjects(), 0);
        EXPECT_EQ(layer::ComInitCount(), 0);
    }

    testsupport::TempDir dir_;
    SoundManager sound_;
};

TEST_F(SoundManagerTest, AllFourSoundsReadyPlayAndStop) {
    WriteSounds();
    std::vector<std::string> log;
    layer::LogCallsInto(&log);
    const bool started = sound_.Init();
    layer::LogCallsInto(nullptr);
    ASSERT_TRUE(started);
    ASSERT_NE(sound_.GetPerformance(), nullptr);
    EXPECT_EQ(SoundManager::GetInstance(), &sound_);
    EXPECT_EQ(std::count(log.begin(), log.end(), "master volume 1000"), 1) << "+10 dB";

    sound_.Stop(SOUND_BGM);  // before the tune ever played: nothing to stop
    sound_.Play(SOUND_BGM);
    sound_.Play(SOUND_CLOUD);
    sound_.Play(SOUND_CLOUD);
    sound_.Play(SOUND_DOG);
    EXPECT_TRUE(testsupport::MusicPlaying());
    EXPECT_EQ(testsupport::EffectsPlaying(), 3);  // effects sound at once, over the tune and over each other
    sound_.Stop(SOUND_BGM);
    EXPECT_FALSE(testsupport::MusicPlaying());
    EXPECT_EQ(testsupport::EffectsPlaying(), 3);
    sound_.Play(SOUND_BGM);
    sound_.Stop(-1);
    EXPECT_FALSE(testsupport::MusicPlaying());
    EXPECT_EQ(testsupport::EffectsPlaying(), 0);
}

TEST_F(SoundManagerTest, IndexOutsideTheFourDoesNothing) {
    WriteSounds();
    ASSERT_TRUE(sound_.Init());
    for (int index : {-2, 4, 100}) {
        sound_.Play(index);
        EXPECT_EQ(testsupport::MusicPlaying() + testsupport::EffectsPlaying(), 0) << index;
    }
    sound_.Play(SOUND_BGM);
    sound_.Play(SOUND_WOW);
    for (int index : {-2, 4, 100}) {
        sound_.Stop(index);
        EXPECT_TRUE(testsupport::MusicPlaying()) << index;
        EXPECT_EQ(testsupport::EffectsPlaying(), 1) << index;
    }
}

TEST_F(SoundManagerTest, MissingWowClosesEverythingDownAndNothingPlays) {
    WriteSounds("wow.wav");
    EXPECT_FALSE(sound_.Init());
    EXPECT_EQ(sound_.GetPerformance(), nullptr);
    EXPECT_EQ(layer::LiveComObjects(), 0);  // the tune and the cloud sound were let go as well
    EXPECT_FALSE(testsupport::AudioOpen());  // the audio device is closed
    for (int index = -1; index <= SOUND_DOG; ++index) {
        sound_.Play(index);
        sound_.Stop(index);
    }
    EXPECT_FALSE(testsupport::AudioOpen());
    EXPECT_EQ(layer::ComInitCount(), 1);  // Release balances it; the fixture checks
}

TEST_F(SoundManagerTest, ReleaseWithoutInitOnlyUninitialises) {
    sound_.Play(SOUND_BGM);
    sound_.Stop(-1);
    EXPECT_EQ(sound_.GetPerformance(), nullptr);
}

TEST_F(SoundManagerTest, TuneAndEffectAreHeardAndStopSilencesThem) {
    WriteSounds();
    testsupport::DiskAudio audio(dir_.File("out.raw"));
    ASSERT_TRUE(sound_.Init());
    sound_.Play(SOUND_BGM);
    sound_.Play(SOUND_CLOUD);
    testsupport::WaitForMoreSamples(dir_.File("out.raw"), testsupport::kSamplesASecond / 2);
    sound_.Stop(-1);
    const size_t stoppedAt = testsupport::SamplesWritten(dir_.File("out.raw"));
    testsupport::WaitForMoreSamples(dir_.File("out.raw"), testsupport::kSamplesASecond / 2);
    sound_.Release();
    testsupport::ExpectSoundThenSilence(dir_.File("out.raw"), stoppedAt);
}

// Opening the audio device starts the synthesizer, which draws from the C library's generator, never
// from the game's: a seeded game plays the same with and without sound.
TEST_F(SoundManagerTest, OpeningTheAudioTakesNoDrawFromTheGamesRandomNumbers) {
    WriteSounds();
    testsupport::DiskAudio audio(dir_.File("out.raw"));
    srand(1);
    ASSERT_TRUE(sound_.Init());
    EXPECT_TRUE(testsupport::AudioOpen());
    EXPECT_EQ(rand(), 41);
}

TEST_F(SoundManagerTest, WithoutAnAudioDeviceTheGameRunsSilent) {
    WriteSounds();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_TRUE(sound_.Init());  // the files load; only their download and playing fail
    EXPECT_FALSE(testsupport::AudioOpen());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sound_.Play(SOUND_BGM);
    sound_.Play(SOUND_CLOUD);
    sound_.Stop(SOUND_BGM);
    EXPECT_FALSE(testsupport::AudioOpen());
}

// Sound files that the layer, the mixer or the synthesizer cannot play: the big slow WAV that once
// took a gigabyte, a tune timed in SMPTE frames, a FIFO in a file's place (no bytes).
struct UnplayableSound {
    const char* name;
    std::string bytes;
};

std::vector<UnplayableSound> UnplayableSounds() {
    std::string smpte = testsupport::MidiTune(64, 3.0);
    smpte[12] = '\xE7';
    smpte[13] = '\x28';
    return {
        {"cloud.wav", testsupport::WavFile(1, 2, 1, 16, std::string(69956, '\x10'), 400000)},
        {"bgsound.mid", smpte},
        {"Dog.wav", ""},
    };
}

class UnplayableSoundTest : public SoundManagerTest, public ::testing::WithParamInterface<int> {};

// Such a file leaves the game silent, as a missing one does.
TEST_P(UnplayableSoundTest, LeavesTheGameSilent) {
    const UnplayableSound file = UnplayableSounds()[GetParam()];
    WriteSounds(file.name);
    if (file.bytes.empty()) {
        ASSERT_EQ(mkfifo(dir_.File(file.name).c_str(), 0600), 0);
    } else {
        testsupport::WriteFile(dir_.File(file.name), file.bytes);
    }
    EXPECT_FALSE(sound_.Init());
    EXPECT_EQ(sound_.GetPerformance(), nullptr);
    sound_.Play(SOUND_BGM);
    EXPECT_FALSE(testsupport::MusicPlaying());
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableSoundTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = UnplayableSounds()[info.param].name;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

// dmusic: IDirectMusicPerformance8 on SDL2_mixer: MIDI through FluidSynth, WAV sounds on mixer channels.
#include "dmusic/Performance.h"

#include <dlfcn.h>
#include <errno.h>
#include <fluidsynth.h>

#include <cmath>
#include <condition_variable>
#include <string>

#include "layer/Report.h"
#include "user32/LayerWindow.h"
#include "layer/CallLog.h"

const CLSID CLSID_DirectMusicPerformance = {0xD2AC2881, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
const IID IID_IDirectMusicPerformance8 = {0x679C4137, 0xC62E, 0x4147, {0xB2, 0xB4, 0x9D, 0x56, 0x9A, 0xCB, 0x25, 0x4C}};
const GUID GUID_PerfMasterVolume = {0xD2AC28B1, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};

namespace {

const int kSampleRate = 44100;
const int kChunkSamples = 1024;
const int kChannels = 32;
const int kMaxChannels = 256;
const LONG kVolumeMin = -20000;
const LONG kVolumeMax = 2000;

// General MIDI soundfonts of Debian's packages, the system's choice first.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

void ChooseSoundFont() {
    if (SDL_getenv("SDL_SOUNDFONTS") != nullptr) return;
    for (const char* path : kSoundFonts) {
        SDL_RWops* file = SDL_RWFromFile(path, "rb");
        if (file == nullptr) continue;
        SDL_RWclose(file);
        Mix_SetSoundFonts(path);
        return;
    }
}

void SynthesizerError(int level, const char* message, void* data) {
    (void)level;
    (void)data;
    layer::WriteOnce(std::string("fluidsynth: ") + (message != nullptr ? message : "") + "\n");
}

// The synthesizer that SDL_mixer plays MIDI with says only its errors, each repeat counted: a busy
// tune would otherwise write a warning for every note that finds no free voice.
void QuietenSynthesizer() {
    fluid_set_log_function(FLUID_PANIC, SynthesizerError, nullptr);
    fluid_set_log_function(FLUID_ERR, SynthesizerError, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

// ALSA's library writes each step of a failed device search to standard error; while SDL opens the
// device its messages go nowhere, and the one line of NoSoundDevice says what came of it.
typedef void (*AlsaErrorHandler)(const char* file, int line, const char* function, int error, const char* format,
                                 ...);

void IgnoreAlsa(const char* file, int line, const char* function, int error, const char* format, ...) {
    (void)file;
    (void)line;
    (void)function;
    (void)error;
    (void)format;
}

// Sets the handler of the ALSA library that SDL loaded, if it did; NULL restores ALSA's own.
void SetAlsaErrorHandler(AlsaErrorHandler handler) {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    typedef int (*SetHandler)(AlsaErrorHandler);
    SetHandler set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(handler);
    dlclose(alsa);
}

void NoSoundDevice() {
    layer::WriteOnce(std::string(program_invocation_short_name) + ": no sound device: the game plays silent\n");
}

// A tenth of a second of silence as a WAV file, the music that plays while a tune is decoded.
std::vector<Uint8> SilentWave() {
    const Uint32 samples = kSampleRate / 10, dataBytes = samples * 2;
    std::vector<Uint8> wave(44 + dataBytes, 0);
    auto put = [&wave](size_t at, Uint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) wave[at + size_t(i)] = Uint8(value >> (8 * i));
    };
    SDL_memcpy(&wave[0], "RIFF", 4);
    put(4, 36 + dataBytes, 4);
    SDL_memcpy(&wave[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);  // PCM, one channel, 16 bits
    put(22, 1, 2);
    put(24, kSampleRate, 4);
    put(28, kSampleRate * 2, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    SDL_memcpy(&wave[36], "data", 4);
    put(40, dataBytes, 4);
    return wave;
}

}  // namespace

namespace layer {

bool TunesDecodeInBackground() {
    const char* fonts = Mix_GetSoundFonts();
    if (fonts == nullptr || *fonts == '\0') return false;
    const std::string list = fonts;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        const std::string path = list.substr(start, end - start);
        if (path.empty() || fluid_is_soundfont(path.c_str()) == 0) return false;
        start = end + 1;
    }
    return true;
}

IUnknown* CreateDirectMusicPerformance() {
    return static_cast<IDirectMusicPerformance8*>(new Performance());
}

namespace {

std::mutex g_deviceMutex;
std::condition_variable g_deviceSettled;
int g_opening = 0;     // devices being opened on threads of their own
bool g_mixerOpen = false;

void CountOpening(int change) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_opening += change;
    if (g_opening == 0) g_deviceSettled.notify_all();
}

void SetMixerOpen(bool open) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_mixerOpen = open;
}

}  // namespace

bool AudioIsOpen() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    return g_mixerOpen;
}

void WaitForAudioDevice() {
    std::unique_lock<std::mutex> lock(g_deviceMutex);
    g_deviceSettled.wait(lock, [] { return g_opening == 0; });
}

Performance::~Performance() {
    CloseDown();
}

bool Performance::Offers(REFIID iid) const {
    return iid == IID_IDirectMusicPerformance8;
}

// Opens SDL's default audio device; the path type, channel count and flags have nothing to choose there.
// Finding the device may take a tenth of a second, so it is opened on a thread of its own: until it is
// open, the calls answer as an open device would and what is played and stopped is done, in order,
// once it is.
HRESULT WINAPI Performance::InitAudio(IDirectMusic** music, IDirectSound** sound, HWND window, DWORD defaultPathType,
                                      DWORD channelCount, DWORD flags, DMUS_AUDIOPARAMS* params) {
    (void)window;
    (void)defaultPathType;
    (void)channelCount;
    (void)flags;
    (void)params;
    if (music != NULL && *music != NULL) return E_INVALIDARG;  // no outside DirectMusic or DirectSound to use
    if (sound != NULL && *sound != NULL) return E_INVALIDARG;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (audioOpen_ || opening_) return S_FALSE;
    }
    WaitForDevice();  // the ended thread of an open that failed
    // SDL starts and ends its parts for one thread at a time (their counts, the signal handlers of
    // its events), so its audio starts here and the thread only opens the device.
    if (!sdlAudio_) sdlAudio_ = layer::InitSdl(SDL_INIT_AUDIO) == 0;
    std::lock_guard<std::mutex> lock(mutex_);
    opening_ = true;
    CountOpening(1);
    opener_ = SDL_CreateThread(&Performance::OpenOnThread, "zv-audio", this);
    if (opener_ != nullptr) return S_OK;
    Mix_Music* silence = nullptr;
    const bool opened = sdlAudio_ ? OpenDevice(&silence) : false;
    if (!sdlAudio_) NoSoundDevice();
    FinishOpening(opened, silence);
    return opened ? S_OK : DMUS_E_DRIVER_FAILED;
}

int Performance::OpenOnThread(void* performance) {
    Performance* self = static_cast<Performance*>(performance);
    Mix_Music* silence = nullptr;
    const bool opened = self->sdlAudio_ ? OpenDevice(&silence) : false;
    if (!self->sdlAudio_) NoSoundDevice();
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->FinishOpening(opened, silence);
    return 0;
}

// The device and the mixer on it, with the music that plays while a tune decodes, once SDL's audio
// has started; it touches nothing of the performance, so it runs without the lock.
bool Performance::OpenDevice(Mix_Music** silence) {
    SetAlsaErrorHandler(IgnoreAlsa);
    const int opened = Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kChunkSamples);
    SetAlsaErrorHandler(nullptr);
    if (opened != 0) {
        NoSoundDevice();
        return false;
    }
    ChooseSoundFont();
    QuietenSynthesizer();
    // The mixer adds each decoder to a shared list when it first opens it; opening them all here,
    // before any tune decodes on its own thread, leaves the later loads nothing shared to change.
    Mix_Init(MIX_INIT_MID);
    {
        static const std::vector<Uint8> wave = SilentWave();  // the music reads it as it plays
        SDL_RWops* source = SDL_RWFromConstMem(wave.data(), int(wave.size()));
        std::lock_guard<std::mutex> loading(MusicLoading());
        if (source != nullptr) *silence = Mix_LoadMUSType_RW(source, MUS_WAV, 1);
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

// With the lock held: the segments downloaded meanwhile are readied, those that cannot be count as
// never downloaded (they are released on the calling thread, at CloseDown), and what was asked is
// done in order.
void Performance::FinishOpening(bool opened, Mix_Music* silence) {
    audioOpen_ = opened;
    silence_ = silence;
    std::vector<MusicSegment*> asked;
    asked.swap(downloaded_);
    for (MusicSegment* segment : asked) {
        if (opened && segment->Ready()) {
            downloaded_.push_back(segment);
        } else {
            refused_.push_back(segment);
        }
    }
    std::vector<Pending> pending;
    pending.swap(pending_);
    if (opened) {
        SetMixerOpen(true);
        ApplyVolume();
        for (const Pending& p : pending) {
            if (p.segment != nullptr && !IsDownloaded(p.segment)) continue;
            if (p.play) {
                Start(p.segment);
            } else {
                Halt(p.segment);
            }
        }
    }
    opening_ = false;
    CountOpening(-1);
}

void Performance::WaitForDevice() {
    if (opener_ == nullptr) return;
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
}

HRESULT Performance::DownloadSegment(MusicSegment* segment) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!audioOpen_ && !opening_) return DMUS_E_DRIVER_FAILED;
    if (IsDownloaded(segment)) return S_FALSE;
    if (audioOpen_ && !segment->Ready()) return DMUS_E_DRIVER_FAILED;
    segment->AddRef();
    downloaded_.push_back(segment);
    return S_OK;
}

bool Performance::IsDownloaded(const MusicSegment* segment) const {
    for (const MusicSegment* each : downloaded_) {
        if (each == segment) return true;
    }
    return false;
}

// Every segment starts at once, whatever the flags: an effect sounds over the tune and over itself.
HRESULT WINAPI Performance::PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition, DWORD flags,
                                          int64_t startTime, IDirectMusicSegmentState** segmentState,
                                          IUnknown* from, IUnknown* audioPath) {
    (void)segmentName;
    (void)transition;
    (void)flags;
    (void)startTime;
    (void)from;
    (void)audioPath;
    if (segmentState != NULL) *segmentState = NULL;  // no segment states are kept
    MusicSegment* segment = dynamic_cast<MusicSegment*>(source);
    layer::LogCall("play %p", static_cast<void*>(source));
    if (segment == NULL) return E_POINTER;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!audioOpen_ && !opening_) return DMUS_E_DRIVER_FAILED;
    if (!IsDownloaded(segment)) return DMUS_E_NOT_DOWNLOADED_TO_PORT;
    if (opening_) {
        pending_.push_back(Pending{true, segment});
        return S_OK;
    }
    return Start(segment);
}

HRESULT Performance::Start(MusicSegment* segment) {
    if (segment->GetKind() == MusicSegment::KIND_MIDI) {
        if (tune_ != nullptr && tune_ != segment) tune_->CancelStart();
        if (!segment->StartTune(silence_)) return DMUS_E_DRIVER_FAILED;
        tune_ = segment;
        return S_OK;
    }
    int channels = Mix_AllocateChannels(-1);
    while (Mix_PlayChannel(-1, segment->GetChunk(), 0) < 0) {
        if (channels >= kMaxChannels) return DMUS_E_DRIVER_FAILED;
        channels = Mix_AllocateChannels(channels * 2);
    }
    return S_OK;
}

HRESULT WINAPI Performance::Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* segmentState,
                                 MUSIC_TIME time, DWORD flags) {
    (void)segmentState;
    (void)time;  // stops now
    (void)flags;
    layer::LogCall("stop %p", static_cast<void*>(segment));
    std::lock_guard<std::mutex> lock(mutex_);
    if (!audioOpen_ && !opening_) return S_OK;
    MusicSegment* ours = nullptr;
    if (segment != NULL) {
        ours = dynamic_cast<MusicSegment*>(segment);
        if (ours == NULL) return E_POINTER;
    }
    if (opening_) {
        pending_.push_back(Pending{false, ours});
    } else {
        Halt(ours);
    }
    return S_OK;
}

void Performance::Halt(MusicSegment* segment) {
    if (segment == nullptr) {
        if (tune_ != nullptr) tune_->CancelStart();
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        return;
    }
    if (segment->GetKind() == MusicSegment::KIND_MIDI) {
        // The mixer plays one tune at a time; it is this segment's only if this segment started it.
        segment->CancelStart();
        if (tune_ == segment && Mix_PlayingMusic()) Mix_HaltMusic();
        return;
    }
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (segment->GetChunk() != nullptr && Mix_GetChunk(channel) == segment->GetChunk()) Mix_HaltChannel(channel);
    }
}

HRESULT WINAPI Performance::SetGlobalParam(REFGUID guid, void* data, DWORD size) {
    if (data == NULL) return E_POINTER;
    if (guid != GUID_PerfMasterVolume) return E_NOTIMPL;  // the master volume is the one parameter offered
    if (size != sizeof(LONG)) return E_INVALIDARG;
    LONG volume;
    SDL_memcpy(&volume, data, sizeof volume);
    std::lock_guard<std::mutex> lock(mutex_);
    masterVolume_ = SDL_clamp(volume, kVolumeMin, kVolumeMax);
    layer::LogCall("master volume %ld", static_cast<long>(masterVolume_));
    ApplyVolume();
    return S_OK;
}

// SDL_mixer cannot amplify, so volumes above 0 dB play at full scale.
void Performance::ApplyVolume() const {
    if (!audioOpen_) return;
    const double gain = SDL_min(1.0, std::pow(10.0, masterVolume_ / 2000.0));
    const int level = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    Mix_MasterVolume(level);
    Mix_VolumeMusic(level);
}

HRESULT WINAPI Performance::CloseDown() {
    WaitForDevice();
    std::lock_guard<std::mutex> lock(mutex_);
    for (MusicSegment* segment : refused_) segment->Release();
    refused_.clear();
    if (!audioOpen_) {
        EndSdlAudio();
        return S_OK;
    }
    WaitForDecodingTunes();
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (silence_ != nullptr) {
        std::lock_guard<std::mutex> loading(MusicLoading());
        Mix_FreeMusic(silence_);
    }
    silence_ = nullptr;
    for (MusicSegment* segment : downloaded_) {
        segment->Unload();
        segment->Release();
    }
    downloaded_.clear();
    tune_ = nullptr;
    SetMixerOpen(false);
    Mix_CloseAudio();
    EndSdlAudio();
    audioOpen_ = false;
    return S_OK;
}

void Performance::EndSdlAudio() {
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
}

}  // namespace layer

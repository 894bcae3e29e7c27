// dmusic: IDirectMusicSegment8, one sound file decoded by SDL2_mixer (MIDI through FluidSynth).
#include "dmusic/DirectMusicClasses.h"

#include "dmusic/Performance.h"
#include "layer/Report.h"

// Holds one sound file's bytes and turns them into an SDL_mixer chunk for WAV or a music for MIDI,
// either at once or on a thread of its own. The performance reaches it through Download, then
// calls Ready, StartTune, CancelStart and Unload. mutex_ guards the decode state that the decoder
// thread shares with callers. A process-wide count of running decoders lets WaitForDecodingTunes
// block until all have finished. Every load and free of a Mix_Music is made while MusicLoading is
// held.
const IID IID_IDirectMusicSegment8 = {0xC6784488, 0x41A3, 0x418F, {0xAA, 0x15, 0xB3, 0x50, 0x93, 0xBA, 0x42, 0xD4}};

namespace layer {

namespace {

// Counts decoder threads that were started and have not finished; guarded by g_decodingMutex, and
// g_decodingEnded is signalled when it drops to zero.
std::mutex g_decodingMutex;
std::condition_variable g_decodingEnded;
int g_decoding = 0;

}  // namespace

// A function-local static, built on first use, shared with the performance's silence music so that
// no two loads or frees of a Mix_Music run at once across threads.
std::mutex& MusicLoading() {
    static std::mutex loading;
    return loading;
}

// CloseDown calls this before halting the mixer, so no decoder thread is still loading or starting
// a tune when the device closes.
void WaitForDecodingTunes() {
    std::unique_lock<std::mutex> lock(g_decodingMutex);
    g_decodingEnded.wait(lock, [] { return g_decoding == 0; });
}

MusicSegment::MusicSegment(Kind kind, std::vector<Uint8> bytes, std::string path)
    : kind_(kind), bytes_(std::move(bytes)), path_(std::move(path)) {}

MusicSegment::~MusicSegment() {
    Unload();
}

bool MusicSegment::Offers(REFIID iid) const {
    return iid == IID_IDirectMusicSegment8;
}

// The audio path may also be the performance itself, which is how the game downloads.
HRESULT WINAPI MusicSegment::Download(IUnknown* audioPath) {
    Performance* performance = dynamic_cast<Performance*>(audioPath);
    if (performance == NULL) return E_INVALIDARG;
    return performance->DownloadSegment(this);
}

// Returns true at once while a decode runs or once something is decoded; a failure recorded by
// Decode makes every later call false without decoding again, until Unload clears it.
bool MusicSegment::Prepare() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (decoding_ || chunk_ != nullptr || music_ != nullptr) return true;
        if (failed_) return false;
    }
    // The source only reads bytes_; the 1 passed to the loaders has them close it themselves.
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    if (source == nullptr) return false;
    if (kind_ == KIND_WAVE) {
        chunk_ = Mix_LoadWAV_RW(source, 1);
        return chunk_ != nullptr;
    }
    Mix_Music* music = nullptr;
    {
        std::lock_guard<std::mutex> loading(MusicLoading());
        music = Mix_LoadMUSType_RW(source, MUS_MID, 1);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    music_ = music;
    return music_ != nullptr;
}

// A MIDI file with readable soundfonts counts as ready before it is decoded; a decode that fails
// then is reported by Decode, not here.
bool MusicSegment::Ready() {
    if (kind_ == KIND_MIDI && TunesDecodeInBackground()) {
        PrepareInBackground();
        return true;
    }
    if (Prepare()) return true;
    const std::string problem = std::string("the mixer cannot decode it: ") + Mix_GetError();
    ReportFile("sound", path_.c_str(), problem.c_str());
    return false;
}

// The checks keep a second decoder from starting. The count rises before the thread is created so
// WaitForDecodingTunes cannot see zero while it starts, and is undone if creation fails.
void MusicSegment::PrepareInBackground() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (kind_ != KIND_MIDI || decoding_ || music_ != nullptr || decoder_ != nullptr) return;
    decoding_ = true;
    {
        std::lock_guard<std::mutex> count(g_decodingMutex);
        ++g_decoding;
    }
    decoder_ = SDL_CreateThread(&MusicSegment::DecodeOnThread, "zv-tune", this);
    if (decoder_ == nullptr) {
        decoding_ = false;
        std::lock_guard<std::mutex> count(g_decodingMutex);
        --g_decoding;
    }
}

int MusicSegment::DecodeOnThread(void* segment) {
    static_cast<MusicSegment*>(segment)->Decode();
    return 0;
}

// The load runs outside mutex_, so StartTune and CancelStart are not held up for the length of a
// decode.
void MusicSegment::Decode() {
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    Mix_Music* music = nullptr;
    if (source != nullptr) {
        std::lock_guard<std::mutex> loading(MusicLoading());
        music = Mix_LoadMUSType_RW(source, MUS_MID, 1);
    }
    if (music == nullptr) {
        const std::string problem = std::string("the mixer cannot decode it: ") + Mix_GetError();
        ReportFile("sound", path_.c_str(), problem.c_str());
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        music_ = music;
        failed_ = music == nullptr;
        decoding_ = false;
        // A start asked for while decoding and not cancelled replaces the silence here: the tune
        // plays once, or the silence stops if decoding failed.
        if (startWhenDecoded_) {
            if (music_ != nullptr) {
                Mix_PlayMusic(music_, 0);
            } else {
                Mix_HaltMusic();  // what played meanwhile
            }
            startWhenDecoded_ = false;
        }
        decoded_.notify_all();
    }
    // Counted down only after music_ is set, so a waiter sees every result in place.
    std::lock_guard<std::mutex> count(g_decodingMutex);
    if (--g_decoding == 0) g_decodingEnded.notify_all();
}

// Blocks until no decode is running.
Mix_Music* MusicSegment::GetMusic() {
    std::unique_lock<std::mutex> lock(mutex_);
    decoded_.wait(lock, [this] { return !decoding_; });
    return music_;
}

// While decoding, the given music loops (-1) and the tune starts later, which counts as success.
// Otherwise false when there is no music or the mixer refuses to play it.
bool MusicSegment::StartTune(Mix_Music* meanwhile) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decoding_) {
        if (meanwhile != nullptr) Mix_PlayMusic(meanwhile, -1);
        startWhenDecoded_ = true;
        return true;
    }
    return music_ != nullptr && Mix_PlayMusic(music_, 0) == 0;
}

// Only drops a deferred start; whatever is already playing keeps playing.
void MusicSegment::CancelStart() {
    std::lock_guard<std::mutex> lock(mutex_);
    startWhenDecoded_ = false;
}

// The decoder thread is joined first so that Decode cannot set music_ after it is freed. Clearing
// failed_ lets a later Prepare try again.
void MusicSegment::Unload() {
    if (decoder_ != nullptr) SDL_WaitThread(decoder_, nullptr);
    decoder_ = nullptr;
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
    if (music_ != nullptr) {
        std::lock_guard<std::mutex> loading(MusicLoading());
        Mix_FreeMusic(music_);
    }
    chunk_ = nullptr;
    music_ = nullptr;
    failed_ = false;
}

}  // namespace layer

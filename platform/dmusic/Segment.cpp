// dmusic: IDirectMusicSegment8, one sound file decoded by SDL2_mixer (MIDI through FluidSynth).
#include "dmusic/DirectMusicClasses.h"

#include "dmusic/Performance.h"

const IID IID_IDirectMusicSegment8 = {0xC6784488, 0x41A3, 0x418F, {0xAA, 0x15, 0xB3, 0x50, 0x93, 0xBA, 0x42, 0xD4}};

namespace layer {

MusicSegment::MusicSegment(Kind kind, std::vector<Uint8> bytes) : kind_(kind), bytes_(std::move(bytes)) {}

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

bool MusicSegment::Prepare() {
    if (chunk_ != nullptr || music_ != nullptr) return true;
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    if (source == nullptr) return false;
    if (kind_ == KIND_WAVE) {
        chunk_ = Mix_LoadWAV_RW(source, 1);
        return chunk_ != nullptr;
    }
    music_ = Mix_LoadMUSType_RW(source, MUS_MID, 1);
    return music_ != nullptr;
}

void MusicSegment::Unload() {
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
    if (music_ != nullptr) Mix_FreeMusic(music_);
    chunk_ = nullptr;
    music_ = nullptr;
}

}  // namespace layer

// dmusic: the layer's DirectMusic objects, shared by the loader, the performance and COM creation.
#pragma once

#include <dmusici.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "ole32/ComObject.h"

// Failure codes of the DirectMusic facility that the layer returns.
#define DMUS_E_DRIVER_FAILED ((HRESULT)0x88781101L)
#define DMUS_E_NOT_DOWNLOADED_TO_PORT ((HRESULT)0x88781120L)

namespace layer {

IUnknown* CreateDirectMusicLoader();
IUnknown* CreateDirectMusicPerformance();

// A loaded sound file: a MIDI tune, played as the mixer's music, or a WAV sound, played on a channel.
class MusicSegment : public ComObject<IDirectMusicSegment8> {
public:
    enum Kind { KIND_MIDI, KIND_WAVE };

    MusicSegment(Kind kind, std::vector<Uint8> bytes);
    ~MusicSegment() override;

    HRESULT WINAPI Download(IUnknown* audioPath) override;

    Kind GetKind() const { return kind_; }
    // Decodes the file for the open mixer; false when the mixer cannot read it.
    bool Prepare();
    void Unload();
    Mix_Chunk* GetChunk() const { return chunk_; }
    Mix_Music* GetMusic() const { return music_; }

protected:
    bool Offers(REFIID iid) const override;

private:
    Kind kind_;
    std::vector<Uint8> bytes_;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
};

}  // namespace layer

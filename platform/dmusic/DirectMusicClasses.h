// dmusic: the layer's DirectMusic objects, shared by the loader, the performance and COM creation.
#pragma once

#include <dmusici.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ole32/ComObject.h"

// Failure codes of the DirectMusic facility that the layer returns.
#define DMUS_E_DRIVER_FAILED ((HRESULT)0x88781101L)
#define DMUS_E_NOT_DOWNLOADED_TO_PORT ((HRESULT)0x88781120L)

namespace layer {

IUnknown* CreateDirectMusicLoader();
IUnknown* CreateDirectMusicPerformance();

// A loaded sound file: a MIDI tune, played as the mixer's music, or a WAV sound, played on a channel.
// A tune may be decoded on a thread of its own, as the synthesizer takes long to read its sound font.
class MusicSegment : public ComObject<IDirectMusicSegment8> {
public:
    enum Kind { KIND_MIDI, KIND_WAVE };

    MusicSegment(Kind kind, std::vector<Uint8> bytes, std::string path);
    ~MusicSegment() override;

    HRESULT WINAPI Download(IUnknown* audioPath) override;

    Kind GetKind() const { return kind_; }
    // Decodes the file for the open mixer; false when the mixer cannot read it. A tune still decoding
    // counts as read; one whose decoding failed does not.
    bool Prepare();
    // Decodes a tune on its own thread; a failure is said once under the file's name.
    void PrepareInBackground();
    // Readies the segment for the open mixer: a tune decodes in the background once the sound font is
    // known to be good, anything else now. False, said under the file's name, when it cannot be read.
    bool Ready();
    void Unload();
    Mix_Chunk* GetChunk() const { return chunk_; }
    // The tune once its decoding has ended (waiting for it); null when there is none.
    Mix_Music* GetMusic();
    // Plays the tune from its start; while it is still decoding, meanwhile plays (looped) until it
    // can start. False when it cannot be played.
    bool StartTune(Mix_Music* meanwhile);
    // A start that waits for the decoding is called off.
    void CancelStart();

protected:
    bool Offers(REFIID iid) const override;

private:
    static int DecodeOnThread(void* segment);
    void Decode();

    Kind kind_;
    std::vector<Uint8> bytes_;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    std::mutex mutex_;  // guards what the decoding thread sets
    std::condition_variable decoded_;
    SDL_Thread* decoder_ = nullptr;  // SDL's own, so that what SDL keeps for the thread goes with it
    std::string path_;                // the file's, for what is said when decoding fails
    bool decoding_ = false;
    bool failed_ = false;
    bool startWhenDecoded_ = false;
};

// Whether the mixer's tunes can be decoded in the background: a sound font that the synthesizer
// recognises is chosen, so that decoding can only fail for want of memory.
bool TunesDecodeInBackground();
// Returns once no tune is decoding any more (before the mixer closes).
void WaitForDecodingTunes();
// Held while the mixer loads or frees a tune: its loaders share state and may not run at once.
std::mutex& MusicLoading();
// Whether a performance's device is open and the mixer on it ready (the device opens on a thread).
bool AudioIsOpen();
// Returns once no device is being opened any more.
void WaitForAudioDevice();

}  // namespace layer

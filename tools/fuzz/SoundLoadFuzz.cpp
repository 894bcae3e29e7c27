// libFuzzer target: the DirectMusic loader on any sound file (WAV or MIDI: the corpus decides), with
// the performance's mixer open on SDL's dummy audio driver, as in the game. A file either fails its
// load or is decoded whole at it; none crashes, leaks or trips a sanitizer.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "dmusic/DirectMusicClasses.h"

namespace {

IDirectMusicLoader8* g_loader = nullptr;
IDirectMusicPerformance8* g_performance = nullptr;

void WriteSound(const uint8_t* data, size_t size) {
    FILE* file = fopen("sound.bin", "wb");
    if (file == NULL) __builtin_trap();
    if (size > 0 && fwrite(data, 1, size, file) != size) __builtin_trap();
    fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_loader = static_cast<IDirectMusicLoader8*>(layer::CreateDirectMusicLoader());
    g_performance = static_cast<IDirectMusicPerformance8*>(layer::CreateDirectMusicPerformance());
    if (g_performance->InitAudio(NULL, NULL, NULL, DMUS_APATH_DYNAMIC_3D, 128, DMUS_AUDIOF_ALL, NULL) != S_OK) {
        __builtin_trap();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteSound(data, size);
    WCHAR name[] = L"sound.bin";
    IDirectMusicSegment8* segment = NULL;
    HRESULT result = g_loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, name,
                                                  (void**)&segment);
    if (SUCCEEDED(result) != (segment != NULL)) __builtin_trap();
    if (segment == NULL) return 0;
    // What loaded was decoded at its load, with the mixer open.
    layer::MusicSegment* ours = dynamic_cast<layer::MusicSegment*>(segment);
    if (ours == NULL || (ours->GetChunk() == NULL && ours->GetMusic() == NULL)) __builtin_trap();
    segment->Release();
    return 0;
}

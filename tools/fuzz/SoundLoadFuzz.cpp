// libFuzzer target: the DirectMusic loader's reading and checking of any sound file (WAV or MIDI: the
// corpus decides). The mixer stays closed, so a file that passes is kept undecoded: what is fuzzed is
// the parse, not the mixer's decoding. A file either fails its load or loads as the kind that its first
// bytes give; none crashes, leaks or trips a sanitizer.
#include <fcntl.h>
#include <stdint.h>
#include <unistd.h>

#include <vector>

#include <SDL.h>

#include "FuzzFile.h"
#include "dmusic/DirectMusicClasses.h"
#include "dmusic/SoundCheck.h"

namespace {

IDirectMusicLoader8* g_loader = nullptr;

}  // namespace

// The target links the sound files without the window's (user32/Video.cpp): the performance's start of
// SDL's audio needs no more than SDL itself here.
namespace layer {
int InitSdl(Uint32 flags) { return SDL_InitSubSystem(flags); }
}  // namespace layer

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_loader = static_cast<IDirectMusicLoader8*>(layer::CreateDirectMusicLoader());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("sound.bin", data, size);
    WCHAR name[] = L"sound.bin";
    IDirectMusicSegment8* segment = NULL;
    HRESULT result = g_loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, name,
                                                  (void**)&segment);
    if (SUCCEEDED(result) != (segment != NULL)) __builtin_trap();
    if (segment == NULL) return 0;
    const std::vector<Uint8> bytes(data, data + size);
    layer::MusicSegment* ours = dynamic_cast<layer::MusicSegment*>(segment);
    if (ours == NULL) __builtin_trap();
    if (layer::LooksLikeWave(bytes) ? ours->GetKind() != layer::MusicSegment::KIND_WAVE
                                    : !layer::LooksLikeMidi(bytes) || ours->GetKind() != layer::MusicSegment::KIND_MIDI) {
        __builtin_trap();
    }
    segment->Release();
    return 0;
}

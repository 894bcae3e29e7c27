// dmusic: IDirectMusicLoader8, reading MIDI and WAV files into segments, on the C library's files.
#include "dmusic/DirectMusicClasses.h"
#include "dmusic/SoundCheck.h"
#include "layer/Report.h"
#include "layer/WideText.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include "layer/CallLog.h"

const CLSID CLSID_DirectMusicLoader = {0xD2AC2892, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
const CLSID CLSID_DirectMusicSegment = {0xD2AC2882, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};
const IID IID_IDirectMusicLoader8 = {0x19E7C08C, 0x0A44, 0x4E6A, {0xA1, 0x16, 0x59, 0x5A, 0x7C, 0xD5, 0xDE, 0x8C}};
const GUID GUID_DirectMusicAllTypes = {0xD2AC2893, 0xB39B, 0x11D1, {0x87, 0x04, 0x00, 0x60, 0x08, 0x93, 0xB1, 0xBD}};

namespace {

const HRESULT kFileNotFound = (HRESULT)0x80070002L;  // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
const HRESULT kPathNotFound = (HRESULT)0x80070003L;  // HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)
const HRESULT kBadFormat = E_FAIL;

// A wide path as a UTF-8 path, with Windows' backslashes turned into slashes.
std::string Utf8Path(const WCHAR* wide) {
    std::string path = layer::WideToUtf8(wide);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// The whole of a plain file; false, with why, for anything else (a FIFO would block, a device never end).
bool ReadWholeFile(const std::string& path, std::vector<Uint8>* bytes, const char** why) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *why = layer::FileProblem(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = "it is not a plain file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *why = layer::FileProblem(errno);
        return false;
    }
    bytes->resize(static_cast<size_t>(info.st_size));
    const size_t got = bytes->empty() ? 0 : std::fread(bytes->data(), 1, bytes->size(), file);
    std::fclose(file);
    *why = "it cannot be read whole";
    return got == bytes->size();
}

// Why SDL cannot take the file that the layer's own check let through; NULL when it can.
const char* SdlWaveProblem(const std::vector<Uint8>& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return "it cannot be read";
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &spec, &samples, &length) == nullptr) return "SDL cannot read it";
    SDL_FreeWAV(samples);
    return nullptr;
}

// The kind of the file, or why it is refused.
const char* KindOf(const std::vector<Uint8>& bytes, layer::MusicSegment::Kind* kind) {
    if (layer::LooksLikeWave(bytes)) {
        *kind = layer::MusicSegment::KIND_WAVE;
        const char* problem = layer::WaveProblem(bytes);
        return problem != nullptr ? problem : SdlWaveProblem(bytes);
    }
    if (layer::LooksLikeMidi(bytes)) {
        *kind = layer::MusicSegment::KIND_MIDI;
        return layer::MidiProblem(bytes);
    }
    return "it is neither a WAV nor a MIDI file";
}

class Loader : public layer::ComObject<IDirectMusicLoader8> {
public:
    HRESULT WINAPI SetSearchDirectory(REFGUID objectClass, WCHAR* path, BOOL clear) override {
        (void)objectClass;  // one folder for every class
        (void)clear;        // nothing is cached
        if (path == NULL) return E_POINTER;
        const std::string folder = Utf8Path(path);
        struct stat info;
        if (!folder.empty() && (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) return kPathNotFound;
        folder_ = folder;
        return S_OK;
    }

    // Each load reads the file anew: the loader keeps no cache of objects.
    HRESULT WINAPI LoadObjectFromFile(REFGUID clsid, REFIID iid, WCHAR* filePath, void** object) override {
        if (object == NULL) return E_POINTER;
        *object = NULL;
        if (filePath == NULL) return E_POINTER;
        if (clsid != CLSID_DirectMusicSegment) return REGDB_E_CLASSNOTREG;
        std::string path = Utf8Path(filePath);
        if (!folder_.empty() && !path.empty() && path[0] != '/') path = folder_ + "/" + path;

        std::vector<Uint8> bytes;
        const char* why = nullptr;
        if (!ReadWholeFile(path, &bytes, &why)) {
            layer::ReportFile("sound", path.c_str(), why);
            return kFileNotFound;
        }
        layer::MusicSegment::Kind kind = layer::MusicSegment::KIND_WAVE;
        why = KindOf(bytes, &kind);
        if (why != nullptr) {
            layer::ReportFile("sound", path.c_str(), why);
            return kBadFormat;
        }
        layer::MusicSegment* segment = new layer::MusicSegment(kind, std::move(bytes), path);
        // Readied now while the mixer is open: a file that it cannot play fails here, not when played.
        if (layer::AudioIsOpen() && !segment->Ready()) {
            segment->Release();
            return kBadFormat;
        }
        HRESULT result = segment->QueryInterface(iid, object);
        layer::LogCall("sound %s %p", path.c_str(), *object);
        segment->Release();
        return result;
    }

protected:
    bool Offers(REFIID iid) const override { return iid == IID_IDirectMusicLoader8; }

private:
    std::string folder_;
};

}  // namespace

namespace layer {

IUnknown* CreateDirectMusicLoader() {
    return static_cast<IDirectMusicLoader8*>(new Loader());
}

}  // namespace layer

// Layer helper: font names matched to installed fonts with fontconfig, opened with SDL2_ttf.
#include "layer/Fonts.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace layer {

namespace {

const int kSemibold = 600;  // FW_SEMIBOLD

std::mutex g_configMutex;
std::condition_variable g_configLoaded;
bool g_configLoading = false;

// fontconfig's configuration, loaded by the thread that LoadFontConfigAhead started when it did.
bool ConfigReady() {
    {
        std::unique_lock<std::mutex> lock(g_configMutex);
        g_configLoaded.wait(lock, [] { return !g_configLoading; });
    }
    return FcInit();
}

}  // namespace

void LoadFontConfigAhead() {
    std::lock_guard<std::mutex> lock(g_configMutex);
    if (g_configLoading) return;
    try {
        std::thread([] {
            FcInit();
            std::lock_guard<std::mutex> done(g_configMutex);
            g_configLoading = false;
            g_configLoaded.notify_all();
        }).detach();
        g_configLoading = true;
    } catch (const std::system_error&) {
        // No thread: the first match loads them.
    }
}

std::string FindFontFile(const char* family, int weight) {
    std::string path;
    if (!ConfigReady()) return path;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return path;
    if (family != nullptr && family[0] != '\0') {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    // Without the language fontconfig falls back to a font without Hangul.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    // The platform draws a family of a regular and a bold face bold from semibold up.
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= kSemibold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

namespace {

// A font file's bytes, mapped read-only once for the whole process, so that FreeType reads glyphs and
// tables from memory rather than seeking and reading the file for each; null when it cannot be mapped.
SDL_RWops* MappedFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<void*, size_t>> mapped;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = mapped.find(path);
    if (found == mapped.end()) {
        std::pair<void*, size_t> file(nullptr, 0);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status;
        if (fd >= 0 && fstat(fd, &status) == 0 && status.st_size > 0) {
            void* at = mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) file = std::make_pair(at, size_t(status.st_size));
        }
        if (fd >= 0) close(fd);
        if (file.first == nullptr) return nullptr;  // tried again next time
        found = mapped.emplace(path, file).first;
    }
    return SDL_RWFromConstMem(found->second.first, int(found->second.second));
}

// The matched font at a point size, with SDL2_ttf begun for it; null with SDL2_ttf ended on failure.
TTF_Font* OpenMatched(const char* family, int size, int weight) {
    if (size <= 0) return nullptr;
    std::string path = FindFontFile(family, weight);
    if (path.empty()) return nullptr;
    if (TTF_Init() != 0) return nullptr;
    SDL_RWops* bytes = MappedFile(path);
    TTF_Font* font = bytes != nullptr ? TTF_OpenFontRW(bytes, 1, size) : TTF_OpenFont(path.c_str(), size);
    if (font == nullptr) TTF_Quit();
    return font;
}

}  // namespace

TTF_Font* OpenFontByCellHeight(const char* family, int cellHeight, int weight) {
    TTF_Font* font = OpenMatched(family, cellHeight, weight);
    if (font == nullptr) return nullptr;
    // The cell grows with the point size; take the largest size that still fits.
    int size = cellHeight;
    while (size > 1 && TTF_FontHeight(font) > cellHeight) {
        --size;
        TTF_SetFontSize(font, size);
    }
    return font;
}

TTF_Font* OpenFontByCharHeight(const char* family, int charHeight, int weight) {
    // At SDL2_ttf's 72 dots an inch a point size is the em in pixels.
    return OpenMatched(family, charHeight, weight);
}

void CloseFont(TTF_Font* font) {
    if (font == nullptr) return;
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace layer
